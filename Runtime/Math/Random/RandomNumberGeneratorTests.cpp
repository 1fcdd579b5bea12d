#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Math/Random/RandN.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Compression/Compression.h"

#include <string.h>
#include <algorithm>
#include <vector>

UNIT_TEST_SUITE(RandomNumberGenerator)
{
    TEST(Random01_WithRand_ReturnsValueIn01Range)
    {
        Rand generator(1);
        for (int i = 0; i < 1000; ++i)
        {
            const float value = Random01(generator);
            CHECK(value >= 0.0f);
            CHECK(value <= 1.0f);
        }
    }

    TEST(Random01_WithSeed_RestoredStateGenerateSameNumbers)
    {
        Rand generator(4711);
        const Rand::State state = generator.GetState();
        const float first = Random01(generator);
        generator.SetState(state);
        CHECK_EQUAL(first, Random01(generator));
    }

    TEST(RangedRandom_WithSeed_GenerateConsistentRandomRolls)
    {
        const int expectedRolls[10] = { 5, 12, 89, 77, 88, 48, 33, 56, 96, 83 };
        Rand generator(23456);
        for (int i = 0; i < 10; ++i)
            CHECK_EQUAL(expectedRolls[i], RangedRandom(generator, 0, 100));
    }

    TEST(RangedRandomFloat_WithNormalRange_ReturnsValueInRange)
    {
        Rand generator(0);
        for (int i = 0; i < 1000; ++i)
        {
            const float value = RangedRandom(generator, 30.0f, 40.0f);
            CHECK(value >= 30.0f);
            CHECK(value <= 40.0f);
        }
    }

    TEST(RangedRandomInt_WithNormalRange_ReturnsValueInRange)
    {
        Rand generator(0);
        for (int i = 0; i < 1000; ++i)
        {
            const int value = RangedRandom(generator, 30, 40);
            CHECK(value >= 30);
            CHECK(value < 40);
        }
    }

    TEST(RangedRandomFloat_WithInvertedRange_ReturnsValueInRange)
    {
        Rand generator(0);
        for (int i = 0; i < 1000; ++i)
        {
            const float value = RangedRandom(generator, 40.0f, 30.0f);
            CHECK(value >= 30.0f);
            CHECK(value <= 40.0f);
        }
    }

    TEST(RangedRandomInt_WithInvertedRange_ReturnsValueInRange)
    {
        Rand generator(0);
        for (int i = 0; i < 1000; ++i)
        {
            const int value = RangedRandom(generator, 40, 30);
            CHECK(value > 30);
            CHECK(value <= 40);
        }
    }

    TEST(RangedRandomFloat_WithSameRangeBounderies_ReturnsBoundaryValue)
    {
        Rand generator(7);
        CHECK_EQUAL(12.5f, RangedRandom(generator, 12.5f, 12.5f));
    }

    TEST(RangedRandomInt_WithSameRangeBounderies_ReturnsBoundaryValue)
    {
        Rand generator(0);
        CHECK_EQUAL(30, RangedRandom(generator, 30, 30));
        CHECK_EQUAL(30, RangedRandom(generator, 30, 31));
    }

    TEST(RangedRandom_WithLargeRange_ReturnsAtLeastOneValueInUpperHalfOfRange)
    {
        Rand generator(1);
        bool gotLargeResult = false;
        for (int i = 0; i < 100 && !gotLargeResult; ++i)
        {
            const float value = float(RangedRandom(generator, 0, 100000));
            if (value > 50000.0f)
                gotLargeResult = true;
        }
        CHECK(gotLargeResult);
    }

    TEST(RandSameAsRandN)
    {
        Rand rand(555);
        RandN randN(math::int4(555));
        for (int step = 0; step < 100; ++step)
        {
            const unsigned int i = rand.Get();
            const math::intN iN = randN.Get();
            CHECK(math::all(iN == math::intN(int(i))));
            CHECK(math::all(RandN::GetByteFromInt(iN) == math::intN(Rand::GetByteFromInt(i))));
            CHECK(math::compare_approx(RandN::GetFloatFromInt(iN), math::floatN(Rand::GetFloatFromInt(i)), math::float1(0.0001f)));

            const float f = rand.GetFloat();
            const math::floatN fN = randN.GetFloat();
            CHECK(math::compare_approx(fN, math::floatN(f), math::float1(0.0001f)));

            const int i2 = RangedRandom(rand, 5, 100);
            const math::intN i2N = RangedRandom(randN, math::int1(5), math::int1(100));
            CHECK(math::all(i2N == math::intN(i2)));

            const float f2 = RangedRandom(rand, 5.0f, 100.0f);
            const math::floatN f2N = RangedRandom(randN, math::float1(5.0f), math::float1(100.0f));
            CHECK(math::compare_approx(f2N, math::floatN(f2), math::float1(0.0001f)));
        }
    }
}

STRESS_TEST_SUITE(RandomNumberGeneratorStress)
{
    struct TestThread
    {
        Thread thread;
        std::vector<Rand> generators;

        static void* ThreadProc(void* userData)
        {
            TestThread* record = static_cast<TestThread*>(userData);
            record->generators.reserve(100000);
            for (int i = 0; i < 100000; ++i)
            {
                Rand generator(0);
                generator.RandomizeState();
                record->generators.push_back(generator);
            }
            return nullptr;
        }
    };

    TEST(Rand_GetUniqueGeneratorNoDuplicates)
    {
        const int kThreadCount = 16;
        TestThread* records = new TestThread[kThreadCount];
        for (int i = 0; i < kThreadCount; ++i)
            records[i].thread.Run(&TestThread::ThreadProc, &records[i], 0, -1);

        std::vector<Rand> merged;
        for (int i = 0; i < kThreadCount; ++i)
        {
            records[i].thread.WaitForExit(true);
            merged.insert(merged.end(), records[i].generators.begin(), records[i].generators.end());
        }

        const unsigned long collected = merged.size();
        std::sort(merged.begin(), merged.end());
        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
        CHECK_EQUAL(collected, (unsigned long)merged.size());
        std::vector<Rand>().swap(merged);
        delete[] records;
    }

    TEST(Rand_GetUniqueGeneratorAppearsRandom)
    {
        ICompressor* compressor = CreateCompressor(kCompressionLz4, kMemTempAlloc);
        if (compressor == nullptr)
            return;

        std::vector<Rand> generators;
        for (int i = 0; i < 100000; ++i)
        {
            Rand generator(0);
            generator.RandomizeState();
            generators.push_back(generator);
        }
        const size_t sourceBytes = generators.size() * sizeof(Rand);
        size_t destBytes = compressor->CalculateCompressedBufferSize(sourceBytes);
        std::vector<unsigned char> destination(destBytes, 0);
        compressor->CompressMemory(generators.data(), sourceBytes, destination.data(), &destBytes, kCompressionLevelMaximum);
        compressor->~ICompressor();
        free_alloc_internal(compressor, kMemTempAlloc);

        CHECK(destBytes >= sourceBytes);
    }
}
