#include "Runtime/Scripting/APIUpdatingCaching.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Misc/EndOfFrameCallbacks.h"
#include "Runtime/Testing/Testing.h"

#include <stdio.h>
#include <stdint.h>
#include <atomic>
#include <thread>
#include <vector>

using namespace APIUpdating::Caching;

UNIT_TEST_SUITE(APIUpdatingCaching)
{
    // Class handles the tests never dereference, 16 bytes apart as real ones.
    ScriptingClassPtr FakeClass(uintptr_t index)
    {
        return reinterpret_cast<ScriptingClassPtr>(uintptr_t(0x10000) + index * 16);
    }

    // Long enough that every part lives on the heap.
    FQNKey NameKey(int index)
    {
        char name[64];
        snprintf(name, sizeof(name), "Some.Rather.Long.Type.Name.Number%d", index);
        return FQNKey("Assembly-CSharp-With-A-Long-Name", "Game.Namespace.Deeply.Nested", name);
    }

    // Frees the tables the caches retired, as two ends of frame do.
    void RunTwoFrames()
    {
        EndOfFrameCallbacks::DequeAll();
        EndOfFrameCallbacks::DequeAll();
    }

    void CheckEmptyAndAllocated()
    {
        CHECK(s_FqnCache.IsInitialized());
        CHECK(s_TypeMap.IsInitialized());
        CHECK_EQUAL(0u, s_FqnCache.GetCount());
        CHECK_EQUAL(0u, s_TypeMap.GetCount());
        CHECK_EQUAL(32u, s_FqnCache.GetBucketCount());
        CHECK_EQUAL(32u, s_TypeMap.GetBucketCount());
    }

    TEST(AfterRuntimeInitialization_BothCachesExistEmpty_AndTheNameCacheIsNotReady)
    {
        CheckEmptyAndAllocated();
        CHECK(!s_FQNCacheReady);
        CHECK_NULL(s_ObsoleteAttribute);
        CHECK_NULL(s_GetObsoleteTypeRedirectionFunc);
    }

    TEST(Keys_SentinelsAndPartsAreKeptApart)
    {
        CHECK_EQUAL(uintptr_t(0xFEFEFEFEFEFEFEFEull), reinterpret_cast<uintptr_t>(TypeKeyGenerator::GetEmptyKey().klass));
        CHECK_EQUAL(uintptr_t(0xFFFFFFFFFFFFFFFFull), reinterpret_cast<uintptr_t>(TypeKeyGenerator::GetDeletedKey().klass));
        CHECK_EQUAL(uintptr_t(0xFAFAFAFAFAFAFAFAull), reinterpret_cast<uintptr_t>(TypeKey::NotFoundClass()));

        s_FqnCache.Insert(FQNKey("ab", "c", "D"), FakeClass(1));
        s_FqnCache.Insert(FQNKey("a", "bc", "D"), FakeClass(2));
        CHECK_EQUAL(FakeClass(1), s_FqnCache.Find(FQNKey("ab", "c", "D"), nullptr));
        CHECK_EQUAL(FakeClass(2), s_FqnCache.Find(FQNKey("a", "bc", "D"), nullptr));
        CHECK_NULL(s_FqnCache.Find(FQNKey("", "abc", "D"), nullptr));

        s_TypeMap.Insert(TypeKey{ FakeClass(3) }, TypeKey::NotFoundClass());
        CHECK_EQUAL(TypeKey::NotFoundClass(), s_TypeMap.Find(TypeKey{ FakeClass(3) }, nullptr));
        Reset();
        RunTwoFrames();
    }

    TEST(Reset_ForgetsEntriesAndHandles_BothCachesStayAllocated_AndTheGlobalResetsReachIt)
    {
        Reset();
        CheckEmptyAndAllocated();

        for (int i = 0; i < 40; ++i)
        {
            s_FqnCache.Insert(NameKey(i), FakeClass(i));
            s_TypeMap.Insert(TypeKey{ FakeClass(i) }, FakeClass(i + 1000));
        }
        s_FQNCacheReady = true;
        s_ObsoleteAttribute = FakeClass(1);
        s_MovedFromAttribute = FakeClass(2);
        s_GetMovedFromAttributeDataForTypeFunc = reinterpret_cast<ScriptingMethodPtr>(FakeClass(3));
        s_GetObsoleteTypeRedirectionFunc = reinterpret_cast<ScriptingMethodPtr>(FakeClass(4));
        CHECK_EQUAL(128u, s_FqnCache.GetBucketCount());

        INVOKE_GLOBAL_CALLBACK(resetManagedTypeCaches);
        CheckEmptyAndAllocated();
        CHECK(!s_FQNCacheReady);
        CHECK_NULL(s_ObsoleteAttribute);
        CHECK_NULL(s_MovedFromAttribute);
        CHECK_NULL(s_GetMovedFromAttributeDataForTypeFunc);
        CHECK_NULL(s_GetObsoleteTypeRedirectionFunc);
        CHECK_NULL(s_FqnCache.Find(NameKey(7), nullptr));
        CHECK_NULL(s_TypeMap.Find(TypeKey{ FakeClass(7) }, nullptr));
        RunTwoFrames();
    }

    TEST(RuntimeCleanup_FreesBothCachesWithTheirKeys_AndWithdrawsReset)
    {
        for (int i = 0; i < 20; ++i)
        {
            s_FqnCache.Insert(NameKey(i), FakeClass(i));
            s_TypeMap.Insert(TypeKey{ FakeClass(i) }, FakeClass(i + 1));
        }
        RunTwoFrames();
        CallbackArray& resets = GlobalCallbacks::Get().resetManagedTypeCaches;
        const uint32_t registered = resets.GetNumRegistered();

        OnRuntimeUninitialized(nullptr);
        CHECK(!s_FqnCache.IsInitialized());
        CHECK(!s_TypeMap.IsInitialized());
        CHECK(!s_FQNCacheReady);
        CHECK_EQUAL(registered - 1, resets.GetNumRegistered());
        CHECK_EQUAL(0u, GetMemoryManager().GetAllocatedMemory(kMemAPIUpdating));

        OnRuntimeInitialized(nullptr);
        CheckEmptyAndAllocated();
        CHECK_EQUAL(registered, resets.GetNumRegistered());
    }

    // Readers look names and classes up without a lock while one writer
    // fills both caches through several growths; a reader sees an entry
    // either absent or with its value.
    TEST(Lookups_FromFourThreadsWhileAWriterInserts_SeeAbsentOrCorrectEntries)
    {
        const int kEntries = 300;
        std::atomic<bool> writing(true);
        std::atomic<int> wrongValues(0);
        std::vector<std::thread> readers;
        for (int t = 0; t < 4; ++t)
        {
            readers.emplace_back([&, t]() {
                while (writing.load(std::memory_order_acquire))
                {
                    for (int i = t; i < kEntries; i += 7)
                    {
                        const ScriptingClassPtr byName = s_FqnCache.Find(NameKey(i), nullptr);
                        const ScriptingClassPtr replacement = s_TypeMap.Find(TypeKey{ FakeClass(i) }, nullptr);
                        if ((byName != nullptr && byName != FakeClass(i)) || (replacement != nullptr && replacement != FakeClass(i + 1)))
                            wrongValues.fetch_add(1);
                    }
                }
            });
        }
        for (int i = 0; i < kEntries; ++i)
        {
            s_FqnCache.Insert(NameKey(i), FakeClass(i));
            s_TypeMap.Insert(TypeKey{ FakeClass(i) }, FakeClass(i + 1));
        }
        writing.store(false, std::memory_order_release);
        for (std::thread& reader : readers)
            reader.join();

        CHECK_EQUAL(0, wrongValues.load());
        for (int i = 0; i < kEntries; ++i)
        {
            CHECK_EQUAL(FakeClass(i), s_FqnCache.Find(NameKey(i), nullptr));
            CHECK_EQUAL(FakeClass(i + 1), s_TypeMap.Find(TypeKey{ FakeClass(i) }, nullptr));
        }
        Reset();
        RunTwoFrames();
    }
}
