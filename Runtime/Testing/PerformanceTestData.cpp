#include "Runtime/Testing/PerformanceTestData.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Random/Rand.h"

#include <string.h>

namespace
{
    uint64_t Next64(Rand& random)
    {
        const uint64_t high = random.Get();
        return (high << 32) | random.Get();
    }
}

float NextValue(float x)
{
    uint32_t bits;
    memcpy(&bits, &x, sizeof(bits));
    bits = x < 0.0f ? bits - 1u : bits + 1u;
    float next;
    memcpy(&next, &bits, sizeof(next));
    return next;
}

void FillPerformanceTestData(float* dst, unsigned int count, float min, float max, unsigned int seed)
{
    Rand random(seed);
    const float end = NextValue(max);
    for (unsigned int i = 0; i < count; ++i)
    {
        const float f = random.GetFloat();
        dst[i] = min * f + (1.0f - f) * end;
    }
}

void FillPerformanceTestData(uint64_t* dst, unsigned int count, unsigned int seed)
{
    Rand random(seed);
    for (unsigned int i = 0; i < count; ++i)
        dst[i] = Next64(random);
}

void FillPerformanceTestData(uint8_t* dst, unsigned int count, unsigned int seed)
{
    Rand random(seed);
    for (unsigned int i = 0; i < count; ++i)
        dst[i] = static_cast<uint8_t>(random.Get());
}

template<typename T>
void FillPerformanceTestDataInt(T* dst, unsigned int count, uint64_t min, uint64_t max, unsigned int seed)
{
    Rand random(seed);
    const uint64_t end = max + 1;
    // Only [0, 2^64 - 1] wraps max + 1 round to min: every value is in range.
    const bool fullRange = end == min && max >= min;
    for (unsigned int i = 0; i < count; ++i)
    {
        const uint64_t r = Next64(random);
        uint64_t value;
        if (min < end)
            value = min + r % (end - min);
        else if (fullRange)
            value = r;
        else if (min == end)
            value = min;
        else
            value = min - r % (min - end);
        dst[i] = static_cast<T>(value);
    }
}

template void FillPerformanceTestDataInt<uint8_t>(uint8_t*, unsigned int, uint64_t, uint64_t, unsigned int);
template void FillPerformanceTestDataInt<uint16_t>(uint16_t*, unsigned int, uint64_t, uint64_t, unsigned int);
template void FillPerformanceTestDataInt<uint32_t>(uint32_t*, unsigned int, uint64_t, uint64_t, unsigned int);
template void FillPerformanceTestDataInt<uint64_t>(uint64_t*, unsigned int, uint64_t, uint64_t, unsigned int);

void FillPerformanceTestData(uint32_t* dst, unsigned int count, uint32_t min, uint32_t max, unsigned int seed)
{
    FillPerformanceTestDataInt(dst, count, static_cast<uint64_t>(min), static_cast<uint64_t>(max), seed);
}

void FillPerformanceTestData(uint16_t* dst, unsigned int count, uint16_t min, uint16_t max, unsigned int seed)
{
    FillPerformanceTestDataInt(dst, count, static_cast<uint64_t>(min), static_cast<uint64_t>(max), seed);
}

void FillPerformanceTestData(uint8_t* dst, unsigned int count, uint8_t min, uint8_t max, unsigned int seed)
{
    FillPerformanceTestDataInt(dst, count, static_cast<uint64_t>(min), static_cast<uint64_t>(max), seed);
}

void FillPerformanceTestDataHalf(uint16_t* dst, unsigned int count, float min, float max, unsigned int seed)
{
    if (count == 0)
        return;
    float* values = static_cast<float*>(malloc_internal(count * sizeof(float), 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    FillPerformanceTestData(values, count, min, max, seed);
    for (unsigned int i = 0; i < count; ++i)
        FloatToHalfConverter::Convert(values[i], dst[i]);
    free_alloc_internal(values, kMemTempAlloc);
}
