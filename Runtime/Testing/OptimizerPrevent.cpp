#include "Runtime/Testing/OptimizerPrevent.h"

void ConsumeValueInternal(volatile bool* flag, const volatile void* data, size_t size)
{
    volatile bool never = false;
    if (never)
    {
        *flag = true;
        const volatile unsigned char* bytes = static_cast<const volatile unsigned char*>(data);
        volatile unsigned char sink = 0;
        for (size_t i = 0; i < size; ++i)
            sink = static_cast<unsigned char>(sink ^ bytes[i]);
    }
}
