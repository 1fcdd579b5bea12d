#include "Runtime/GfxDevice/GfxDoubleCache.h"

#include "Runtime/Misc/EndOfFrameCallbacks.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <atomic>
#include <thread>
#include <vector>

UNIT_TEST_SUITE(GfxDoubleCache)
{
    // Keys hashed by themselves, so a test can place them in chosen buckets.
    struct IdentityHash
    {
        size_t operator()(uint64_t key) const { return static_cast<size_t>(key); }
    };

    typedef GfxDoubleCache<uint64_t, uint64_t, IdentityHash, std::equal_to<uint64_t> > IdentityCache;
    typedef GfxDoubleCache<uint64_t, const void*> GenericCache;

    // Frees what the caches retired, as two ends of frame do.
    void RunTwoFrames()
    {
        EndOfFrameCallbacks::DequeAll();
        EndOfFrameCallbacks::DequeAll();
    }

    TEST(Find_BeforeInitAndInFreshCache_Misses_AndSecondInitKeepsTable)
    {
        IdentityCache cache(kMemTypeTree);
        const uint64_t notFound = 0;
        CHECK_EQUAL(0u, cache.Find(5, notFound));
        CHECK(!cache.IsInitialized());
        cache.Init();
        CHECK_EQUAL(0u, cache.Find(5, notFound));
        CHECK(cache.Insert(5, 50));
        cache.Init();
        CHECK_EQUAL(50u, cache.Find(5, notFound));
        CHECK_EQUAL(32u, cache.GetBucketCount());
    }

    TEST(SeventeenthKey_GrowsTo64Buckets_OldTableReadableUntilFramesEnd)
    {
        IdentityCache cache(kMemTypeTree);
        cache.Init();
        const uint64_t notFound = 0;
        // Keys 32 apart all start in bucket 0: collisions probe on.
        for (uint64_t i = 1; i <= 16; ++i)
            CHECK(cache.Insert(i * 32, i));
        CHECK_EQUAL(32u, cache.GetBucketCount());
        const uint64_t& heldFromOldTable = cache.Find(16 * 32, notFound);

        CHECK(cache.Insert(17 * 32, 17));
        CHECK_EQUAL(64u, cache.GetBucketCount());
        CHECK_EQUAL(17u, cache.GetCount());
        // The retired table lives on until the end of the next frame.
        CHECK_EQUAL(16u, heldFromOldTable);
        EndOfFrameCallbacks::DequeAll();
        CHECK_EQUAL(16u, heldFromOldTable);
        EndOfFrameCallbacks::DequeAll();

        for (uint64_t i = 1; i <= 17; ++i)
            CHECK_EQUAL(i, cache.Find(i * 32, notFound));
        for (uint64_t i = 18; i <= 33; ++i)
            cache.Insert(i * 32, i);
        CHECK_EQUAL(128u, cache.GetBucketCount());
        RunTwoFrames();
    }

    TEST(SetAndInsert_OfPresentKey_KeepTheFirstValue)
    {
        IdentityCache cache(kMemTypeTree);
        cache.Init();
        CHECK_EQUAL(1u, cache.Set(7, 1));
        CHECK_EQUAL(1u, cache.Set(7, 2));
        CHECK(!cache.Insert(7, 3));
        const uint64_t notFound = 0;
        CHECK_EQUAL(1u, cache.Find(7, notFound));
        CHECK_EQUAL(1u, cache.GetCount());
    }

    TEST(Get_CreatorReturningNothing_IsStoredAndNeverCalledAgain)
    {
        GenericCache cache(kMemTypeTree);
        cache.Init();
        int calls = 0;
        auto creator = [&calls](uint64_t) -> const void* {
            ++calls;
            return nullptr;
        };
        CHECK(cache.Get(42, creator) == nullptr);
        CHECK(cache.Get(42, creator) == nullptr);
        CHECK_EQUAL(1, calls);
        const void* const notFound = &calls;
        CHECK(cache.Find(42, notFound) == notFound);
        CHECK_EQUAL(1u, cache.GetCount());
    }

    TEST(Clear_VisitsEveryEntry_AndStartsAgainFrom32Buckets)
    {
        IdentityCache cache(kMemTypeTree);
        cache.Init();
        for (uint64_t i = 1; i <= 40; ++i)
            cache.Insert(i, i);
        uint64_t sum = 0;
        cache.Clear([&sum](const uint64_t&, uint64_t& value) { sum += value; });
        CHECK_EQUAL(820u, sum);
        CHECK_EQUAL(0u, cache.GetCount());
        CHECK_EQUAL(32u, cache.GetBucketCount());
        const uint64_t notFound = 0;
        CHECK_EQUAL(0u, cache.Find(3, notFound));
        for (uint64_t i = 1; i <= 16; ++i)
            cache.Insert(i, i);
        CHECK_EQUAL(32u, cache.GetBucketCount());
        RunTwoFrames();
    }

    TEST(GenericHash_IsXXH32OfTheKeyBytes)
    {
        const uint64_t key = 0x0123456789ABCDEFull;
        CHECK_EQUAL(static_cast<size_t>(core::detail::hash_bytes(&key, sizeof(key))), GfxGenericHash<uint64_t>()(key));
        CHECK_EQUAL(0xFEFEFEFEFEFEFEFEull, GfxDoubleCacheDefaultEmptyDeletedGenerator<uint64_t>::GetEmptyKey());
        CHECK_EQUAL(0xFFFFFFFFFFFFFFFFull, GfxDoubleCacheDefaultEmptyDeletedGenerator<uint64_t>::GetDeletedKey());
    }

    // Eight threads look up and make values for the same keys while the
    // table grows; the main thread ends a frame between rounds. Every thread
    // must get the one value made for each key.
    TEST(Get_FromEightThreadsWhileGrowing_MakesEachValueOnce)
    {
        GenericCache cache(kMemTypeTree);
        cache.Init();
        const int kThreads = 8;
        const int kRounds = 4;
        const uint64_t kKeysPerRound = 100;
        static int s_Values[kRounds * kKeysPerRound];
        std::atomic<int> creations(0);
        std::atomic<int> mismatches(0);
        for (int round = 0; round < kRounds; ++round)
        {
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t)
            {
                threads.emplace_back([&, round, t]() {
                    for (uint64_t k = 0; k <= uint64_t(round + 1) * kKeysPerRound - 1; ++k)
                    {
                        const uint64_t key = ((k * 7 + t) % ((round + 1) * kKeysPerRound)) + 1;
                        const void* value = cache.Get(key, [&creations](uint64_t made) -> const void* {
                            creations.fetch_add(1);
                            return &s_Values[made - 1];
                        });
                        if (value != &s_Values[key - 1])
                            mismatches.fetch_add(1);
                    }
                });
            }
            for (std::thread& thread : threads)
                thread.join();
            EndOfFrameCallbacks::DequeAll();
        }
        CHECK_EQUAL(0, mismatches.load());
        CHECK_EQUAL(kRounds * int(kKeysPerRound), creations.load());
        CHECK_EQUAL(kRounds * kKeysPerRound, cache.GetCount());
        RunTwoFrames();
    }
}
