#pragma once
// RandN: four independent Rand sequences on SIMD lanes, for the per-particle
// jobs. Lane i yields bit for bit what a Rand seeded like it yields.

#include "Runtime/Math/Simd/vec-math.h"
#include "Runtime/Math/Simd/vec-soa.h"

#include <stdint.h>

class RandN
{
public:
    RandN() { SetSeed(math::int4(0)); }
    explicit RandN(const math::int4& seeds) { SetSeed(seeds); }

    // Lane i seeded like Rand with seeds[i].
    void SetSeed(const math::int4& seeds)
    {
        x = seeds;
        y = x * 1812433253 + 1;
        z = y * 1812433253 + 1;
        w = z * 1812433253 + 1;
    }

    // Lane i seeded like Rand with seed + 367 * i.
    void SetSeed(const math::int1& seed) { SetSeed(math::int4(seed) + math::int4(0, 367, 734, 1101)); }

    math::int4 Get()
    {
        const math::int4 t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ math::shiftRightLogical(w, 19) ^ t ^ math::shiftRightLogical(t, 8);
        return w;
    }

    math::float4 GetFloat() { return GetFloatFromInt(Get()); }

    static math::float4 GetFloatFromInt(const math::int4& value)
    {
        return math::convert_float4(value & math::int4(0x7FFFFF)) * math::float4(BitsAsFloat(0x34000001u));
    }

    static math::int4 GetByteFromInt(const math::int4& value) { return math::shiftRightLogical(value, 15) & math::int4(255); }

private:
    // Structure of arrays: lane i of each word belongs to sequence i.
    math::int4 x, y, z, w;
};

// The integer rule of Rand for all four lanes with one step (none when the
// bounds are equal): [min, max) for min < max, (max, min] for min > max.
inline math::int4 RangedRandom(RandN& generator, const math::int1& min, const math::int1& max)
{
    const int low = min;
    const int high = max;
    if (low == high)
        return math::int4(low);
    const math::int4 value = generator.Get();
    const int lanes[4] = { value.x, value.y, value.z, value.w };
    int result[4];
    for (int i = 0; i < 4; ++i)
    {
        const uint32_t draw = uint32_t(lanes[i]);
        if (low < high)
            result[i] = int(uint32_t(low) + draw % (uint32_t(high) - uint32_t(low)));
        else
            result[i] = int(uint32_t(low) - draw % (uint32_t(low) - uint32_t(high)));
    }
    return math::int4(result[0], result[1], result[2], result[3]);
}

// A value between the bounds in every lane, in either order.
inline math::float4 RangedRandom(RandN& generator, const math::float1& min, const math::float1& max)
{
    const math::float4 t = generator.GetFloat();
    return math::float4(min) * t + math::float4(max) * (math::float4(1.0f) - t);
}

// Four directions: z = 2u - 1 and the angle around z, with polynomial sine
// and cosine instead of library calls.
math::floatNx3 RandomUnitVectorWithAngle(const math::float4& angle, const math::float4& u);
