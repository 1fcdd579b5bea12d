#include "Runtime/Allocator/STLAllocator.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <signal.h>
#include <stdint.h>

#include <string>

namespace
{
    // Past SIZE_MAX / 8 elements the byte size wraps to a small number.
    void AllocateAnOverflowingCount(void*)
    {
        stl_allocator<uint64_t, kMemTestId> allocator;
        volatile size_t count = SIZE_MAX / sizeof(uint64_t) + 2;
        allocator.deallocate(allocator.allocate(count), count);
    }
}

UNIT_TEST_SUITE(STLAllocator)
{
    TEST(Allocate_CountWhoseByteSizeOverflows_FailsLikeAnOversizedRequest)
    {
        // The child's console is read back, so its log text must reach it.
        EnableFullLogOutputForCurrentTest();
        const ChildProcessResult child = RunInChildProcess(AllocateAnOverflowingCount, nullptr);
        CHECK(child.signaled);
        CHECK_EQUAL(SIGTRAP, child.signalNumber);
        CHECK(child.output.find("Overflow in memory allocator.\n") != std::string::npos);
    }
}
