#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Transform/Transform.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace DelayedCallTesting
{
    // Clocks and frame count the test sets by hand.
    struct FakeTime
    {
        static inline double fixedTime = 0.0;
        static inline double frameTime = 0.0;
        static inline double activeTime = 0.0;
        static inline int32_t frameCount = 0;

        static double Fixed() { return fixedTime; }
        static double Frame() { return frameTime; }
        static double Active() { return activeTime; }
        static int32_t FrameCount() { return frameCount; }

        // Every clock at the same time.
        static void SetAll(double time)
        {
            fixedTime = time;
            frameTime = time;
            activeTime = time;
        }
    };

    const DelayedCallTimeSource kFakeSource = { &FakeTime::Fixed, &FakeTime::Frame, &FakeTime::Active, &FakeTime::FrameCount };

    std::vector<std::string> gLog;
    int gCleanups = 0;

    // The user data is the label the call logs.
    CallObjectState LogCall(Object*, void* userData)
    {
        gLog.push_back(static_cast<const char*>(userData));
        return kCallObjectStateContinue;
    }

    CallObjectState LogCallFinished(Object*, void* userData)
    {
        gLog.push_back(static_cast<const char*>(userData));
        return kCallObjectStateFinished;
    }

    CallObjectState CountCleanup(void*)
    {
        ++gCleanups;
        return kCallObjectStateFinished;
    }

    struct DelayedCallFixture : TestFixtureBase
    {
        DelayedCallFixture()
        {
            gLog.clear();
            gCleanups = 0;
            FakeTime::SetAll(10.0);
            FakeTime::frameCount = 5;
            SetDelayedCallTimeSource(&kFakeSource);
            manager = NewTestObject<DelayedCallManager>(false);
            SetManagerPtrInContext(ManagerContext::kDelayedCallManager, manager);
            target = NewTestObject<GameObject>();
        }

        ~DelayedCallFixture()
        {
            DestroySingleObject(manager);
            SetDelayedCallTimeSource(nullptr);
            // Engine memory is counted per test: the log gives its storage back.
            std::vector<std::string>().swap(gLog);
        }

        void Schedule(const char* label, float delay, DelayedCallManager::DelayedCallMode mode = DelayedCallManager::kRunDynamicFrameRate,
            DelayedCallManager::CallFunction call = &LogCall, DelayedCallManager::CleanupFunction cleanup = nullptr, float repeatRate = 0.0f)
        {
            manager->CallDelayed(call, PPtr<Object>(target), delay, const_cast<char*>(label), repeatRate, cleanup, mode);
        }

        DelayedCallManager* manager;
        GameObject* target;
    };

    // Schedules "inner", already due, from inside the pass.
    CallObjectState ScheduleInner(Object* object, void*)
    {
        gLog.push_back("outer");
        GetDelayedCallManager().CallDelayed(&LogCall, PPtr<Object>(object), -1.0f, const_cast<char*>("inner"), 0.0f, nullptr,
            DelayedCallManager::kRunDynamicFrameRate);
        return kCallObjectStateContinue;
    }

    // Cancels the calls of "second" on its object: the entry the pass visits next.
    bool IsSecond(void* userData, void*)
    {
        return std::string(static_cast<const char*>(userData)) == "second";
    }

    CallObjectState CancelSecond(Object* object, void* userData)
    {
        gLog.push_back(static_cast<const char*>(userData));
        GetDelayedCallManager().CancelCallDelayed(PPtr<Object>(object), &LogCall, &IsSecond, nullptr);
        return kCallObjectStateContinue;
    }
}

using namespace DelayedCallTesting;

