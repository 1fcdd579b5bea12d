#pragma once
// Small generic helpers: comparing plain objects by their bytes, integer
// rounding, divisors, decimal digit counts and the search of an int array.

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <type_traits>

// Byte-for-byte equality over the whole object, padding included.
template<typename T>
inline bool MemoryEquals(const T& a, const T& b)
{
    static_assert(std::is_trivially_copyable<T>::value, "compare plain objects only");
    return memcmp(&a, &b, sizeof(T)) == 0;
}

// The first count elements of both arrays are equal; nothing behind them is read.
template<typename T>
inline bool MemoryEqualsCount(const T* a, const T* b, size_t count)
{
    static_assert(std::is_trivially_copyable<T>::value, "compare plain objects only");
    return count == 0 || memcmp(a, b, count * sizeof(T)) == 0;
}

namespace utility_detail
{
    // The widest unsigned word that tiles the object.
    template<size_t Size>
    using MemoryWord = typename std::conditional<Size % 8 == 0, uint64_t,
        typename std::conditional<Size % 4 == 0, uint32_t, typename std::conditional<Size % 2 == 0, uint16_t, uint8_t>::type>::type>::type;

    // -1, 0 or 1: the objects read as unsigned words, the last word the most
    // significant, so the first unequal pair from the end decides.
    template<typename T>
    inline int CompareMemory(const T& a, const T& b)
    {
        static_assert(std::is_trivially_copyable<T>::value, "compare plain objects only");
        typedef MemoryWord<sizeof(T)> Word;
        const unsigned char* const bytesA = reinterpret_cast<const unsigned char*>(&a);
        const unsigned char* const bytesB = reinterpret_cast<const unsigned char*>(&b);
        for (size_t i = sizeof(T) / sizeof(Word); i-- > 0;)
        {
            Word wordA, wordB;
            memcpy(&wordA, bytesA + i * sizeof(Word), sizeof(Word));
            memcpy(&wordB, bytesB + i * sizeof(Word), sizeof(Word));
            if (wordA != wordB)
                return wordA < wordB ? -1 : 1;
        }
        return 0;
    }

    template<typename T>
    using IntegerOnly = typename std::enable_if<std::is_integral<T>::value, T>::type;
}

// A total order by memory contents, for sorting and searching plain keys;
// equal objects are neither less nor greater.
template<typename T>
inline bool MemoryLessThan(const T& a, const T& b)
{
    return utility_detail::CompareMemory(a, b) < 0;
}

template<typename T>
inline bool MemoryGreaterThan(const T& a, const T& b)
{
    return utility_detail::CompareMemory(a, b) > 0;
}

// value rounded down or up to a multiple of alignment, a power of two.
template<typename T>
inline T RoundDown(T value, utility_detail::IntegerOnly<T> alignment)
{
    return T(value & ~T(alignment - 1));
}

template<typename T>
inline T RoundUp(T value, utility_detail::IntegerOnly<T> alignment)
{
    return RoundDown<T>(T(value + alignment - 1), alignment);
}

// value rounded up to a multiple of any positive multiple (towards plus
// infinity for negative values too), which must fit in T; a multiple of 0
// or less leaves value.
template<typename T>
inline T RoundUpMultiple(T value, utility_detail::IntegerOnly<T> multiple)
{
    if (multiple <= 0)
        return value;
    const T remainder = T(value % multiple);
    if (remainder == 0)
        return value;
    return remainder > 0 ? T(value + (multiple - remainder)) : T(value - remainder);
}

// Unsigned only: a signed remainder can trap (the lowest value by -1).
// Either operand 0 gives the other.
template<typename T>
inline T GreatestCommonDenominator(T a, T b)
{
    static_assert(std::is_unsigned<T>::value, "divisors of unsigned integers");
    while (b != 0)
    {
        const T remainder = T(a % b);
        a = b;
        b = remainder;
    }
    return a;
}

// 0 when either operand is 0; dividing first keeps the intermediate small.
template<typename T>
inline T LeastCommonMultiple(T a, T b)
{
    if (a == 0 || b == 0)
        return 0;
    return T(a / GreatestCommonDenominator(a, b) * b);
}

// Decimal digits of value minus one; 0 for 0.
inline unsigned int Log10(uint32_t value)
{
    static const uint32_t kPowersOfTen[] = { 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u, 1000000000u };
    unsigned int log = 0;
    while (log < sizeof(kPowersOfTen) / sizeof(kPowersOfTen[0]) && value >= kPowersOfTen[log])
        ++log;
    return log;
}

// Index of the first element of values[0, count) equal to value, or -1 (also
// for a count of 0 or less). Meant for arrays that hold the value at most
// once: the search looks at four elements at a time.
int FindIndexOfValueInArrayUnique(const int* values, int count, int value);
