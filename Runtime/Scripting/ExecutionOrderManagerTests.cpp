// Execution orders of objects: script components answer their script's
// order, native objects their type's default, identifiers of nothing 0 or
// the fallback type's default; on the real runtime with script assets.
#include "Runtime/Scripting/ExecutionOrderManager.h"

#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptServicesTestFixture.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"

using ScriptServicesTesting::ScriptServicesFixture;

namespace
{
    // The process's manager, made for the test when there is none yet.
    struct OrderFixture : ScriptServicesFixture
    {
        OrderFixture()
            : madeManager(GetExecutionOrderManagerPtr() == nullptr)
        {
            if (madeManager)
                ExecutionOrderManager::InitializeClass();
        }

        ~OrderFixture()
        {
            if (madeManager)
                ExecutionOrderManager::CleanupClass();
        }

        bool madeManager;
    };

    // Sets a type's default order for the scope and puts the old entry back.
    struct ScopedDefaultOrder
    {
        ScopedDefaultOrder(const Ozmar::Type* t, int order)
            : type(t)
            , queue(GetExecutionOrderManager().GetCustomAwakeFromLoadQueueFor(t))
            , previous(GetExecutionOrderManager().GetDefaultExecutionOrderFor(t))
        {
            GetExecutionOrderManager().SetDefaultExecutionOrderFor(type, queue, order);
        }
        ~ScopedDefaultOrder() { GetExecutionOrderManager().SetDefaultExecutionOrderFor(type, queue, previous); }

        const Ozmar::Type* type;
        int queue;
        int previous;
    };
}

INTEGRATION_TEST_SUITE(ExecutionOrderManager)
{
    TEST_FIXTURE(OrderFixture, ScriptOrder_NativeDefault_AndNothing_OneTable)
    {
        CHECK(classes.loaded && image != nullptr);
        MonoScript* script = CreateMonoScriptFromScriptingType(Class("Ordered"));
        CHECK(script != nullptr);
        if (script == nullptr)
            return;
        script->SetExecutionOrder(-50);
        GameObject* gameObject = NewGameObject("Ordered");
        MonoBehaviour* behaviour = AddScript(*gameObject, "Ordered");
        MonoBehaviour* noScript = static_cast<MonoBehaviour*>(BaseObjectInternal::NewObject<MonoBehaviour>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(noScript);
        madeIDs.push_back(noScript->GetInstanceID());
        ScopedDefaultOrder transformOrder(TypeOf<Transform>(), 7);
        ScopedDefaultOrder behaviourOrder(TypeOf<MonoBehaviour>(), 3);

        struct Case
        {
            const char* what;
            int instanceID;
            int expected;
            int expectedWithGameObjectFallback;
        };
        const Case cases[] = {
            { "a script component whose asset orders it -50", behaviour->GetInstanceID(), -50, -50 },
            { "a native object of a type ordered 7", gameObject->QueryComponent<Transform>()->GetInstanceID(), 7, 0 },
            { "a native object of a type left at 0", gameObject->GetInstanceID(), 0, 0 },
            { "a script host without a script: its managed reference's 0", noScript->GetInstanceID(), 0, 0 },
            { "identifier 0", 0, 0, 0 },
            { "an identifier of nothing", 123456789, 0, 0 },
        };
        const ExecutionOrderManager& orders = GetExecutionOrderManager();
        for (const Case& testCase : cases)
        {
            CHECK_EQUAL(testCase.expected, orders.GetScriptExecutionOrder(testCase.instanceID));
            CHECK_EQUAL(testCase.expectedWithGameObjectFallback, orders.GetScriptExecutionOrder(testCase.instanceID, TypeOf<GameObject>()));
        }
        CHECK_EQUAL(7, orders.GetScriptExecutionOrder(0, TypeOf<Transform>()));
        CHECK(orders.SortBehaviourByExecutionOrder(behaviour->GetInstanceID(), gameObject->GetInstanceID()));
        CHECK(!orders.SortBehaviourByExecutionOrder(gameObject->GetInstanceID(), behaviour->GetInstanceID()));
        DestroyObjectHighLevel(gameObject);
        DestroySingleObject(script);
    }

    TEST(SetDefaultExecutionOrderFor_ATypeWithoutIndex_IsIgnored_AndEveryTypeStartsWithNoQueueAndOrderZero)
    {
        ExecutionOrderManager manager(kMemTest);
        CHECK_EQUAL(ExecutionOrderManager::kNoCustomAwakeQueue, manager.GetCustomAwakeFromLoadQueueFor(TypeOf<Transform>()));
        CHECK_EQUAL(0, manager.GetDefaultExecutionOrderFor(TypeOf<Transform>()));
        manager.SetDefaultExecutionOrderFor(nullptr, 3, 4);
        manager.SetDefaultExecutionOrderFor(TypeOf<Transform>(), 20, -100);
        CHECK_EQUAL(20, manager.GetCustomAwakeFromLoadQueueFor(TypeOf<Transform>()));
        CHECK_EQUAL(-100, manager.GetDefaultExecutionOrderFor(TypeOf<Transform>()));
        CHECK_EQUAL(0, manager.GetDefaultExecutionOrderFor(nullptr));
    }

    TEST(ATypeRegisteredAfterTheTableWasBuilt_GrowsIt_TheEntriesGrowthAddsHoldQueueZeroAndOrderZero)
    {
        ExecutionOrderManager manager(kMemTest);
        const uint32_t built = Ozmar::Type::GetRuntimeTypes().count;
        CHECK(built + 3 <= kMaxRuntimeTypeCount);
        if (built + 3 > kMaxRuntimeTypeCount)
            return;
        // Records of types whose indices lie beyond the table.
        Ozmar::Type late[3];
        for (uint32_t i = 0; i < 3; ++i)
            late[i].derivedFromInfo.typeIndex = built + i;
        CHECK_EQUAL(ExecutionOrderManager::kNoCustomAwakeQueue, manager.GetCustomAwakeFromLoadQueueFor(&late[2]));
        manager.SetDefaultExecutionOrderFor(&late[2], 20, -100);

        struct Case
        {
            const Ozmar::Type* type;
            int queue;
            int order;
        };
        const Case cases[] = {
            { TypeOf<Transform>(), ExecutionOrderManager::kNoCustomAwakeQueue, 0 }, // made with the table
            { &late[0], 0, 0 }, // added by the growth
            { &late[1], 0, 0 },
            { &late[2], 20, -100 }, // set
        };
        for (const Case& testCase : cases)
        {
            CHECK_EQUAL(testCase.queue, manager.GetCustomAwakeFromLoadQueueFor(testCase.type));
            CHECK_EQUAL(testCase.order, manager.GetDefaultExecutionOrderFor(testCase.type));
        }
    }
}
