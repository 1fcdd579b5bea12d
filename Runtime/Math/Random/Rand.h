#pragma once
// Rand: the engine's reproducible pseudo-random generator, xorshift over four
// 32-bit words. Not thread-safe; each thread or job uses its own instance.
// Also the float, range and unit-vector draws built on it and the generator
// behind the script API.

#include "Runtime/Math/Vector3.h"

#include <stdint.h>
#include <string.h>

class Rand
{
public:
    // The four words in their stored order.
    struct State
    {
        uint32_t x, y, z, w;
    };

    explicit Rand(uint32_t seed = 0) { SetSeed(seed); }

    // No shifts are mixed into the seeding, so nearby seeds start from
    // related states; the first draws still differ.
    void SetSeed(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }

    uint32_t Get()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    // [0, 1], both ends reachable: the low 23 bits times the float nearest
    // 1 / 8388607.
    static float GetFloatFromInt(uint32_t value) { return static_cast<float>(value & 0x7FFFFFu) * IntToFloatScale(); }
    static unsigned char GetByteFromInt(uint32_t value) { return static_cast<unsigned char>((value >> 15) & 255u); }

    float GetFloat() { return GetFloatFromInt(Get()); }
    // [-1, 1].
    float GetSignedFloat() { return GetFloat() * 2.0f - 1.0f; }

    State GetState() const { return State{ x, y, z, w }; }
    void SetState(const State& state)
    {
        x = state.x;
        y = state.y;
        z = state.z;
        w = state.w;
    }

    // Replaces the state with unpredictable bits; may run on any thread, and
    // no two calls give the same state.
    void RandomizeState();

    // Bytewise order of the 16 state bytes, so that states sort and compare
    // as plain data.
    friend bool operator<(const Rand& a, const Rand& b) { return memcmp(&a, &b, sizeof(Rand)) < 0; }
    friend bool operator==(const Rand& a, const Rand& b) { return memcmp(&a, &b, sizeof(Rand)) == 0; }
    friend bool operator!=(const Rand& a, const Rand& b) { return !(a == b); }

private:
    static float IntToFloatScale()
    {
        const uint32_t bits = 0x34000001u;
        float value;
        memcpy(&value, &bits, sizeof(value));
        return value;
    }

    uint32_t x, y, z, w;
};

static_assert(sizeof(Rand) == 16, "a generator is its 16 state bytes");

namespace RandDetail
{
    // RandomizeState without the operating system's entropy: a 128-bit hash
    // of the time, the timer, the build, a process-wide counter, the process
    // and the machine. Its own entry so that tests reach it.
    Rand::State ComputeStateWithoutSystemEntropy();
}

inline float Random01(Rand& generator)
{
    return generator.GetFloat();
}

// A value between the bounds, in either order, both included.
inline float RangedRandom(Rand& generator, float min, float max)
{
    const float t = generator.GetFloat();
    return min * t + max * (1.0f - t);
}

// min < max: [min, max); min > max: (max, min]; equal bounds give min
// without a draw.
int RangedRandomImplInt32(Rand& generator, int min, int max);
unsigned long RangedRandomImplInt64(Rand& generator, unsigned long min, unsigned long max);

inline int RangedRandom(Rand& generator, int min, int max)
{
    return RangedRandomImplInt32(generator, min, max);
}

inline unsigned long RangedRandom(Rand& generator, unsigned long min, unsigned long max)
{
    return RangedRandomImplInt64(generator, min, max);
}

// A uniformly distributed direction (two draws).
Vector3f RandomUnitVector(Rand& generator);

// The process-wide generator of the script API, randomised at start-up;
// null before the run-time set-up and after the clean-up.
Rand* GetScriptingRand();
