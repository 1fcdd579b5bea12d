#include "Runtime/Math/Random/PerlinNoise.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Math/Random/RandN.h"
#include "Runtime/Testing/Testing.h"

#include <math.h>
#include <string.h>
#include <algorithm>
#include <thread>
#include <vector>

// Draws and noise beyond what the generator suites pin down: seeding, the
// reference sequence of seed 555, the float ends, the 64-bit and extreme
// integer ranges, unit vectors, the script generator and the fallback state.
UNIT_TEST_SUITE(RandomDraws)
{
    struct SeedCase
    {
        uint32_t seed;
        Rand::State state;
    };

    TEST(Seeding_GivesTheDocumentedStates)
    {
        const SeedCase cases[] = {
            { 0, { 0, 1, 0x6C078966u, 0x714ACB3Fu } },
            { 1, { 1, 0x6C078966u, 0x714ACB3Fu, 0xDBFFE6DCu } },
            { 555, { 555, 0x3456DDF8u, 0xD4D74AD9u, 0xC7EDA89Eu } },
            { 23456, { 23456, 0x328CC621u, 0x9E78D406u, 0x834CDC5Fu } },
        };
        for (const SeedCase& testCase : cases)
        {
            const Rand::State state = Rand(testCase.seed).GetState();
            CHECK_EQUAL(testCase.state.x, state.x);
            CHECK_EQUAL(testCase.state.y, state.y);
            CHECK_EQUAL(testCase.state.z, state.z);
            CHECK_EQUAL(testCase.state.w, state.w);
        }
        CHECK(Rand() == Rand(0));
    }

    TEST(Seed555_GivesTheReferenceDraws)
    {
        Rand generator(555);
        const uint32_t first = generator.Get();
        CHECK_EQUAL(0xC7FCFB12u, first);
        CHECK_EQUAL(249, int(Rand::GetByteFromInt(first)));
        CHECK_CLOSE(0.97641218f, Rand::GetFloatFromInt(first), 1e-7f);
        CHECK_CLOSE(0.55685526f, generator.GetFloat(), 1e-7f);
        CHECK_EQUAL(19, RangedRandom(generator, 5, 100));
        CHECK_CLOSE(67.551682f, RangedRandom(generator, 5.0f, 100.0f), 1e-4f);
    }

    TEST(Seed1_FirstLargeRangeDraw)
    {
        Rand generator(1);
        CHECK_EQUAL(84874, RangedRandom(generator, 0, 100000));
    }

    TEST(GetFloatFromInt_ReachesBothEnds)
    {
        CHECK_EQUAL(1.0f, Rand::GetFloatFromInt(0x7FFFFFu));
        CHECK_EQUAL(1.0f, Rand::GetFloatFromInt(0xFFFFFFFFu));
        CHECK_EQUAL(0.0f, Rand::GetFloatFromInt(0x80000000u));
        CHECK_EQUAL(-1.0f, Rand::GetFloatFromInt(0) * 2.0f - 1.0f);
    }

    TEST(GetSignedFloat_StaysInMinusOneToOne)
    {
        Rand generator(99);
        for (int i = 0; i < 1000; ++i)
        {
            const float value = generator.GetSignedFloat();
            CHECK(value >= -1.0f && value <= 1.0f);
        }
    }

    TEST(RangedRandomInt_WithEqualBounds_DrawsNothing)
    {
        Rand generator(0);
        RangedRandom(generator, 30, 30);
        CHECK(generator == Rand(0));
    }

    struct IntRangeCase
    {
        int min;
        int max;
    };

    TEST(RangedRandomInt_WithExtremeBounds_StaysInRange)
    {
        const IntRangeCase cases[] = {
            { -2147483647 - 1, 2147483647 },
            { 2147483647, -2147483647 - 1 },
            { -10, -5 },
            { -5, -10 },
        };
        for (const IntRangeCase& testCase : cases)
        {
            Rand generator(3);
            for (int i = 0; i < 1000; ++i)
            {
                const int value = RangedRandom(generator, testCase.min, testCase.max);
                if (testCase.min < testCase.max)
                    CHECK(value >= testCase.min && value < testCase.max);
                else
                    CHECK(value > testCase.max && value <= testCase.min);
            }
        }
    }

    TEST(RangedRandom64_UsesTwoDrawsHighWordFirst)
    {
        Rand generator(8);
        Rand reference(8);
        const unsigned long high = reference.Get();
        const unsigned long low = reference.Get();
        const unsigned long expected = 10ul + ((high << 32) | low) % 1000000000000ul;
        CHECK_EQUAL(expected, RangedRandom(generator, 10ul, 1000000000010ul));
        CHECK(generator == reference);
        CHECK_EQUAL(77ul, RangedRandom(generator, 77ul, 77ul));
        const unsigned long inverted = RangedRandom(generator, 1000ul, 10ul);
        CHECK(inverted > 10ul && inverted <= 1000ul);
    }

    TEST(RandN_SeededWithOneValue_OffsetsTheLanesBy367)
    {
        RandN fromOne;
        fromOne.SetSeed(math::int1(40));
        RandN fromFour(math::int4(40, 407, 774, 1141));
        for (int i = 0; i < 20; ++i)
            CHECK(math::all(fromOne.Get() == fromFour.Get()));
    }

    TEST(RandN_LanesFollowScalarGeneratorsOfTheirSeeds)
    {
        const int seeds[4] = { 0, 1, 555, 23456 };
        RandN lanes(math::int4(seeds[0], seeds[1], seeds[2], seeds[3]));
        Rand scalars[4] = { Rand(0), Rand(1), Rand(555), Rand(23456) };
        for (int step = 0; step < 50; ++step)
        {
            const math::int4 value = lanes.Get();
            const int laneValues[4] = { value.x, value.y, value.z, value.w };
            for (int lane = 0; lane < 4; ++lane)
                CHECK_EQUAL(scalars[lane].Get(), uint32_t(laneValues[lane]));
        }
        const math::int4 same = RangedRandom(lanes, math::int1(9), math::int1(9));
        CHECK(math::all(same == math::int4(9)));
    }

    TEST(RandomUnitVector_HasUnitLength)
    {
        Rand generator(12);
        for (int i = 0; i < 1000; ++i)
        {
            const Vector3f v = RandomUnitVector(generator);
            CHECK_CLOSE(1.0f, sqrtf(v.x * v.x + v.y * v.y + v.z * v.z), 1e-5f);
        }
    }

    TEST(RandomUnitVectorWithAngle_GivesTheAxes)
    {
        const math::floatNx3 up = RandomUnitVectorWithAngle(math::float4(0.0f), math::float4(1.0f));
        CHECK_CLOSE(0.0f, float(math::extract(up.x, 0)), 1e-5f);
        CHECK_CLOSE(0.0f, float(math::extract(up.y, 0)), 1e-5f);
        CHECK_CLOSE(1.0f, float(math::extract(up.z, 0)), 1e-5f);

        const math::floatNx3 side = RandomUnitVectorWithAngle(math::float4(0.0f), math::float4(0.5f));
        CHECK_CLOSE(1.0f, float(math::extract(side.x, 0)), 1e-4f);
        CHECK_CLOSE(0.0f, float(math::extract(side.y, 0)), 1e-4f);
        CHECK_CLOSE(0.0f, float(math::extract(side.z, 0)), 1e-5f);

        // The polynomial follows the library's sine and cosine around the turn.
        const math::float4 angles(-3.0f, 0.7f, 2.5f, 6.0f);
        const math::floatNx3 v = RandomUnitVectorWithAngle(angles, math::float4(0.5f));
        const float laneAngles[4] = { -3.0f, 0.7f, 2.5f, 6.0f };
        for (int lane = 0; lane < 4; ++lane)
        {
            CHECK_CLOSE(cosf(laneAngles[lane]), float(math::extract(v.x, lane)), 1e-4f);
            CHECK_CLOSE(sinf(laneAngles[lane]), float(math::extract(v.y, lane)), 1e-4f);
        }
    }

    TEST(ScriptingRand_ExistsAfterStartUp)
    {
        Rand* generator = GetScriptingRand();
        CHECK_NOT_NULL(generator);
        if (generator != nullptr)
            CHECK(!(*generator == Rand(0)));
    }

    TEST(RandomizeState_WithoutSystemEntropy_GivesDistinctStates)
    {
        // The counter in the hashed record keeps states apart even within
        // one timer tick, also when threads draw at once.
        const int kThreads = 4;
        const int kPerThread = 2000;
        std::vector<Rand> results[kThreads];
        std::thread threads[kThreads];
        for (int t = 0; t < kThreads; ++t)
        {
            threads[t] = std::thread([&results, t] {
                for (int i = 0; i < kPerThread; ++i)
                {
                    Rand generator;
                    generator.SetState(RandDetail::ComputeStateWithoutSystemEntropy());
                    results[t].push_back(generator);
                }
            });
        }
        std::vector<Rand> all;
        for (int t = 0; t < kThreads; ++t)
        {
            threads[t].join();
            all.insert(all.end(), results[t].begin(), results[t].end());
        }
        std::sort(all.begin(), all.end());
        CHECK(std::adjacent_find(all.begin(), all.end()) == all.end());
    }
}