UNIT_TEST_SUITE(DelayedCalls)
{
    TEST(DelayedCallManagerClass_IsRegisteredAndNamedBySlot8)
    {
        const Ozmar::Type* type = Ozmar::Type::FindTypeByName("DelayedCallManager");
        CHECK(type == TypeOf<DelayedCallManager>());
        CHECK(type->IsDerivedFrom(TypeOf<GlobalGameManager>()));
        CHECK_EQUAL(std::string("DelayedCallManager"), std::string(kManagerContextClassNames[ManagerContext::kDelayedCallManager]));
    }

    TEST_FIXTURE(DelayedCallFixture, EqualDueTimes_RunInScheduleOrder_AfterEarlierTimes)
    {
        Schedule("a", 1.0f);
        Schedule("b", 1.0f);
        Schedule("early", 0.5f);
        Schedule("c", 1.0f);
        FakeTime::SetAll(11.0);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        const std::vector<std::string> expected = { "early", "a", "b", "c" };
        CHECK(gLog == expected);
        CHECK_EQUAL(0u, manager->GetCallCount());
    }

    TEST_FIXTURE(DelayedCallFixture, CallNotYetDue_OrOfAnotherMode_Waits)
    {
        Schedule("later", 2.0f);
        Schedule("fixed", 0.0f, DelayedCallManager::kRunFixedFrameRate);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK(gLog.empty());
        manager->Update(DelayedCallManager::kRunFixedFrameRate);
        CHECK(gLog == std::vector<std::string>{ "fixed" });
        FakeTime::SetAll(12.0);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK(gLog == (std::vector<std::string>{ "fixed", "later" }));
    }

    TEST_FIXTURE(DelayedCallFixture, BothClockBits_CountFromTheEarlierClock)
    {
        FakeTime::fixedTime = 3.0;
        FakeTime::frameTime = 5.0;
        FakeTime::activeTime = 4.0;
        Schedule("both", 1.0f, DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate);
        Schedule("frame", 1.0f);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK(gLog == std::vector<std::string>{ "both" });
    }

    TEST_FIXTURE(DelayedCallFixture, CallScheduledInsideAPass_WaitsForTheNextMatchingPass)
    {
        Schedule("outer", 0.0f, DelayedCallManager::kRunDynamicFrameRate, &ScheduleInner);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK(gLog == std::vector<std::string>{ "outer" });
        manager->Update(DelayedCallManager::kRunFixedFrameRate);
        CHECK_EQUAL(1u, gLog.size());
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK(gLog == (std::vector<std::string>{ "outer", "inner" }));
    }

    TEST_FIXTURE(DelayedCallFixture, WaitForNextFrame_WithDelayZero_RunsInTheNextFrame)
    {
        Schedule("next", 0.0f, DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK(gLog.empty());
        FakeTime::frameCount = 6;
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK(gLog == std::vector<std::string>{ "next" });
    }

    TEST_FIXTURE(DelayedCallFixture, OneTimeCall_CleanUpRunsOnceWhenFinished_NoneOtherwise)
    {
        struct Case
        {
            DelayedCallManager::CallFunction call;
            int cleanups;
        };
        const Case cases[] = { { &LogCallFinished, 1 }, { &LogCall, 0 } };
        for (const Case& c : cases)
        {
            gCleanups = 0;
            Schedule("once", 0.0f, DelayedCallManager::kRunDynamicFrameRate, c.call, &CountCleanup);
            manager->Update(DelayedCallManager::kRunDynamicFrameRate);
            manager->Update(DelayedCallManager::kRunDynamicFrameRate);
            CHECK_EQUAL(c.cleanups, gCleanups);
            CHECK_EQUAL(0u, manager->GetCallCount());
        }
        CHECK_EQUAL(2u, gLog.size());
    }

    TEST_FIXTURE(DelayedCallFixture, RepeatingCall_RunsOncePerPass_AndKeepsItsUserData)
    {
        Schedule("repeat", 0.0f, DelayedCallManager::kRunDynamicFrameRate, &LogCallFinished, &CountCleanup, 1.0f);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK_EQUAL(1u, gLog.size());
        FakeTime::SetAll(11.0);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK_EQUAL(2u, gLog.size());
        CHECK_EQUAL(0, gCleanups);
        CHECK_EQUAL(1u, manager->GetCallCount());
    }

    TEST_FIXTURE(DelayedCallFixture, CallOfADeadObject_IsRemovedUnrunWithItsCleanUp_WhenAPassReachesIt)
    {
        GameObject* doomed = NewTestObject<GameObject>(false);
        manager->CallDelayed(&LogCall, PPtr<Object>(doomed), 0.0f, const_cast<char*>("dead"), 0.0f, &CountCleanup,
            DelayedCallManager::kRunDynamicFrameRate);
        DestroySingleObject(doomed);
        CHECK_EQUAL(1u, manager->GetCallCount());
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK(gLog.empty());
        CHECK_EQUAL(1, gCleanups);
        CHECK_EQUAL(0u, manager->GetCallCount());
    }

    TEST_FIXTURE(DelayedCallFixture, DestroyObjectDelayedOfNull_IsRemovedUnrunWhenDue)
    {
        DestroyObjectDelayed(nullptr, 1.0f);
        CHECK_EQUAL(1u, manager->GetCallCount());
        CHECK(manager->HasDelayedCall(PPtr<Object>(0), &DelayedDestroyCallback, nullptr, nullptr));
        FakeTime::SetAll(10.5);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK_EQUAL(1u, manager->GetCallCount());
        FakeTime::SetAll(11.0);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK_EQUAL(0u, manager->GetCallCount());
    }

    TEST_FIXTURE(DelayedCallFixture, DestroyObjectDelayed_DestroysInTheFirstFixedOrFramePassWhenDue)
    {
        GameObject* doomed = NewTestObject<GameObject>(false);
        const int instanceID = doomed->GetInstanceID();
        DestroyObjectDelayed(doomed, 1.0f);
        manager->Update(DelayedCallManager::kRunFixedFrameRate);
        CHECK(Object::LookUpInstanceID(instanceID) != nullptr);
        FakeTime::SetAll(11.0);
        manager->Update(DelayedCallManager::kRunStartupFrame);
        CHECK(Object::LookUpInstanceID(instanceID) != nullptr);
        manager->Update(DelayedCallManager::kRunFixedFrameRate);
        CHECK(Object::LookUpInstanceID(instanceID) == nullptr);
        CHECK_EQUAL(0u, manager->GetCallCount());
    }

    TEST_FIXTURE(DelayedCallFixture, DestroyObjectDelayed_TakesTheGameObjectsHierarchyAlong)
    {
        GameObject* parent = CreateGameObject("parent", "Transform", NULL);
        GameObject* child = CreateGameObject("child", "Transform", NULL);
        child->QueryComponent<Transform>()->SetParent(parent->QueryComponent<Transform>());
        const int childID = child->GetInstanceID();
        DestroyObjectDelayed(parent, 0.0f);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK(Object::LookUpInstanceID(childID) == nullptr);
        CHECK_EQUAL(0u, manager->GetCallCount());
    }

    TEST_FIXTURE(DelayedCallFixture, CancellingTheEntryThePassVisitsNext_DoesNotDisturbThePass)
    {
        Schedule("first", 0.0f, DelayedCallManager::kRunDynamicFrameRate, &CancelSecond);
        Schedule("second", 0.0f);
        Schedule("third", 0.0f);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK(gLog == (std::vector<std::string>{ "first", "third" }));
        CHECK_EQUAL(0u, manager->GetCallCount());
    }

    TEST_FIXTURE(DelayedCallFixture, Cancel_RemovesTheMatchingCallsOfTheObjectWithTheirCleanUps)
    {
        Schedule("a", 5.0f, DelayedCallManager::kRunDynamicFrameRate, &LogCall, &CountCleanup);
        Schedule("b", 5.0f, DelayedCallManager::kRunDynamicFrameRate, &LogCallFinished, &CountCleanup);
        Schedule("c", 5.0f, DelayedCallManager::kRunDynamicFrameRate, &CancelSecond, &CountCleanup);
        CHECK(manager->HasDelayedCall(PPtr<Object>(target), &LogCall, nullptr, nullptr));
        manager->CancelCallDelayed(PPtr<Object>(target), &LogCall, nullptr, nullptr);
        CHECK(!manager->HasDelayedCall(PPtr<Object>(target), &LogCall, nullptr, nullptr));
        CHECK_EQUAL(1, gCleanups);
        manager->CancelCallDelayed2(PPtr<Object>(target), &LogCallFinished, &CancelSecond);
        CHECK_EQUAL(3, gCleanups);
        CHECK_EQUAL(0u, manager->GetCallCount());
        CHECK(gLog.empty());
    }

    TEST_FIXTURE(DelayedCallFixture, ClearAll_StillDestroysPendingDelayedDestructions_AndDropsOtherCallsWithTheirCleanUps)
    {
        GameObject* doomed = NewTestObject<GameObject>(false);
        const int instanceID = doomed->GetInstanceID();
        DestroyObjectDelayed(doomed, 100.0f);
        Schedule("dropped", 100.0f, DelayedCallManager::kRunDynamicFrameRate, &LogCallFinished, &CountCleanup);
        manager->ClearAll();
        CHECK(Object::LookUpInstanceID(instanceID) == nullptr);
        CHECK(gLog.empty());
        CHECK_EQUAL(1, gCleanups);
        CHECK_EQUAL(0u, manager->GetCallCount());
    }

    TEST_FIXTURE(DelayedCallFixture, NaNDueTime_OrdersAfterEveryFiniteTime_NeverRuns_AndIsClearedByClearAll)
    {
        Schedule("nan", std::numeric_limits<float>::quiet_NaN(), DelayedCallManager::kRunDynamicFrameRate, &LogCall, &CountCleanup);
        Schedule("finite", 5.0f);
        FakeTime::SetAll(1e300);
        manager->Update(DelayedCallManager::kRunDynamicFrameRate);
        CHECK(gLog == std::vector<std::string>{ "finite" });
        CHECK_EQUAL(1u, manager->GetCallCount());
        manager->ClearAll();
        CHECK(gLog == std::vector<std::string>{ "finite" });
        CHECK_EQUAL(1, gCleanups);
        CHECK_EQUAL(0u, manager->GetCallCount());
    }

    TEST_FIXTURE(DelayedCallFixture, PlayerLoopSlots_RunTheirPasses)
    {
        Schedule("frame", 0.0f);
        Schedule("startup", 0.0f, DelayedCallManager::kRunStartupFrame);
        Schedule("endOfFrame", 0.0f, DelayedCallManager::kEndOfFrame);
        gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdateScriptRunDelayedStartupFrame]();
        gPlayerLoopCallbacks.systems[kPlayerLoopUpdateScriptRunDelayedDynamicFrameRate]();
        gPlayerLoopCallbacks.systems[kPlayerLoopPostLateUpdatePlayerSendFrameComplete]();
        CHECK(gLog == (std::vector<std::string>{ "startup", "frame", "endOfFrame" }));
        CHECK(gPlayerLoopCallbacks.systems[kPlayerLoopPostLateUpdateScriptRunDelayedDynamicFrameRate] != nullptr);
        CHECK(gPlayerLoopCallbacks.systems[kPlayerLoopFixedUpdateScriptRunDelayedFixedFrameRate] != nullptr);
    }
}
