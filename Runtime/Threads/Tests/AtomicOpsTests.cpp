#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/AtomicOps.h"
#include "Runtime/Threads/ExtendedAtomicOps.h"
#include "Runtime/Threads/Thread.h"

UNIT_TEST_SUITE(AtomicOps)
{
    TEST(AtomicExchange)
    {
        int i = 2;
        CHECK_EQUAL(2, AtomicExchange(&i, 3));
    }

    TEST(AtomicCompareExchange)
    {
        int i = 1;
        CHECK(AtomicCompareExchange(&i, 2, 1));
    }

    TEST(AtomicDecrement)
    {
        int i = 2;
        CHECK_EQUAL(1, AtomicDecrement(&i));
    }

    TEST(AtomicIncrement)
    {
        int i = 0;
        CHECK_EQUAL(1, AtomicIncrement(&i));
    }

    TEST(AtomicSub)
    {
        int i = 2;
        CHECK_EQUAL(1, AtomicSub(&i, 1));
    }

    TEST(AtomicAdd)
    {
        int i = 1;
        CHECK_EQUAL(2, AtomicAdd(&i, 1));
    }
}

UNIT_TEST_SUITE(ExtendedAtomicOpsSimple)
{
    template<typename T, typename Order>
    void atomic_fetch_add_sub_test(Order order)
    {
        T value;
        atomic_store_explicit(&value, 0, order);
        CHECK_EQUAL(0, atomic_fetch_add_explicit(&value, 2, order));
        CHECK_EQUAL(2, atomic_fetch_add_explicit(&value, 1, order));
        CHECK_EQUAL(3, atomic_load_explicit(&value, order));
        CHECK_EQUAL(3, atomic_fetch_sub_explicit(&value, 3, order));
        CHECK_EQUAL(0, atomic_load_explicit(&value, order));

        atomic_store_explicit(&value, 2, memory_order_seq_cst);
        CHECK_EQUAL(2, atomic_fetch_add_explicit(&value, 1, order));
        CHECK_EQUAL(3, atomic_fetch_sub_explicit(&value, 3, order));
        CHECK_EQUAL(0, atomic_load_explicit(&value, order));
    }

    template<typename T, typename Order>
    void atomic_exchange_test(Order order)
    {
        T value = 0;
        CHECK_EQUAL(0, atomic_exchange_explicit(&value, 2, order));
        CHECK_EQUAL(2, atomic_exchange_explicit(&value, 5, order));
        CHECK_EQUAL(5, atomic_exchange_explicit(&value, 1, order));
        CHECK_EQUAL(1, atomic_load_explicit(&value, order));
    }

    template<typename T, typename Order>
    void atomic_compare_exchange_strong_test(Order order)
    {
        T value = 1;
        T old_value = 1;
        CHECK(atomic_compare_exchange_strong_explicit(&value, &old_value, 2, order, order));
        CHECK_EQUAL(1, old_value);
        CHECK_EQUAL(2, value);
        CHECK(!atomic_compare_exchange_strong_explicit(&value, &old_value, 5, order, order));
        CHECK_EQUAL(2, value);
        CHECK_EQUAL(2, old_value);
    }

    template<typename T, typename Order>
    void atomic_compare_exchange_weak_test(Order order)
    {
        T value = 1;
        T old_value = 1;
        CHECK(atomic_compare_exchange_weak_explicit(&value, &old_value, 2, order, order));
        CHECK_EQUAL(1, old_value);
        CHECK_EQUAL(2, value);
        CHECK(!atomic_compare_exchange_weak_explicit(&value, &old_value, 5, order, order));
        CHECK_EQUAL(2, value);
        CHECK_EQUAL(2, old_value);
    }

    template<typename T, typename Order>
    void atomic_load_store_test(Order order)
    {
        T value = 0;
        CHECK_EQUAL(0, atomic_load_explicit(&value, order));
        atomic_store_explicit(&value, 2, memory_order_seq_cst);
        CHECK_EQUAL(2, atomic_load_explicit(&value, order));
    }

    // Every order for int, then for long long; acquire twice in a row.
#define RUN_FOR_ALL_ORDERS(test)                 \
    test<int>(memory_order_relaxed);             \
    test<int>(memory_order_acquire);             \
    test<int>(memory_order_acquire);             \
    test<int>(memory_order_release);             \
    test<int>(memory_order_acq_rel);             \
    test<int>(memory_order_seq_cst);             \
    test<long long>(memory_order_relaxed);       \
    test<long long>(memory_order_acquire);       \
    test<long long>(memory_order_acquire);       \
    test<long long>(memory_order_release);       \
    test<long long>(memory_order_acq_rel);       \
    test<long long>(memory_order_seq_cst)

    TEST(atomic_fetch_add_sub)
    {
        RUN_FOR_ALL_ORDERS(atomic_fetch_add_sub_test);
    }

    TEST(atomic_exchange)
    {
        RUN_FOR_ALL_ORDERS(atomic_exchange_test);
    }

    TEST(atomic_compare_exchange_strong)
    {
        RUN_FOR_ALL_ORDERS(atomic_compare_exchange_strong_test);
    }

    TEST(atomic_compare_exchange_weak)
    {
        RUN_FOR_ALL_ORDERS(atomic_compare_exchange_weak_test);
    }

    TEST(atomic_load_store)
    {
        RUN_FOR_ALL_ORDERS(atomic_load_store_test);
    }

#undef RUN_FOR_ALL_ORDERS

    TEST(atomic_retain)
    {
        int value = 0;
        atomic_retain(&value);
        atomic_retain(&value);
        CHECK(!atomic_release(&value));
        CHECK(atomic_release(&value));
    }
}

