#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/DynamicHeapAllocatorImpl.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Testing/MultiThreadedPerformanceTestFixture.h"
#include "Runtime/Testing/OptimizerPrevent.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <stdlib.h>

namespace MemoryManagerPerformanceTestsDetail
{
    const uint64_t allocSizes[16] = { 134, 345, 763, 4768, 343, 245, 5643, 85335, 3453, 7843, 2346, 437, 3475, 289, 43743, 437 };

    class ThreadsafeLinearAlloc
    {
    public:
        ThreadsafeLinearAlloc()
            : m_Allocator(1048576, 64, 4, true, "ThreadSafeAllocTest")
        {
        }
        ~ThreadsafeLinearAlloc() { m_Allocator.FrameMaintenance(true); }

        void* Allocate(size_t size) { return m_Allocator.Allocate(size, 16); }
        void Free(void* pointer) { m_Allocator.Deallocate(pointer); }

    private:
        ThreadsafeLinearAllocator m_Allocator;
    };

    class DynamicHeapAlloc
    {
    public:
        DynamicHeapAlloc()
            : m_Allocator(4194304, 1024, true, nullptr, "TestAlloc")
        {
        }

        void* Allocate(size_t size) { return m_Allocator.Allocate(size, 16); }
        void Free(void* pointer) { m_Allocator.TryDeallocate(pointer); }

    private:
        DynamicHeapAllocator<LowLevelAllocator> m_Allocator;
    };

    // The kinds that go through process-wide heaps age the manager's frame
    // allocators around a test run on the main thread.
    class MainThreadFrameMaintenance
    {
    public:
        MainThreadFrameMaintenance() { Run(); }
        ~MainThreadFrameMaintenance() { Run(); }

    private:
        static void Run()
        {
            if (CurrentThread::IsMainThread())
                GetMemoryManager().FrameMaintenance(false);
        }
    };

    class MallocFreeAlloc : MainThreadFrameMaintenance
    {
    public:
        void* Allocate(size_t size) { return malloc(size); }
        void Free(void* pointer) { free(pointer); }
    };

    template<MemLabelIdentifier Identifier>
    class GlobalAlloc : MainThreadFrameMaintenance
    {
    public:
        void* Allocate(size_t size) { return malloc_internal(size, 16, Label(), kAllocateOptionNone, __FILE__, __LINE__); }
        void Free(void* pointer) { free_alloc_internal(pointer, Label()); }

    private:
        static MemLabelId Label() { return MemLabelId(Identifier, AllocationRootWithSalt::kNoRoot); }
    };

    template<typename Kind>
    void SingleThreadedAllocPerformanceTest(size_t iterations, int blocksPerPass)
    {
        Kind kind;
        void* resident[3] = { kind.Allocate(128), kind.Allocate(504), kind.Allocate(1058) };
        void* blocks[50] = {};
        {
            PERFORMANCE_TEST_LOOP(iterations, -1)
            {
                const int count = PreventOptimization(blocksPerPass);
                for (int j = 0; j < count; ++j)
                {
                    blocks[j] = kind.Allocate(size_t(allocSizes[j % 16] + 8));
                    *static_cast<uint64_t*>(blocks[j]) = uint64_t(j);
                }
                for (int j = 0; j < count; ++j)
                {
                    CHECK_EQUAL(uint64_t(j), *static_cast<uint64_t*>(blocks[j]));
                    kind.Free(blocks[j]);
                }
            }
        }
        for (int i = 2; i >= 0; --i)
            kind.Free(resident[i]);
    }

    const int kSizeTableSize = 4096;
    const int kTotalSteps = 10000;

    template<typename Kind>
    class MemoryTest : public MultiThreadedPerformanceTestFixture
    {
    public:
        MemoryTest(int threads, int allocationPercentage)
            : MultiThreadedPerformanceTestFixture(size_t(threads), 0, 33554432)
            , m_AllocationPercentage(allocationPercentage)
            , m_Sizes(kMemTempAlloc)
        {
        }

        void Before() override
        {
            Rand rand(123);
            if (m_Sizes.capacity() < size_t(kSizeTableSize))
                m_Sizes.reserve(kSizeTableSize);
            m_Sizes.resize_uninitialized(kSizeTableSize);
            for (int j = 0; j < kSizeTableSize; ++j)
            {
                const int r = RangedRandomImplInt32(rand, 0, 100);
                if (r < 50)
                    m_Sizes[j] = uint64_t(RangedRandomImplInt32(rand, 8, 129));
                else if (r < 85)
                    m_Sizes[j] = uint64_t(RangedRandomImplInt32(rand, 128, 257));
                else if (r < 95)
                    m_Sizes[j] = uint64_t(RangedRandomImplInt32(rand, 256, 4097));
                else
                    m_Sizes[j] = uint64_t(RangedRandomImplInt32(rand, 4096, 32769));
            }

            dynamic_array<void*> warmUp(kMemTempAlloc);
            warmUp.resize_initialized(kTotalSteps, nullptr);
            for (int j = 0; j < kTotalSteps; ++j)
                warmUp[j] = m_Kind.Allocate(size_t(m_Sizes[j % kSizeTableSize]));
            for (int j = 0; j < kTotalSteps; ++j)
                m_Kind.Free(warmUp[j]);
        }

