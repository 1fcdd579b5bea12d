// Script messages by name on the real runtime: inactive and disabled
// receivers, component order, broadcasts and upward sends over a small
// hierarchy, receivers that destroy what is being walked, the warning under
// the send-message restriction and the string twins.
#include "Runtime/Scripting/ScriptingMessages.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Mono/ScriptServicesTestFixture.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"

using ScriptServicesTesting::ScriptServicesFixture;

namespace ScriptingMessagesTestTypes
{
    // A native type derived from the script component type.
    class DerivedScriptComponent : public MonoBehaviour
    {
        DECLARE_OBJECT_CLASS(DerivedScriptComponent, MonoBehaviour)
    public:
        DerivedScriptComponent(MemLabelId label, ObjectCreationMode mode) : MonoBehaviour(label, mode) {}
    };
}

OZMAR_CLASS_TRAITS(ScriptingMessagesTestTypes::DerivedScriptComponent, "ScriptingMessagesTestTypes", "DerivedScriptComponent", 990871, kTypeFlagNone)

namespace
{
    using ScriptingMessagesTestTypes::DerivedScriptComponent;

    void RegisterScriptingMessagesTestTypes()
    {
        RegisterOzmarClass<DerivedScriptComponent>("Core");
    }

    StaticClassRegistration gScriptingMessagesTestTypes(&RegisterScriptingMessagesTestTypes);

    const char kRestrictedWarning[] = "SendMessage cannot be called during Awake, CheckConsistency, or OnValidate.";

    // A with children B and C, B with child D; each has its letter's script.
    struct HierarchyFixture : ScriptServicesFixture
    {
        HierarchyFixture()
        {
            a = NewGameObject("A");
            b = NewGameObject("B", a);
            c = NewGameObject("C", a);
            d = NewGameObject("D", b);
            AddScript(*a, "PingA");
            AddScript(*b, "PingB");
            AddScript(*c, "PingC");
            AddScript(*d, "PingD");
            Take();
        }

        GameObject* a;
        GameObject* b;
        GameObject* c;
        GameObject* d;
    };

    struct ScopedRestrictions
    {
        explicit ScopedRestrictions(ExecutionRestrictions restrictions) : previous(SetExecutionRestrictions(restrictions)) {}
        ~ScopedRestrictions() { SetExecutionRestrictions(previous); }
        ExecutionRestrictions previous;
    };
}

