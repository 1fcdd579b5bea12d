// The temporary allocator's routing over an allocator type of the suite's own,
// so its thread-local value and its one-instance rule are apart from the
// memory manager's.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/TLSAllocatorImpl.h"
#include "Runtime/Testing/Testing.h"

#include <atomic>
#include <thread>

namespace
{
    std::atomic<int> gRoutedStubsDestroyed{ 0 };

    // The least per-thread allocator TLSAllocator routes to: it hands out
    // nothing and counts its destruction.
    class RoutedThreadAllocatorStub final : public BaseAllocator
    {
    public:
        RoutedThreadAllocatorStub() : BaseAllocator("RoutedThreadAllocatorStub", true) {}
        ~RoutedThreadAllocatorStub() override { gRoutedStubsDestroyed.fetch_add(1); }

        void* Allocate(size_t, size_t) override { return nullptr; }
        void* Reallocate(void*, size_t, size_t) override { return nullptr; }
        void Deallocate(void*) override {}
        bool TryDeallocate(void*) override { return false; }
        bool Contains(const void*) const override { return false; }
        size_t GetPtrSize(const void*) const override { return 0; }
        size_t GetRequestedPtrSize(const void*) const override { return 0; }
        ProfilerAllocationHeader* GetProfilerHeader(const void*) const override { return nullptr; }
        void WalkAllocations(AllocationReportingCallback, MemoryRegionReportingCallback, MemoryRegionEndReportingCallback) const override {}
    };

    typedef TLSAllocator<RoutedThreadAllocatorStub> RoutingAllocator;

    RoutedThreadAllocatorStub* NewRoutedStub()
    {
        return OZMAR_NEW(RoutedThreadAllocatorStub, kMemManager)();
    }
}

template class TLSAllocator<RoutedThreadAllocatorStub>;

UNIT_TEST_SUITE(TLSAllocator)
{
    TEST(Destruction_FreesTheTableAndEveryThreadReadsNullAfterwards)
    {
        gRoutedStubsDestroyed.store(0);
        std::atomic<bool> initialized(false);
        std::atomic<bool> destroyed(false);
        RoutingAllocator* routing = OZMAR_NEW(RoutingAllocator, kMemManager)("TestRoutingAllocator");
        RoutedThreadAllocatorStub* const mainStub = NewRoutedStub();
        routing->ThreadInitialize(mainStub);
        RoutedThreadAllocatorStub* seenBefore = nullptr;
        RoutedThreadAllocatorStub* seenAfter = mainStub;

        // One thread keeps its allocator until the end, one gives it back
        // first: only the first is left in the table for the destructor.
        std::thread keeper([&] {
            routing->ThreadInitialize(NewRoutedStub());
            seenBefore = RoutingAllocator::m_UniqueThreadAllocator;
            initialized.store(true);
            while (!destroyed.load())
                std::this_thread::yield();
            seenAfter = RoutingAllocator::m_UniqueThreadAllocator;
        });
        std::thread leaver([&] {
            routing->ThreadInitialize(NewRoutedStub());
            routing->ThreadCleanup();
        });
        leaver.join();
        while (!initialized.load())
            std::this_thread::yield();
        CHECK_EQUAL(1, gRoutedStubsDestroyed.load());
        CHECK(seenBefore != nullptr);
        CHECK(seenBefore != mainStub);
        CHECK_EQUAL(mainStub, routing->GetCurrentAllocator());

        OZMAR_DELETE(routing, kMemManager);
        destroyed.store(true);
        keeper.join();

        CHECK_EQUAL(3, gRoutedStubsDestroyed.load());
        CHECK(seenAfter == nullptr);
        CHECK(RoutingAllocator::m_UniqueThreadAllocator == nullptr);
    }
}
