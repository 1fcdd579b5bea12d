// Attaching threads to the runtime for a scope, on the recording test
// runtime with a per-thread attached state, from the main thread and from
// workers.
#include "Runtime/Scripting/ScopedThreadAttach.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Mono/FakeMonoRuntime.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Testing/Testing.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{
    MonoDomain* const kDomain = reinterpret_cast<MonoDomain*>(0x7000);
    std::atomic<int> gAttachCalls(0);
    thread_local bool tAttached = false;

    MonoDomain* CurrentDomain()
    {
        return tAttached ? kDomain : nullptr;
    }

    MonoThread* Attach(MonoDomain*)
    {
        gAttachCalls.fetch_add(1);
        tAttached = true;
        return reinterpret_cast<MonoThread*>(0x7100);
    }

    // The test runtime with thread attachment that remembers per thread.
    struct AttachingRuntime
    {
        AttachingRuntime()
        {
            mono_domain_get = &CurrentDomain;
            mono_thread_attach = &Attach;
            gAttachCalls.store(0);
        }

        ScopedFakeMonoRuntime fake;
    };
}

UNIT_TEST_SUITE(ScopedThreadAttach)
{
    TEST(OnTheMainThread_NeverAttaches)
    {
        AttachingRuntime runtime;
        {
            ScopedThreadAttach scope(kDomain);
        }
        {
            ScopedThreadAttach scope(kDomain);
        }
        CHECK_EQUAL(0, gAttachCalls.load());
    }

    TEST(OnWorkers_AttachesOncePerThread_ASecondScopeFindsItAttached)
    {
        AttachingRuntime runtime;
        const int kWorkers = 4;
        std::vector<int> attachedAfterFirst(kWorkers, 0);
        std::vector<std::thread> workers;
        for (int i = 0; i < kWorkers; ++i)
        {
            workers.emplace_back([i, &attachedAfterFirst] {
                {
                    ScopedThreadAttach first(kDomain);
                    attachedAfterFirst[i] = tAttached ? 1 : 0;
                }
                ScopedThreadAttach second(kDomain);
                ScopedThreadAttach nested(kDomain);
            });
        }
        for (std::thread& worker : workers)
            worker.join();
        CHECK_EQUAL(kWorkers, gAttachCalls.load());
        for (int attached : attachedAfterFirst)
            CHECK_EQUAL(1, attached);
    }

    TEST(TempMemScope_ServesTheThreadsTemporaryMemory_AndRestoresThePrevious)
    {
        StackAllocator* const before = TLSAllocator<StackAllocator>::m_UniqueThreadAllocator;
        {
            ManagedTempMemScope scope(false);
            StackAllocator* const inside = TLSAllocator<StackAllocator>::m_UniqueThreadAllocator;
            CHECK(inside != before);
            CHECK_EQUAL(std::string("ManagedTempMem"), std::string(inside->GetName()));
            CHECK_EQUAL(size_t(16 * 1024), inside->GetBlockSize());
            void* const block = malloc_internal(64, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
            CHECK(inside->Contains(block));
            free_alloc_internal(block, kMemTempAlloc);
            {
                ManagedTempMemScope nested(false);
                CHECK(TLSAllocator<StackAllocator>::m_UniqueThreadAllocator != inside);
            }
            CHECK_EQUAL(inside, TLSAllocator<StackAllocator>::m_UniqueThreadAllocator);
        }
        CHECK_EQUAL(before, TLSAllocator<StackAllocator>::m_UniqueThreadAllocator);
        CHECK(ManagedTempMemScope::GetPooledAllocatorCount() >= 2);

        // A worker of its own without a temporary allocator gets one for the scope.
        bool served = false;
        std::thread worker([&served] {
            ManagedTempMemScope scope(false);
            void* const block = malloc_internal(64, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
            served = block != nullptr && TLSAllocator<StackAllocator>::m_UniqueThreadAllocator->Contains(block);
            free_alloc_internal(block, kMemTempAlloc);
        });
        worker.join();
        CHECK(served);
    }
}