INTEGRATION_TEST_SUITE(ScriptingMessages)
{
    TEST_FIXTURE(ScriptServicesFixture, InactiveTarget_ReturnsFalseAndCallsNothing_ADisabledComponentIsCalled)
    {
        CHECK(classes.loaded && image != nullptr);
        GameObject* target = NewGameObject("Target");
        AddScript(*target, "PingA", false);
        CHECK(Scripting::SendScriptingMessage(*target, "OnPing", ScriptingObjectPtr()));
        CHECK_EQUAL("A", Take());
        target->Deactivate(kDeactivateNormal);
        CHECK(!Scripting::SendScriptingMessage(*target, "OnPing", ScriptingObjectPtr()));
        CHECK_EQUAL("", Take());
    }

    TEST_FIXTURE(ScriptServicesFixture, TwoReceivers_AreCalledInComponentOrder_ScriptsWithoutTheMethodAreSkipped)
    {
        CHECK(classes.loaded);
        GameObject* target = NewGameObject("Target");
        AddScript(*target, "PingB");
        AddScript(*target, "Silent");
        AddScript(*target, "PingA");
        Take();
        CHECK(Scripting::SendScriptingMessage(*target, "OnPing", ScriptingObjectPtr()));
        CHECK_EQUAL("B A", Take());
        CHECK(!Scripting::SendScriptingMessage(*target, "OnNobody", ScriptingObjectPtr()));
        CHECK(!Scripting::SendScriptingMessage(*NewGameObject("Empty"), "OnPing", ScriptingObjectPtr()));
        CHECK_EQUAL("", Take());
    }

    TEST_FIXTURE(ScriptServicesFixture, AReceiverDestroyingItsGameObject_StopsTheRest_AndTheResultIsTrue)
    {
        CHECK(classes.loaded);
        GameObject* target = NewGameObject("Target");
        const int targetID = target->GetInstanceID();
        AddScript(*target, "SelfDestroying");
        AddScript(*target, "PingA");
        Take();
        CHECK(Scripting::SendScriptingMessage(*target, "OnPing", ScriptingObjectPtr()));
        CHECK_EQUAL("Destroying", Take());
        CHECK(Object::LookUpInstanceID(targetID) == nullptr);
    }

    TEST_FIXTURE(HierarchyFixture, Broadcast_IsDepthFirstInChildOrder_AndUpwardsClimbsToTheRoot)
    {
        CHECK(classes.loaded);
        CHECK(Scripting::BroadcastScriptingMessage(*a, "OnPing", ScriptingObjectPtr()));
        CHECK_EQUAL("A B D C", Take());
        CHECK(Scripting::BroadcastScriptingMessage(*b, "OnPing", ScriptingObjectPtr()));
        CHECK_EQUAL("B D", Take());
        CHECK(Scripting::SendScriptingMessageUpwards(*d, "OnPing", ScriptingObjectPtr()));
        CHECK_EQUAL("D B A", Take());
        CHECK(!Scripting::BroadcastScriptingMessage(*a, "OnNobody", ScriptingObjectPtr()));
        CHECK(!Scripting::SendScriptingMessageUpwards(*d, "OnNobody", ScriptingObjectPtr()));
    }

    TEST_FIXTURE(HierarchyFixture, Broadcast_SkipsTheSubtreeOfAChildThatDestroyedItself)
    {
        CHECK(classes.loaded);
        AddScript(*b, "SelfDestroying");
        Take();
        CHECK(Scripting::BroadcastScriptingMessage(*a, "OnPing", ScriptingObjectPtr()));
        CHECK_EQUAL("A B Destroying C", Take());
    }

    TEST_FIXTURE(HierarchyFixture, Upwards_EndsAtAnAncestorThatDestroyedItself)
    {
        CHECK(classes.loaded);
        GameObject* e = NewGameObject("E", d);
        AddScript(*e, "PingC");
        AddScript(*b, "SelfDestroying");
        Take();
        const int bID = b->GetInstanceID();
        CHECK(Scripting::SendScriptingMessageUpwards(*e, "OnPing", ScriptingObjectPtr()));
        CHECK_EQUAL("C D B Destroying", Take());
        CHECK(Object::LookUpInstanceID(bID) == nullptr);
    }

    TEST_FIXTURE(HierarchyFixture, Broadcast_VisitsAChildAddedByAReceiverOnTheObjectItself_NotOneAddedByAReceiverOnOneOfItsChildren)
    {
        CHECK(classes.loaded);
        struct Case
        {
            GameObject* receiverOn;
            const char* receiver;
            const char* expected;
        };
        // A's children are read after A's own message, before its children's.
        const Case cases[] = {
            { a, "AddsChild", "A adds child B D C E" },
            { b, "AddsChildToParent", "A B adds to parent D C" },
        };
        for (const Case& testCase : cases)
        {
            MonoBehaviour* adder = AddScript(*testCase.receiverOn, testCase.receiver);
            Take();
            CHECK(Scripting::BroadcastScriptingMessage(*a, "OnPing", ScriptingObjectPtr()));
            CHECK_EQUAL(testCase.expected, Take());
            Transform* children = a->QueryComponent<Transform>();
            CHECK_EQUAL(3, int(children->GetChildrenCount()));
            DestroyObjectHighLevel(adder);
            if (children->GetChildrenCount() == 3)
                DestroyObjectHighLevel(children->GetChild(2).GetGameObjectPtr());
        }
    }

    TEST_FIXTURE(ScriptServicesFixture, Send_VisitsComponentsAddedByAReceiver_ButNotOneOfATypeDerivedFromTheScriptComponentType)
    {
        CHECK(classes.loaded);
        GameObject* target = NewGameObject("Target");
        AddScript(*target, "AddsComponent");
        DerivedScriptComponent* derived =
            static_cast<DerivedScriptComponent*>(BaseObjectInternal::NewObject<DerivedScriptComponent>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(derived);
        GameObject::AddComponentInternal(*target, *derived);
        derived->GetMonoReference().SetClass(derived, Class("PingA"), ScriptingObjectPtr());
        derived->AwakeFromLoad(kDidLoadFromDisk);
        CHECK(derived->HasInstance());
        AddScript(*target, "PingB");
        Take();
        CHECK(Scripting::SendScriptingMessage(*target, "OnPing", ScriptingObjectPtr()));
        CHECK_EQUAL("adds B E", Take());
        CHECK_EQUAL(5, target->GetComponentCount());
    }

    TEST_FIXTURE(HierarchyFixture, AReceiversException_IsLoggedWithItsIdentifier_AndTheWalkGoesOn)
    {
        CHECK(classes.loaded);
        MonoBehaviour* thrower = AddScript(*b, "Throwing");
        AddScript(*b, "PingE");
        Take();
        ScopedLogRecordRecorder log;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "InvalidOperationException: ping failed");
        CHECK(Scripting::BroadcastScriptingMessage(*a, "OnPing", ScriptingObjectPtr()));
        CHECK_EQUAL("A B throws E D C", Take());
        CHECK_EQUAL(1u, log.Records().size());
        for (const RecordedLogEntry& entry : log.Records())
            CHECK_EQUAL(thrower->GetInstanceID(), entry.instanceID);
    }

    TEST_FIXTURE(HierarchyFixture, UnderTheSendMessageRestriction_TheWarningIsLoggedOncePerCall_AndTheMessageIsDelivered)
    {
        CHECK(classes.loaded);
        ScopedLogRecordRecorder log;
        {
            ScopedRestrictions restricted(kNoSendMessage);
            ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, kRestrictedWarning);
            CHECK(Scripting::SendScriptingMessage(*a, "OnPing", ScriptingObjectPtr()));
        }
        CHECK_EQUAL("A", Take());
        size_t warnings = 0;
        for (const RecordedLogEntry& entry : log.Records())
            warnings += entry.message == kRestrictedWarning ? 1 : 0;
        CHECK_EQUAL(1u, warnings);
    }

    TEST_FIXTURE(HierarchyFixture, StringTwins_DeliverTheSame_WhateverTheOptions)
    {
        CHECK(classes.loaded);
        const core::string name("OnPing");
        for (int options : { 0, 1, 0x7fffffff })
        {
            CHECK(Scripting::SendScriptingMessage(*c, name, ScriptingObjectPtr(), options));
            CHECK(Scripting::SendScriptingMessageUpwards(*c, name, ScriptingObjectPtr(), options));
            CHECK(Scripting::BroadcastScriptingMessage(*b, name, ScriptingObjectPtr(), options));
            CHECK_EQUAL("C C A B D", Take());
        }
    }
}