        void ThreadFunc(unsigned long) override
        {
            Rand rand(123);
            const int n = kTotalSteps / int(GetThreadsCount());
            dynamic_array<void*> live(kMemTempAlloc);
            dynamic_array<bool> steps(kMemTempAlloc);
            live.reserve(size_t(n));
            const int allocations = n * m_AllocationPercentage / 100;
            const int frees = n - allocations;

            for (int k = 0; k < frees; ++k)
                live.push_back(m_Kind.Allocate(size_t(m_Sizes[k % kSizeTableSize])));

            steps.resize_initialized(size_t(n), false);
            for (int i = 0; i < allocations; ++i)
                steps[i] = true;
            for (int i = 1; i < n; ++i)
            {
                const int j = int(rand.Get() % uint32_t(i + 1));
                if (i != j)
                {
                    const bool step = steps[i];
                    steps[i] = steps[j];
                    steps[j] = step;
                }
            }

            int k = 0;
            {
                PERFORMANCE_TEST_LOOP(size_t(n), -1)
                {
                    if (k < n)
                    {
                        if (steps[k])
                        {
                            live.push_back(m_Kind.Allocate(size_t(m_Sizes[(k + 1) % kSizeTableSize])));
                        }
                        else
                        {
                            const int i = RangedRandomImplInt32(rand, 0, int(live.size()));
                            m_Kind.Free(live[i]);
                            live[i] = live.back();
                            live.resize_uninitialized(live.size() - 1);
                        }
                        ++k;
                    }
                }
            }

            for (size_t i = 0; i < live.size(); ++i)
                m_Kind.Free(live[i]);
        }

    private:
        Kind m_Kind;
        int m_AllocationPercentage;
        dynamic_array<uint64_t> m_Sizes;
    };

    void ThreadsCountParameter(Testing::TestCaseEmitter<int>& emitter)
    {
        emitter.WithValues(1);
        emitter.WithValues(2);
        emitter.WithValues(4);
    }
}

using namespace MemoryManagerPerformanceTestsDetail;

PERFORMANCE_TEST_SUITE(MemoryManagerPerformance)
{
    TEMPLATED_TEST(SingleThreadedAllocations, ThreadsafeLinearAlloc, DynamicHeapAlloc, MallocFreeAlloc, GlobalAlloc<kMemTempAllocId>,
        GlobalAlloc<kMemTempJobAllocId>, GlobalAlloc<kMemTempOverflowId>, GlobalAlloc<kMemDefaultId>)
    {
        SingleThreadedAllocPerformanceTest<T>(1000, 50);
    }

    TEMPLATED_PARAMETRIC_TEST(Allocate, ThreadsCountParameter, (int threads), ThreadsafeLinearAlloc, DynamicHeapAlloc, MallocFreeAlloc,
        GlobalAlloc<kMemTempAllocId>, GlobalAlloc<kMemTempJobAllocId>, GlobalAlloc<kMemTempOverflowId>, GlobalAlloc<kMemDefaultId>)
    {
        MemoryTest<T> fixture(threads, 80);
        fixture.Run();
    }

    TEMPLATED_PARAMETRIC_TEST(Deallocate, ThreadsCountParameter, (int threads), ThreadsafeLinearAlloc, DynamicHeapAlloc, MallocFreeAlloc,
        GlobalAlloc<kMemTempAllocId>, GlobalAlloc<kMemTempJobAllocId>, GlobalAlloc<kMemTempOverflowId>, GlobalAlloc<kMemDefaultId>)
    {
        MemoryTest<T> fixture(threads, 20);
        fixture.Run();
    }

    TEMPLATED_PARAMETRIC_TEST(Mixed, ThreadsCountParameter, (int threads), ThreadsafeLinearAlloc, DynamicHeapAlloc, MallocFreeAlloc,
        GlobalAlloc<kMemTempAllocId>, GlobalAlloc<kMemTempJobAllocId>, GlobalAlloc<kMemTempOverflowId>, GlobalAlloc<kMemDefaultId>)
    {
        MemoryTest<T> fixture(threads, 50);
        fixture.Run();
    }
}
