#include "Runtime/Allocator/ExternalGfxAllocations.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Profiler/MemoryProfiler.h"
#include "Runtime/Testing/MultiThreadedTestFixture.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <string.h>

namespace
{
    void* FakeAddress(uintptr_t value)
    {
        return reinterpret_cast<void*>(value);
    }

    uint64_t RegisteredTotal()
    {
        return MemoryManager::m_RegisteredGfxDriverMemory.load();
    }

    uint64_t ProfilerBytes(uint64_t identifier)
    {
        return MemoryProfiler::s_MemoryProfiler->GetMemoryForID(identifier);
    }

    // The register's own allocation root, while its map exists.
    bool TrackingRootExists()
    {
        dynamic_array<MemoryProfiler::RootAllocationInfo> roots(kMemTempAlloc);
        MemoryProfiler::s_MemoryProfiler->GetRootAllocationInfos(roots);
        for (const MemoryProfiler::RootAllocationInfo& root : roots)
        {
            if (root.objectName == "External Allocation Tracking")
                return true;
        }
        return false;
    }

    struct ConcurrentRegistrationFixture : MultiThreadedTestFixture
    {
        static const int kAddressesPerThread = 200;

        ConcurrentRegistrationFixture() : MultiThreadedTestFixture(4, -1, 0, 0) {}

        void ThreadFunc(unsigned long threadIndex) override
        {
            const uintptr_t base = 0x7E000000 + threadIndex * 0x100000;
            for (int round = 0; round < 3; ++round)
            {
                for (int i = 0; i < kAddressesPerThread; ++i)
                    register_external_gfx_allocation(FakeAddress(base + i * 16), 64, 0x7E5700 + threadIndex, __FILE__, __LINE__);
                for (int i = 0; i < kAddressesPerThread; ++i)
                    register_external_gfx_deallocation(FakeAddress(base + i * 16), __FILE__, __LINE__);
            }
        }
    };
}

UNIT_TEST_SUITE(ExternalGfxAllocations)
{
    TEST(RegisterThenDeregister_CountsTheSizeInTheTotalAndTheProfiler_ThenTakesItBack)
    {
        const uint64_t before = RegisteredTotal();
        register_external_gfx_allocation(FakeAddress(0x7E100000), 4096, 0x7E51, __FILE__, __LINE__);
        register_external_gfx_allocation(FakeAddress(0x7E100040), 1024, 0x7E51, __FILE__, __LINE__);
        CHECK_EQUAL(before + 5120, RegisteredTotal());
        CHECK_EQUAL(5120u, unsigned(ProfilerBytes(0x7E51)));

        register_external_gfx_deallocation(FakeAddress(0x7E100000), __FILE__, __LINE__);
        CHECK_EQUAL(before + 1024, RegisteredTotal());
        CHECK_EQUAL(1024u, unsigned(ProfilerBytes(0x7E51)));
        register_external_gfx_deallocation(FakeAddress(0x7E100040), __FILE__, __LINE__);
        CHECK_EQUAL(before, RegisteredTotal());
        CHECK_EQUAL(0u, unsigned(ProfilerBytes(0x7E51)));
    }

    TEST(RegisterWithoutRelatedIdentifier_FilesTheSizeUnderTheAddress)
    {
        void* const address = FakeAddress(0x7E200000);
        register_external_gfx_allocation(address, 300, 0, __FILE__, __LINE__);
        CHECK_EQUAL(300u, unsigned(ProfilerBytes(uint64_t(uintptr_t(address)))));
        register_external_gfx_deallocation(address, __FILE__, __LINE__);
        CHECK_EQUAL(0u, unsigned(ProfilerBytes(uint64_t(uintptr_t(address)))));
    }

    TEST(RegisterTwice_LogsTheDuplicateOnce_AndKeepsTheFirstEntry)
    {
        void* const address = FakeAddress(0x7E300000);
        const uint64_t before = RegisteredTotal();
        register_external_gfx_allocation(address, 100, 0x7E53, "first.cpp", 11);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "already registered @ first.cpp:l11 size 100; now calling from second.cpp:l22 size 250?");
        register_external_gfx_allocation(address, 250, 0x7E53, "second.cpp", 22);
        CHECK_EQUAL(before + 100, RegisteredTotal());
        CHECK_EQUAL(100u, unsigned(ProfilerBytes(0x7E53)));

        register_external_gfx_deallocation(address, __FILE__, __LINE__);
        CHECK_EQUAL(before, RegisteredTotal());
        CHECK_EQUAL(0u, unsigned(ProfilerBytes(0x7E53)));
    }

    TEST(DuplicateMessage_NamesTheAddress)
    {
        void* const address = FakeAddress(0x7E310000);
        char expected[128];
        snprintf(expected, sizeof(expected), "allocation 0x%p already registered @ a.cpp:l1 size 8; now calling from b.cpp:l2 size 8?", address);
        register_external_gfx_allocation(address, 8, 0, "a.cpp", 1);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, expected);
        register_external_gfx_allocation(address, 8, 0, "b.cpp", 2);
        register_external_gfx_deallocation(address, __FILE__, __LINE__);
    }

    TEST(DeregisterUnknownOrNullAddress_ChangesNothing)
    {
        register_external_gfx_allocation(FakeAddress(0x7E400000), 64, 0x7E54, __FILE__, __LINE__);
        const uint64_t before = RegisteredTotal();
        register_external_gfx_deallocation(FakeAddress(0x7E400010), __FILE__, __LINE__);
        register_external_gfx_deallocation(nullptr, __FILE__, __LINE__);
        CHECK_EQUAL(before, RegisteredTotal());
        CHECK_EQUAL(64u, unsigned(ProfilerBytes(0x7E54)));
        register_external_gfx_deallocation(FakeAddress(0x7E400000), __FILE__, __LINE__);
        // Already gone: a second deallocation is unknown too.
        register_external_gfx_deallocation(FakeAddress(0x7E400000), __FILE__, __LINE__);
        CHECK_EQUAL(before - 64, RegisteredTotal());
    }

    TEST(TheRegisterExistsOnlyWhileItHoldsEntries)
    {
        CHECK(!TrackingRootExists());
        register_external_gfx_allocation(FakeAddress(0x7E500000), 32, 0, __FILE__, __LINE__);
        register_external_gfx_allocation(FakeAddress(0x7E500020), 32, 0, __FILE__, __LINE__);
        CHECK(TrackingRootExists());
        register_external_gfx_deallocation(FakeAddress(0x7E500000), __FILE__, __LINE__);
        CHECK(TrackingRootExists());
        register_external_gfx_deallocation(FakeAddress(0x7E500020), __FILE__, __LINE__);
        CHECK(!TrackingRootExists());
    }

    TEST_FIXTURE(ConcurrentRegistrationFixture, RegisterAndDeregisterFromSeveralThreads_LosesNothing)
    {
        const uint64_t before = RegisteredTotal();
        Run();
        CHECK_EQUAL(before, RegisteredTotal());
        for (unsigned long thread = 0; thread < GetThreadsCount(); ++thread)
            CHECK_EQUAL(0u, unsigned(ProfilerBytes(0x7E5700 + thread)));
        CHECK(!TrackingRootExists());
    }
}
