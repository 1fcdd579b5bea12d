#pragma once
// The classic atomic functions on a 32-bit int. Every one is a locked
// read-modify-write with full ordering.

// The value after the change.
inline int AtomicAdd(volatile int* value, int amount)
{
    return __atomic_add_fetch(value, amount, __ATOMIC_SEQ_CST);
}

inline int AtomicSub(volatile int* value, int amount)
{
    return __atomic_sub_fetch(value, amount, __ATOMIC_SEQ_CST);
}

inline int AtomicIncrement(volatile int* value)
{
    return AtomicAdd(value, 1);
}

inline int AtomicDecrement(volatile int* value)
{
    return AtomicSub(value, 1);
}

// The value it replaced.
inline int AtomicExchange(volatile int* value, int newValue)
{
    return __atomic_exchange_n(value, newValue, __ATOMIC_SEQ_CST);
}

// Stores newValue when *value equals comparand; returns whether it did.
inline bool AtomicCompareExchange(volatile int* value, int newValue, int comparand)
{
    return __atomic_compare_exchange_n(value, &comparand, newValue, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}
