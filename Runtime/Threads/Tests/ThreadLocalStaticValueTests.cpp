#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/ThreadLocalStaticValue.h"

#include <atomic>
#include <thread>

namespace
{
    struct TestOwner;
    ThreadLocalStaticValue<int, TestOwner> gValue;
}

UNIT_TEST_SUITE(ThreadLocalStaticValue)
{
    TEST(IsPerThread_AndReadsZeroOnEveryThreadAfterTheCleanUp)
    {
        gValue = 7;
        std::atomic<int> seenElsewhere(-1);
        std::atomic<int> keptElsewhere(-1);
        std::atomic<int> elsewhereAfterCleanUp(-1);
        std::atomic<bool> cleanedUp(false);
        std::thread other([&] {
            seenElsewhere.store(gValue);
            gValue = 99;
            keptElsewhere.store(gValue);
            while (!cleanedUp.load())
                std::this_thread::yield();
            elsewhereAfterCleanUp.store(gValue);
        });
        while (keptElsewhere.load() == -1)
            std::this_thread::yield();
        CHECK_EQUAL(7, static_cast<int>(gValue));

        ThreadLocalStaticValue<int, TestOwner>::ReinitializeTLS(&gValue);
        cleanedUp.store(true);
        other.join();
        CHECK_EQUAL(0, seenElsewhere.load());
        CHECK_EQUAL(99, keptElsewhere.load());
        CHECK_EQUAL(0, elsewhereAfterCleanUp.load());
        CHECK_EQUAL(0, static_cast<int>(gValue));

        gValue = 3;
        CHECK_EQUAL(3, static_cast<int>(gValue));
        gValue.ResetAllThreads();
        CHECK_EQUAL(0, static_cast<int>(gValue));
    }
}
