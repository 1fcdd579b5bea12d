#include "Runtime/Allocator/PageAllocator.h"

#include "Runtime/Core/Format/NumberConversion.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <signal.h>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

UNIT_TEST_SUITE(PageAllocator)
{
    TEST(Reserve_LargerThanAPage_TakesAPageOfExactlyItsSize_ThenADefaultPage)
    {
        AtomicPageAllocator pages("Test", kMemTest);
        PerThreadPageAllocator allocator(pages);
        CHECK_EQUAL(1u, pages.GetPageCount());
        CHECK_EQUAL(32768u, allocator.GetCurrentPageSize());

        char* large = static_cast<char*>(allocator.Reserve(40000));
        CHECK_EQUAL(40000u, allocator.GetCurrentPageSize());
        CHECK_EQUAL(static_cast<const void*>(large), allocator.GetCurrentPage());
        char* small = static_cast<char*>(allocator.Reserve(16));
        CHECK_EQUAL(32768u, allocator.GetCurrentPageSize());
        CHECK_EQUAL(static_cast<const void*>(small), allocator.GetCurrentPage());
        CHECK_EQUAL(3u, pages.GetPageCount());
        // Pieces that fit follow each other in the page.
        CHECK_EQUAL(small + 16, static_cast<char*>(allocator.Reserve(100)));
    }

    TEST(ThreadsTakingPagesAtOnce_GetDistinctPages_AndClearStartsOver)
    {
        AtomicPageAllocator pages("Test", kMemTest);
        const int kThreads = 8;
        const int kPagesPerThread = 500;
        std::vector<std::vector<void*> > taken(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([&pages, &taken, t] {
                for (int i = 0; i < kPagesPerThread; ++i)
                {
                    void* page = pages.AllocatePage(64 + size_t(i % 7) * 64);
                    // The whole page is the taker's own.
                    *static_cast<int*>(page) = t;
                    taken[t].push_back(page);
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();

        std::vector<void*> all;
        for (int t = 0; t < kThreads; ++t)
        {
            for (void* page : taken[t])
            {
                CHECK_EQUAL(t, *static_cast<int*>(page));
                CHECK_EQUAL(0u, unsigned(reinterpret_cast<uintptr_t>(page) & 63));
                all.push_back(page);
            }
        }
        std::sort(all.begin(), all.end());
        CHECK(std::adjacent_find(all.begin(), all.end()) == all.end());
        CHECK_EQUAL(unsigned(kThreads * kPagesPerThread), pages.GetPageCount());

        pages.Clear();
        CHECK_EQUAL(0u, pages.GetPageCount());
        CHECK_NOT_NULL(pages.AllocatePage(128));
        CHECK_EQUAL(1u, pages.GetPageCount());
    }

    void TakeOneMorePageThanAllowed(void*)
    {
        AtomicPageAllocator pages("Test", kMemTest);
        for (uint32_t i = 0; i < AtomicPageAllocator::kMaxPages; ++i)
            pages.AllocatePage(16);
        pages.AllocatePage(16);
    }

    TEST(PagePastTheLimit_IsReportedAsFatal)
    {
        // The child's console is read back, so its log text must reach it.
        EnableFullLogOutputForCurrentTest();
        const std::string expected = std::string("Test Page Allocator out of memory. Maximum allowed memory: ") + FormatBytes(268435456).c_str();
        const ChildProcessResult child = RunInChildProcess(TakeOneMorePageThanAllowed, nullptr);
        CHECK(child.signaled);
        CHECK_EQUAL(SIGTRAP, child.signalNumber);
        CHECK(child.output.find(expected) != std::string::npos);
    }
}
