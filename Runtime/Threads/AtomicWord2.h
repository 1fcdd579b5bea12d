#pragma once
// Internal to Runtime/Threads: a pair of 64-bit words changed together by one
// 128-bit compare-exchange (cmpxchg16b). Sources that include it are built
// with -mcx16 so the exchange is inlined (see CMakeLists.txt).

#include <stdint.h>

struct alignas(16) atomic_word2
{
    uint64_t lo;
    uint64_t hi;

    bool operator==(const atomic_word2& other) const { return lo == other.lo && hi == other.hi; }
    bool operator!=(const atomic_word2& other) const { return !(*this == other); }
};

namespace atomic_word2_detail
{
    inline unsigned __int128 Pack(const atomic_word2& word)
    {
        return static_cast<unsigned __int128>(word.lo) | (static_cast<unsigned __int128>(word.hi) << 64);
    }

    inline atomic_word2 Unpack(unsigned __int128 value)
    {
        return atomic_word2{ static_cast<uint64_t>(value), static_cast<uint64_t>(value >> 64) };
    }
}

// Full barrier. On failure *expected receives the current value.
inline bool atomic_compare_exchange_word2(atomic_word2* value, atomic_word2* expected, atomic_word2 desired)
{
    const unsigned __int128 comparand = atomic_word2_detail::Pack(*expected);
    const unsigned __int128 previous =
        __sync_val_compare_and_swap(reinterpret_cast<unsigned __int128*>(value), comparand, atomic_word2_detail::Pack(desired));
    if (previous == comparand)
        return true;
    *expected = atomic_word2_detail::Unpack(previous);
    return false;
}

// An atomic read of both words: a compare-exchange of zero with zero.
inline atomic_word2 atomic_load_word2(atomic_word2* value)
{
    atomic_word2 current = { 0, 0 };
    atomic_compare_exchange_word2(value, &current, current);
    return current;
}

// Each word read on its own (acquire), high word first, without the locked
// exchange: a plain read does not take the cache line from the threads that
// change it. A word alone is a value it held; the pair may be torn, so it
// serves only as the expected value of a compare-exchange, which checks it.
inline uint64_t atomic_load_word2_lo(const atomic_word2* value)
{
    return __atomic_load_n(&value->lo, __ATOMIC_ACQUIRE);
}

#if defined(__SANITIZE_THREAD__)
// The thread sanitizer orders accesses by their start address only, so a
// read of the high word would not see the exchanges of the pair; there the
// reads that involve it stay locked exchanges.
inline uint64_t atomic_load_word2_hi(const atomic_word2* value)
{
    return atomic_load_word2(const_cast<atomic_word2*>(value)).hi;
}

inline atomic_word2 atomic_load_word2_unpaired(const atomic_word2* value)
{
    return atomic_load_word2(const_cast<atomic_word2*>(value));
}
#else
inline uint64_t atomic_load_word2_hi(const atomic_word2* value)
{
    return __atomic_load_n(&value->hi, __ATOMIC_ACQUIRE);
}

inline atomic_word2 atomic_load_word2_unpaired(const atomic_word2* value)
{
    const uint64_t hi = atomic_load_word2_hi(value);
    return atomic_word2{ atomic_load_word2_lo(value), hi };
}
#endif

// Unconditional store of both words.
inline void atomic_store_word2(atomic_word2* value, atomic_word2 desired)
{
    atomic_word2 current = atomic_load_word2_unpaired(value);
    while (!atomic_compare_exchange_word2(value, &current, desired))
    {
    }
}
