#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/RuntimeInitializeAndCleanupTestFixture.h"
#include "Runtime/Utilities/RuntimeStatic.h"

#include <string.h>
#include <thread>
#include <vector>

struct RuntimeStaticTestAccess
{
    static const char* AreaName(const RuntimeStaticBase& s) { return s.m_AreaName; }
    static const char* ObjectName(const RuntimeStaticBase& s) { return s.m_ObjectName; }
    static const MemLabelId& Label(const RuntimeStaticBase& s) { return s.m_MemLabel; }
    static void* Instance(const RuntimeStaticBase& s) { return s.m_Instance.load(); }
};

UNIT_TEST_SUITE(RuntimeStatic)
{
    typedef RuntimeStaticTestAccess Access;

    struct Counted
    {
        Counted()
            : label(kMemDefault)
            , value(7)
        {
            ++constructed;
        }
        explicit Counted(const MemLabelId& l)
            : label(l)
            , value(8)
        {
            ++constructed;
        }
        ~Counted() { ++destroyed; }

        MemLabelId label;
        int value;

        static int constructed;
        static int destroyed;
    };
    int Counted::constructed = 0;
    int Counted::destroyed = 0;

    // The passes run over this test's statics only.
    struct Fixture : IsolatedRuntimeInitializeAndCleanupList
    {
        Fixture()
        {
            Counted::constructed = 0;
            Counted::destroyed = 0;
        }
    };

    TEST_FIXTURE(Fixture, SetUpPass_ConstructsTheObject_AndTearDownPassDestroysIt)
    {
        RuntimeStatic<Counted> holder(kMemTest, "Area", "Object");
        CHECK_NULL(Access::Instance(holder));

        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        CHECK_NOT_NULL(Access::Instance(holder));
        CHECK_EQUAL(1, Counted::constructed);
        CHECK_EQUAL(7, holder->value);

        RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
        CHECK_NULL(Access::Instance(holder));
        CHECK_EQUAL(1, Counted::destroyed);
    }

    TEST_FIXTURE(Fixture, AccessBeforeSetUp_ConstructsAtOnce_AndThePassDoesNothing)
    {
        RuntimeStatic<Counted> holder(kMemTest);
        (*holder).value = 42;
        CHECK_EQUAL(1, Counted::constructed);

        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        CHECK_EQUAL(1, Counted::constructed);
        CHECK_EQUAL(42, holder->value);

        RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
        CHECK_EQUAL(1, Counted::destroyed);
    }

    TEST_FIXTURE(Fixture, LazyStatic_IsNotBuiltBySetUp_OnlyOnFirstAccess)
    {
        RuntimeStatic<Counted> holder(kMemTest, nullptr, nullptr, -2000, false);
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        CHECK_EQUAL(0, Counted::constructed);

        CHECK_EQUAL(7, holder->value);
        CHECK_EQUAL(1, Counted::constructed);

        RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
        CHECK_EQUAL(1, Counted::destroyed);
    }

    TEST_FIXTURE(Fixture, AccessAfterDestroy_ConstructsAFreshObject)
    {
        RuntimeStatic<Counted> holder(kMemTest);
        holder->value = 1;
        RuntimeStatic<Counted>::StaticDestroy(&holder);
        CHECK_EQUAL(1, Counted::destroyed);

        CHECK_EQUAL(7, holder->value);
        CHECK_EQUAL(2, Counted::constructed);
        RuntimeStatic<Counted>::StaticDestroy(&holder);
        // Destroying what is already gone does nothing.
        RuntimeStatic<Counted>::StaticDestroy(&holder);
        CHECK_EQUAL(2, Counted::destroyed);
    }

    TEST_FIXTURE(Fixture, ConstructWithLabel_PassesTheStaticsLabel)
    {
        RuntimeStatic<Counted, true> holder(kMemTest, "Area", "Object");
        CHECK_EQUAL(8, holder->value);
        CHECK_EQUAL(kMemTest.identifier, holder->label.identifier);
        RuntimeStatic<Counted, true>::StaticDestroy(&holder);
    }

    TEST_FIXTURE(Fixture, Object_IsAllocatedUnderTheLabel_AndFreedOnDestroy)
    {
        MemoryManager& manager = GetMemoryManager();
        const size_t before = manager.GetAllocatedMemory(kMemTest);
        RuntimeStatic<Counted> holder(kMemTest);
        holder->value = 3;
        CHECK(manager.GetAllocatedMemory(kMemTest) >= before + sizeof(Counted));
        RuntimeStatic<Counted>::StaticDestroy(&holder);
        CHECK_EQUAL(before, manager.GetAllocatedMemory(kMemTest));
    }

    TEST_FIXTURE(Fixture, Names_AreCutTo31Characters_AndNullIsEmpty)
    {
        struct Case
        {
            const char* area;
            const char* object;
            const char* expectedArea;
            const char* expectedObject;
        };
        const Case cases[] = {
            { "Area", "Object", "Area", "Object" },
            { nullptr, nullptr, "", "" },
            { "0123456789012345678901234567890", "", "0123456789012345678901234567890", "" },
            { "0123456789012345678901234567890123", "abcdefghijklmnopqrstuvwxyzABCDEFGH", "0123456789012345678901234567890",
                "abcdefghijklmnopqrstuvwxyzABCDE" },
        };
        for (const Case& c : cases)
        {
            RuntimeStatic<Counted> holder(kMemTest, c.area, c.object);
            CHECK_EQUAL(c.expectedArea, Access::AreaName(holder));
            CHECK_EQUAL(c.expectedObject, Access::ObjectName(holder));
        }
    }

    TEST_FIXTURE(Fixture, EmptyAreaName_GivesTheObjectNoAllocationRoot)
    {
        RuntimeStatic<Counted> holder(kMemTest, "", "Object");
        holder->value = 1;
        CHECK(!Access::Label(holder).HasRootReference());
        CHECK_EQUAL(kMemTest.identifier, Access::Label(holder).identifier);
        RuntimeStatic<Counted>::StaticDestroy(&holder);
        CHECK(!Access::Label(holder).HasRootReference());
    }

    TEST_FIXTURE(Fixture, RacingFirstAccesses_ConstructOneObject)
    {
        RuntimeStatic<Counted> holder(kMemTest);
        std::vector<std::thread> threads;
        std::vector<Counted*> seen(8, nullptr);
        for (size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&holder, &seen, i]() { seen[i] = &*holder; });
        for (std::thread& thread : threads)
            thread.join();

        CHECK_EQUAL(1, Counted::constructed);
        for (Counted* object : seen)
            CHECK(object == seen[0]);
        RuntimeStatic<Counted>::StaticDestroy(&holder);
    }
}