STRESS_TEST_SUITE(ExtendedAtomicOps)
{
    template<typename T, int Threads, int Iterations>
    struct ManyThreadsAtomicIncDec
    {
        static void* ThreadInc(void* userData)
        {
            T* counter = static_cast<T*>(userData);
            for (int i = 0; i < Iterations; ++i)
                atomic_fetch_add(counter, 1);
            return nullptr;
        }

        static void* ThreadDec(void* userData)
        {
            T* counter = static_cast<T*>(userData);
            for (int i = 0; i < Iterations; ++i)
                atomic_fetch_sub(counter, 1);
            return nullptr;
        }

        static void Run()
        {
            T counter = 10;
            Thread threads[Threads];
            CHECK_EQUAL(0, Threads % 2);
            for (int k = 0; k < Threads / 2; ++k)
            {
                threads[2 * k].Run(&ThreadInc, &counter, 0, -1);
                threads[2 * k + 1].Run(&ThreadDec, &counter, 0, -1);
            }
            for (int i = 0; i < Threads; ++i)
                threads[i].WaitForExit(true);
            CHECK_EQUAL(10, atomic_load(&counter));
        }
    };

    TEST(contended_atomic_fetch_add_sub)
    {
        ManyThreadsAtomicIncDec<long long, 20, 2500000>::Run();
        ManyThreadsAtomicIncDec<int, 20, 2500000>::Run();
    }

    // The counter moves from n to n + 1 only by the thread whose index is n
    // modulo Threads, so the threads advance it strictly in turn; a lost or
    // duplicated update leaves them spinning.
    template<typename T, int Threads, int Iterations, int Unused>
    struct ManyThreadsMonotonicCount
    {
        struct Record
        {
            T* volatile counter;
            int index;
        };

        static void* MonotonicCount(void* userData)
        {
            Record* record = static_cast<Record*>(userData);
            for (int k = 0; k < Iterations; ++k)
            {
                const T expectedValue = static_cast<T>(record->index) + static_cast<T>(k) * Threads;
                T expected = expectedValue;
                while (!atomic_compare_exchange_strong(record->counter, &expected, expectedValue + 1))
                    expected = expectedValue;
            }
            return nullptr;
        }

        static void Run()
        {
            T counter = 0;
            Record records[Threads];
            Thread threads[Threads];
            for (int i = 0; i < Threads; ++i)
            {
                records[i].counter = &counter;
                records[i].index = i;
                threads[i].Run(&MonotonicCount, &records[i], 0, -1);
            }
            for (int i = 0; i < Threads; ++i)
                threads[i].WaitForExit(true);
            CHECK_EQUAL(static_cast<T>(Threads) * Iterations, atomic_load(&counter));
        }
    };

    TEST(atomic_compare_exchange_FewThreadsContending)
    {
        ManyThreadsMonotonicCount<int, 2, 10000000, 0>::Run();
        ManyThreadsMonotonicCount<long long, 2, 10000000, 0>::Run();
    }

    TEST(atomic_compare_exchange_ManyThreadsContending)
    {
        ManyThreadsMonotonicCount<int, 10, 100, 0>::Run();
        ManyThreadsMonotonicCount<long long, 10, 100, 0>::Run();
    }
}

PERFORMANCE_TEST_SUITE(ExtendedAtomicOpsPerformance)
{
    // The runner times each test as a whole.
    const int kPasses = 10000000;
    int gGlobalInt[10];
    volatile int gGlobalIntVolatile[10];
    long long gGlobal[10];

    TEST(global_add_non_plusplus)
    {
        for (int& element : gGlobalInt)
            element = 0;
        CHECK_EQUAL(0, gGlobalInt[0]);
        CHECK_EQUAL(0, gGlobalInt[9]);
    }

    TEST(global_add_volatile_plusplus)
    {
        for (volatile int& element : gGlobalIntVolatile)
            element = 0;
        for (int pass = 0; pass < kPasses; ++pass)
        {
            for (volatile int& element : gGlobalIntVolatile)
            {
                element = element + 1;
                element = element - 1;
            }
        }
        CHECK_EQUAL(0, gGlobalIntVolatile[0]);
        CHECK_EQUAL(0, gGlobalIntVolatile[9]);
    }

    TEST(global_no_contention_AtomicAdd)
    {
        for (int& element : gGlobalInt)
            element = 0;
        for (int pass = 0; pass < kPasses; ++pass)
        {
            for (int& element : gGlobalInt)
            {
                AtomicAdd(&element, 1);
                AtomicSub(&element, 1);
            }
        }
        CHECK_EQUAL(0, gGlobalInt[0]);
        CHECK_EQUAL(0, gGlobalInt[9]);
    }

    TEST(global_no_contention_atomic_retain)
    {
        for (int& element : gGlobalInt)
            element = 0;
        for (int pass = 0; pass < kPasses; ++pass)
        {
            for (int& element : gGlobalInt)
            {
                atomic_retain(&element);
                atomic_release(&element);
            }
        }
        CHECK_EQUAL(0, gGlobalInt[0]);
        CHECK_EQUAL(0, gGlobalInt[9]);
    }

    TEST(global_no_contention_atomic_fetch_add)
    {
        for (long long& element : gGlobal)
            element = 0;
        for (int pass = 0; pass < kPasses; ++pass)
        {
            for (long long& element : gGlobal)
            {
                atomic_fetch_add(&element, 1);
                atomic_fetch_add(&element, -1);
            }
        }
        CHECK_EQUAL(0, gGlobal[0]);
        CHECK_EQUAL(0, gGlobal[9]);
    }
}
