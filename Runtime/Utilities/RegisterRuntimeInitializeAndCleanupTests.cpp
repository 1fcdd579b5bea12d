#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/RuntimeInitializeAndCleanupTestFixture.h"

#include <new>
#include <string>

UNIT_TEST_SUITE(RegisterRuntimeInitializeAndCleanup)
{
    typedef RuntimeInitializeAndCleanupTestAccess Access;

    struct IsolatedListFixture : IsolatedRuntimeInitializeAndCleanupList
    {
        std::string trace;
    };

    // The user data of a traced record: appends "+name" at set-up and
    // "-name" at tear-down.
    struct Traced
    {
        std::string* trace;
        const char* name;
    };

    void TraceInit(void* userData)
    {
        Traced* traced = static_cast<Traced*>(userData);
        *traced->trace += "+";
        *traced->trace += traced->name;
    }

    void TraceCleanup(void* userData)
    {
        Traced* traced = static_cast<Traced*>(userData);
        *traced->trace += "-";
        *traced->trace += traced->name;
    }

    TEST_FIXTURE(IsolatedListFixture, Passes_RunByOrderThenAddress_AndTearDownInReverse)
    {
        Traced a = { &trace, "a" }, b = { &trace, "b" }, c = { &trace, "c" }, d = { &trace, "d" }, e = { &trace, "e" };
        // Records of one array lie at ascending addresses; registration
        // order is deliberately unrelated to the expected order.
        RegisterRuntimeInitializeAndCleanup records[5] = {
            { &TraceInit, &TraceCleanup, 0, &c },
            { &TraceInit, &TraceCleanup, 1, &e },
            { &TraceInit, &TraceCleanup, -1000000, &a },
            { &TraceInit, &TraceCleanup, 0, &d },
            { &TraceInit, &TraceCleanup, -1, &b },
        };

        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        CHECK_EQUAL("+a+b+c+d+e", trace);

        trace.clear();
        RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
        CHECK_EQUAL("-e-d-c-b-a", trace);
        (void)records;
    }

    TEST_FIXTURE(IsolatedListFixture, Sort_OrdersByOrderNumberThenRecordAddress)
    {
        RegisterRuntimeInitializeAndCleanup records[3] = { { nullptr, nullptr, 5 }, { nullptr, nullptr, 5 }, { nullptr, nullptr, -5 } };
        CHECK(RegisterRuntimeInitializeAndCleanup::Sort(&records[0], &records[1]));
        CHECK(!RegisterRuntimeInitializeAndCleanup::Sort(&records[1], &records[0]));
        CHECK(RegisterRuntimeInitializeAndCleanup::Sort(&records[2], &records[0]));
        CHECK(!RegisterRuntimeInitializeAndCleanup::Sort(&records[0], &records[0]));
    }

    TEST_FIXTURE(IsolatedListFixture, SecondSetUpPass_RunsOnlyRecordsRegisteredSinceTheFirst)
    {
        Traced a = { &trace, "a" }, b = { &trace, "b" };
        RegisterRuntimeInitializeAndCleanup first(&TraceInit, &TraceCleanup, 0, &a);
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        CHECK_EQUAL("+a", trace);

        // A module load registers more and runs the pass again.
        RegisterRuntimeInitializeAndCleanup second(&TraceInit, &TraceCleanup, -10, &b);
        trace.clear();
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        CHECK_EQUAL("+b", trace);

        trace.clear();
        RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
        CHECK_EQUAL("-a-b", trace);
    }

    TEST_FIXTURE(IsolatedListFixture, RecordWithoutInit_StillGetsItsCleanup_AndOneWithoutCleanupIsOnlyMarked)
    {
        Traced a = { &trace, "a" }, b = { &trace, "b" };
        RegisterRuntimeInitializeAndCleanup noInit(nullptr, &TraceCleanup, 0, &a);
        RegisterRuntimeInitializeAndCleanup noCleanup(&TraceInit, nullptr, 0, &b);

        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        CHECK_EQUAL("+b", trace);
        CHECK(Access::IsInitialized(noInit));
        CHECK(Access::IsInitialized(noCleanup));

        trace.clear();
        RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
        CHECK_EQUAL("-a", trace);
        CHECK(!Access::IsInitialized(noInit));
        CHECK(!Access::IsInitialized(noCleanup));
    }

    TEST_FIXTURE(IsolatedListFixture, TearDownWithoutSetUp_RunsNoCleanup)
    {
        Traced a = { &trace, "a" };
        RegisterRuntimeInitializeAndCleanup record(&TraceInit, &TraceCleanup, 0, &a);
        RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
        CHECK_EQUAL("", trace);
    }

    TEST_FIXTURE(IsolatedListFixture, SetUpAfterTearDown_InitialisesAgain)
    {
        Traced a = { &trace, "a" };
        RegisterRuntimeInitializeAndCleanup record(&TraceInit, &TraceCleanup, 0, &a);
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
        CHECK_EQUAL("+a-a+a-a", trace);
    }

    struct RegistersDuringPass
    {
        std::string* trace;
        Traced late;
        RegisterRuntimeInitializeAndCleanup* record;
        alignas(RegisterRuntimeInitializeAndCleanup) unsigned char storage[sizeof(RegisterRuntimeInitializeAndCleanup)];
    };

    void InitRegistersAnother(void* userData)
    {
        RegistersDuringPass* self = static_cast<RegistersDuringPass*>(userData);
        *self->trace += "+early";
        self->record = new (self->storage) RegisterRuntimeInitializeAndCleanup(&TraceInit, &TraceCleanup, -100, &self->late);
    }

    TEST_FIXTURE(IsolatedListFixture, RecordRegisteredDuringAPass_IsNotSeenByThatPass)
    {
        RegistersDuringPass registers = { &trace, { &trace, "late" }, nullptr, {} };
        RegisterRuntimeInitializeAndCleanup early(&InitRegistersAnother, nullptr, 0, &registers);

        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        CHECK_EQUAL("+early", trace);
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        CHECK_EQUAL("+early+late", trace);

        RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
        if (registers.record != nullptr)
            registers.record->~RegisterRuntimeInitializeAndCleanup();
        CHECK_EQUAL("+early+late-late", trace);
    }

    TEST_FIXTURE(IsolatedListFixture, Unregister_LinksNeighbours_AndMovesTheHead)
    {
        RegisterRuntimeInitializeAndCleanup first(nullptr, nullptr);
        RegisterRuntimeInitializeAndCleanup middle(nullptr, nullptr);
        RegisterRuntimeInitializeAndCleanup last(nullptr, nullptr);
        CHECK(Access::Head() == &last);

        middle.Unregister();
        CHECK(Access::Older(last) == &first);
        CHECK(Access::Newer(first) == &last);

        last.Unregister();
        CHECK(Access::Head() == &first);
        CHECK(Access::Newer(first) == nullptr);

        first.Unregister();
        CHECK(Access::Head() == nullptr);
    }

    TEST_FIXTURE(IsolatedListFixture, UnregisterTwice_LeavesTheOtherRecordsRegistered)
    {
        RegisterRuntimeInitializeAndCleanup kept(nullptr, nullptr);
        RegisterRuntimeInitializeAndCleanup removed(nullptr, nullptr);
        removed.Unregister();
        removed.Unregister();
        CHECK(Access::Head() == &kept);
    }

    TEST_FIXTURE(IsolatedListFixture, RegisterAgain_MovesTheRecordToTheHeadWithoutACycle)
    {
        Traced a = { &trace, "a" }, b = { &trace, "b" };
        RegisterRuntimeInitializeAndCleanup older(&TraceInit, nullptr, 1, &a);
        RegisterRuntimeInitializeAndCleanup newer(&TraceInit, nullptr, 2, &b);
        older.Register(&TraceInit, nullptr, 3, &a);
        CHECK(Access::Head() == &older);
        CHECK(Access::Older(older) == &newer);
        CHECK(Access::Older(newer) == nullptr);

        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        CHECK_EQUAL("+b+a", trace);
    }

    TEST_FIXTURE(IsolatedListFixture, DestroyedRecord_LeavesTheListWithoutRunningAnything)
    {
        Traced a = { &trace, "a" };
        {
            RegisterRuntimeInitializeAndCleanup record(&TraceInit, &TraceCleanup, 0, &a);
            RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        }
        CHECK(Access::Head() == nullptr);
        RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
        CHECK_EQUAL("+a", trace);
    }

    TEST_FIXTURE(IsolatedListFixture, PassesOverAnEmptyList_DoNothing)
    {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
        CHECK(Access::Head() == nullptr);
    }
}
