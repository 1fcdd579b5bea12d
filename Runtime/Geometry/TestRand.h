#pragma once
// Test support, private to the geometry suites: the xorshift128 sequence the
// randomised suites draw from (seeding, Get, GetFloat, GetSignedFloat), until
// the engine's random number generator takes its place.

#include "Runtime/Math/FloatConversion.h"

#include <stdint.h>

namespace
{
    class TestRand
    {
    public:
        explicit TestRand(uint32_t seed)
        {
            m_X = seed;
            m_Y = m_X * 1812433253u + 1u;
            m_Z = m_Y * 1812433253u + 1u;
            m_W = m_Z * 1812433253u + 1u;
        }

        uint32_t Get()
        {
            const uint32_t t = m_X ^ (m_X << 11);
            m_X = m_Y;
            m_Y = m_Z;
            m_Z = m_W;
            m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
            return m_W;
        }

        // [0, 1]: the low 23 bits times the float nearest 1 / 8388607.
        float GetFloat() { return static_cast<float>(Get() & 8388607u) * BitsAsFloat(0x34000001u); }
        float GetSignedFloat() { return GetFloat() * 2.0f - 1.0f; }

    private:
        uint32_t m_X, m_Y, m_Z, m_W;
    };
}
