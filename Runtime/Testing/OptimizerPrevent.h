#pragma once
// Optimisation barriers for performance tests: the compiler must treat a value
// as read and its address as escaped, so it can neither drop the work that
// produced the value nor hoist loads made through the returned reference.

#include <stddef.h>

// Does nothing at run time. Kept in its own source file so that no caller can
// see through it.
void ConsumeValueInternal(volatile bool* flag, const volatile void* data, size_t size);

// Returns its argument unchanged (const or not, arrays by reference).
template<typename T>
T& PreventOptimization(T& value)
{
    T* pointer = &value;
    volatile bool flag = false;
    if (flag)
    {
        ConsumeValueInternal(&flag, pointer, sizeof(T));
        // The reference escapes too, so what it refers to must be reloaded.
        ConsumeValueInternal(&flag, &pointer, sizeof(pointer));
    }
    return *pointer;
}

#define OPTIMIZER_PREVENT(value) ((void)::PreventOptimization(value))