UNIT_TEST_SUITE(PerlinNoise)
{
    // Not math::isfinite, should a neighbouring source bring that namespace in.
    using std::isfinite;

    TEST(Noise_IsZeroAtLatticePoints)
    {
        for (int x = -20; x <= 300; x += 7)
        {
            for (int y = -20; y <= 300; y += 11)
                CHECK_EQUAL(0.0f, PerlinNoise::Noise(float(x), float(y)));
        }
    }

    TEST(Noise_IsMirroredAtTheAxes)
    {
        const float points[][2] = { { 0.3f, 0.7f }, { 12.25f, 3.5f }, { 100.9f, 0.01f }, { 255.5f, 256.5f } };
        for (const auto& p : points)
        {
            const float value = PerlinNoise::Noise(p[0], p[1]);
            CHECK_EQUAL(value, PerlinNoise::Noise(-p[0], -p[1]));
            CHECK_EQUAL(value, PerlinNoise::Noise(-p[0], p[1]));
        }
    }

    TEST(Noise_IsContinuousAcrossLatticeLines)
    {
        for (int cell = 1; cell < 40; ++cell)
        {
            const float line = float(cell);
            CHECK_CLOSE(PerlinNoise::Noise(line - 1e-4f, 0.37f), PerlinNoise::Noise(line + 1e-4f, 0.37f), 2e-3f);
            CHECK_CLOSE(PerlinNoise::Noise(0.61f, line - 1e-4f), PerlinNoise::Noise(0.61f, line + 1e-4f), 2e-3f);
        }
    }

    TEST(Noise_StaysWithinOne_AndIsNotFlat)
    {
        float lowest = 0.0f;
        float highest = 0.0f;
        for (int i = 0; i < 4000; ++i)
        {
            const float value = PerlinNoise::Noise(float(i) * 0.137f, float(i % 97) * 0.291f);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        CHECK(lowest >= -1.0f && highest <= 1.0f);
        CHECK(lowest < -0.3f && highest > 0.3f);
    }

    TEST(Noise_WithHugeOrNonFiniteInput_IsDefined)
    {
        CHECK(isfinite(PerlinNoise::Noise(3.0e9f, 0.5f)));
        CHECK_EQUAL(0.0f, PerlinNoise::Noise(INFINITY, 0.5f));
        CHECK_EQUAL(0.0f, PerlinNoise::Noise(0.5f, NAN));
    }
}
