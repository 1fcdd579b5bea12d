#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/GameObjectTestFixture.h"
#include "Runtime/BaseClasses/MessageHandler.h"

#include "Runtime/Core/Format/PrintfFormat.h"

#include <string.h>

namespace MessageTestTypes
{
    using GameObjectTestTypes::CallRecord;

    MessageIdentifier gTestMessage("OnOzmarTestMessage", MessageIdentifier::kNoOptions, TypeOf<int>());
    MessageIdentifier gTestScriptMessage("OnOzmarTestScriptMessage", MessageIdentifier::kSendToScripts);

    // Records (tag × 1000 + the int argument) for the receiving component.
    template<int kTag>
    void RecordMessage(void* receiver, int, MessageData& data)
    {
        const int argument = data.type == TypeOf<int>() ? data.GetData<int>() : 0;
        GameObjectTestTypes::Record(CallRecord::kMessage, *static_cast<Object*>(receiver), kTag * 1000 + argument);
    }

    class MessageBase : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(MessageBase, Ozmar::Component)
    public:
        MessageBase(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}
        static void InitializeClass() { MessageHandler::Get().RegisterMessageCallback(TypeOf<MessageBase>(), gTestMessage, &RecordMessage<1>, TypeOf<int>()); }
    };

    // Registers nothing: inherits the base's handler.
    class MessageDerived : public MessageBase
    {
        DECLARE_OBJECT_CLASS(MessageDerived, MessageBase)
    public:
        MessageDerived(MemLabelId label, ObjectCreationMode mode) : MessageBase(label, mode) {}
    };

    class MessageOverride : public MessageBase
    {
        DECLARE_OBJECT_CLASS(MessageOverride, MessageBase)
    public:
        MessageOverride(MemLabelId label, ObjectCreationMode mode) : MessageBase(label, mode) {}
        static void InitializeClass() { MessageHandler::Get().RegisterMessageCallback(TypeOf<MessageOverride>(), gTestMessage, &RecordMessage<2>, TypeOf<int>()); }
    };

    // A script host: one general handler and a can-handle test.
    class ScriptHost : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(ScriptHost, Ozmar::Component)
    public:
        ScriptHost(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}
        static bool CanHandle(void* receiver, int, MessageData& data)
        {
            return data.type == nullptr && static_cast<ScriptHost*>(receiver)->canHandle;
        }
        static void InitializeClass() { MessageHandler::Get().RegisterAllMessagesCallback(TypeOf<ScriptHost>(), &RecordMessage<3>, &CanHandle); }

        bool canHandle = false;
    };

    class GameObjectDestroyer : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(GameObjectDestroyer, Ozmar::Component)
    public:
        GameObjectDestroyer(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}
        static void Destroy(void* receiver, int, MessageData&)
        {
            GameObjectDestroyer* self = static_cast<GameObjectDestroyer*>(receiver);
            GameObject* gameObject = self->GetGameObjectPtr();
            self->SetGameObjectInternal(nullptr);
            DestroySingleObject(gameObject);
        }
        static void InitializeClass() { MessageHandler::Get().RegisterMessageCallback(TypeOf<GameObjectDestroyer>(), gTestMessage, &Destroy, TypeOf<int>()); }
    };

    // Hears the game object's own messages.
    class GameObjectListener : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(GameObjectListener, Ozmar::Component)
    public:
        GameObjectListener(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}
        static void LayerChanged(void* receiver, int, MessageData& data)
        {
            GameObjectTestTypes::Record(CallRecord::kMessage, *static_cast<Object*>(receiver), data.type == nullptr ? 4000 : -1);
        }
        static void DidRemoveComponent(void* receiver, int, MessageData& data)
        {
            const bool isComponent = data.type == TypeOf<Ozmar::Component>() && data.GetScriptingObjectData() == nullptr;
            Ozmar::Component* removed = data.GetData<Ozmar::Component*>();
            GameObjectTestTypes::Record(CallRecord::kMessage, *static_cast<Object*>(receiver), isComponent ? removed->GetInstanceID() : 0);
        }
        static void InitializeClass()
        {
            MessageHandler::Get().RegisterMessageCallback(TypeOf<GameObjectListener>(), kLayerChanged, &LayerChanged, nullptr);
            MessageHandler::Get().RegisterMessageCallback(TypeOf<GameObjectListener>(), kDidRemoveComponent, &DidRemoveComponent, TypeOf<Ozmar::Component>());
        }
    };
}

OZMAR_CLASS_TRAITS_WITH_HOOKS(MessageTestTypes::MessageBase, "MessageTestTypes", "MessageBase", 990421, kTypeFlagNone, &MessageTestTypes::MessageBase::InitializeClass, nullptr, nullptr)
OZMAR_CLASS_TRAITS(MessageTestTypes::MessageDerived, "MessageTestTypes", "MessageDerived", 990422, kTypeFlagNone)
OZMAR_CLASS_TRAITS_WITH_HOOKS(MessageTestTypes::MessageOverride, "MessageTestTypes", "MessageOverride", 990423, kTypeFlagNone, &MessageTestTypes::MessageOverride::InitializeClass, nullptr, nullptr)
OZMAR_CLASS_TRAITS_WITH_HOOKS(MessageTestTypes::ScriptHost, "MessageTestTypes", "ScriptHost", 990424, kTypeFlagNone, &MessageTestTypes::ScriptHost::InitializeClass, nullptr, nullptr)
OZMAR_CLASS_TRAITS_WITH_HOOKS(MessageTestTypes::GameObjectDestroyer, "MessageTestTypes", "GameObjectDestroyer", 990425, kTypeFlagNone, &MessageTestTypes::GameObjectDestroyer::InitializeClass, nullptr, nullptr)
OZMAR_CLASS_TRAITS_WITH_HOOKS(MessageTestTypes::GameObjectListener, "MessageTestTypes", "GameObjectListener", 990426, kTypeFlagNone, &MessageTestTypes::GameObjectListener::InitializeClass, nullptr, nullptr)

namespace
{
    using namespace MessageTestTypes;
    using namespace GameObjectTestTypes;

    void RegisterMessageTestTypes()
    {
        RegisterOzmarClass<MessageBase>("Core");
        RegisterOzmarClass<MessageDerived>("Core");
        RegisterOzmarClass<MessageOverride>("Core");
        RegisterOzmarClass<ScriptHost>("Core");
        RegisterOzmarClass<GameObjectDestroyer>("Core");
        RegisterOzmarClass<GameObjectListener>("Core");
    }

    StaticClassRegistration gMessageTestTypes(&RegisterMessageTestTypes);

    MessageData IntArgument(int value)
    {
        MessageData data;
        data.SetData(value, TypeOf<int>());
        return data;
    }

    std::vector<int64_t> MessageValues()
    {
        std::vector<int64_t> values;
        for (const CallRecord& call : Calls())
        {
            if (call.kind == CallRecord::kMessage)
                values.push_back(call.value);
        }
        return values;
    }

    struct RestrictionsScope
    {
        explicit RestrictionsScope(ExecutionRestrictions restrictions) : previous(SetExecutionRestrictions(restrictions)) {}
        ~RestrictionsScope() { SetExecutionRestrictions(previous); }
        ExecutionRestrictions previous;
    };
}

UNIT_TEST_SUITE(MessageIdentifier)
{
    TEST(RegisteredMessages_AreNumberedByPosition_FastLookupFirstThenByName)
    {
        const dynamic_array<MessageIdentifier*, 0>* messages = MessageIdentifier::GetRegisteredMessages();
        CHECK(messages != nullptr);
        if (messages == nullptr)
            return;
        int fastLookup = 0;
        for (size_t i = 0; i < messages->size(); ++i)
        {
            const MessageIdentifier& message = *(*messages)[i];
            CHECK_EQUAL(int(i), message.GetMessageID());
            CHECK(&MessageHandler::Get().MessageIDToMessageIdentifier(int(i)) == &message);
            if (message.HasOption(MessageIdentifier::kUseFastLookup))
                ++fastLookup;
            if (i == 0)
                continue;
            const MessageIdentifier& previous = *(*messages)[i - 1];
            const bool previousFast = previous.HasOption(MessageIdentifier::kUseFastLookup);
            const bool fast = message.HasOption(MessageIdentifier::kUseFastLookup);
            CHECK(previousFast || !fast);
            if (previousFast == fast)
                CHECK(strcmp(previous.GetName(), message.GetName()) <= 0);
        }
        CHECK_EQUAL(fastLookup, MessageIdentifier::GetOptimizedMessageCount());
        CHECK(kLayerChanged.GetMessageID() >= 0);
        CHECK_EQUAL("OnDidRemoveComponent", kDidRemoveComponent.GetName());
        CHECK(kDidAddComponent.GetParameterType() == TypeOf<Ozmar::Component>());
        CHECK(kLayerChanged.GetParameterType() == nullptr);
    }

    TEST(CheckIntegrity_KeepsBothDefinitionsOfAName_AndLogsEachConflict)
    {
        MessageIdentifier fast("OnZFast", MessageIdentifier::kUseFastLookup);
        MessageIdentifier first("OnConflict", MessageIdentifier::kNoOptions, TypeOf<int>());
        MessageIdentifier otherParameter("OnConflict", MessageIdentifier::kNoOptions, TypeOf<float>());
        MessageIdentifier otherOptions("OnConflict", MessageIdentifier::kSendToScripts, TypeOf<int>());
        MessageIdentifier otherScriptingClass("OnConflict", MessageIdentifier::kNoOptions, TypeOf<int>(), "TerrainChangedFlags");
        MessageIdentifier plain("OnAPlain");
        dynamic_array<MessageIdentifier*, 0> list(kMemTempAlloc);
        MessageIdentifier* const registered[] = { &first, &plain, &otherParameter, &fast, &otherOptions, &otherScriptingClass };
        for (MessageIdentifier* message : registered)
            list.push_back(message);

        const char* definitions = "There are conflicting definitions of the message: OnConflict. The parameter of one message has to be the same across all definitions of that message.";
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, definitions);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "There are conflicting options of the message: OnConflict");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, definitions);
        CHECK_EQUAL(1, MessageIdentifier::CheckIntegrity(list));

        CHECK_EQUAL(0, fast.GetMessageID());
        CHECK_EQUAL(1, plain.GetMessageID());
        // Equal names keep their registration order.
        CHECK_EQUAL(2, first.GetMessageID());
        CHECK_EQUAL(3, otherParameter.GetMessageID());
        CHECK_EQUAL(4, otherOptions.GetMessageID());
        CHECK_EQUAL(5, otherScriptingClass.GetMessageID());
        CHECK_EQUAL(6u, list.size());
    }

    TEST(MessageData_CarriesOneWord)
    {
        MessageData empty;
        CHECK(empty.type == nullptr);
        CHECK_EQUAL(0u, empty.data);
        MessageData data;
        data.SetData(2.5f, TypeOf<float>());
        CHECK_EQUAL(2.5f, data.GetData<float>());
        data.SetData(true, TypeOf<bool>());
        CHECK(data.GetData<bool>());
        CHECK_EQUAL(1u, data.data);
    }
}

UNIT_TEST_SUITE(MessageHandler)
{
    TEST_FIXTURE(GameObjectFixture, ClassWithoutOwnHandler_GetsItsBases_AndItsOwnTakesPrecedence)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        AddComponent<MessageDerived>(*gameObject);
        AddComponent<MessageOverride>(*gameObject);
        AddComponent<MessageBase>(*gameObject);
        MessageData data = IntArgument(7);

        gameObject->SendMessageAny(gTestMessage, data);

        CHECK(MessageValues() == (std::vector<int64_t>{ 1007, 2007, 1007 }));
        CHECK(gameObject->WillHandleMessage(gTestMessage));
        CHECK(!gameObject->WillHandleMessage(gTestScriptMessage));
    }

    TEST_FIXTURE(GameObjectFixture, ScriptHost_ReceivesOnlyScriptMessages_AndWillHandleAsksItsTest)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        ScriptHost* host = AddComponent<ScriptHost>(*gameObject);
        MessageData data;
        gameObject->SendMessageAny(gTestMessage, data);
        CHECK(MessageValues().empty());
        gameObject->SendMessageAny(gTestScriptMessage, data);
        CHECK(MessageValues() == std::vector<int64_t>{ 3000 });

        CHECK(!gameObject->WillHandleMessage(gTestScriptMessage));
        host->canHandle = true;
        CHECK(gameObject->WillHandleMessage(gTestScriptMessage));
        CHECK(!gameObject->WillHandleMessage(gTestMessage));
    }

    TEST_FIXTURE(GameObjectFixture, SendingToNobody_CallsNothing)
    {
        GameObject* empty = NewTestObject<GameObject>();
        MessageData data = IntArgument(1);
        empty->SendMessageAny(gTestMessage, data);
        CHECK(!empty->WillHandleMessage(gTestMessage));

        GameObject* gameObject = NewTestObject<GameObject>();
        AddComponent<RecordingComponent>(*gameObject);
        gameObject->SendMessageAny(gTestMessage, data);
        CHECK(MessageValues().empty());

        // Detached components send nowhere.
        MessageBase* detached = NewTestObject<MessageBase>();
        detached->SendMessageAny(gTestMessage, data);
        CHECK(MessageValues().empty());
    }

    TEST_FIXTURE(GameObjectFixture, HandlerThatDestroysTheGameObject_StopsDelivery)
    {
        GameObject* gameObject = NewTestObject<GameObject>(false);
        MessageBase* before = AddComponent<MessageBase>(*gameObject);
        AddComponent<GameObjectDestroyer>(*gameObject);
        MessageBase* after = AddComponent<MessageBase>(*gameObject);
        const int instanceID = gameObject->GetInstanceID();
        MessageData data = IntArgument(3);

        after->SendMessageAny(gTestMessage, data);

        CHECK(Object::LookUpInstanceID(instanceID) == nullptr);
        CHECK(MessageValues() == std::vector<int64_t>{ 1003 });
        // The survivors must not point at the freed game object.
        before->SetGameObjectInternal(nullptr);
        after->SetGameObjectInternal(nullptr);
    }

    TEST_FIXTURE(GameObjectFixture, SendingWhileMessagesAreRestricted_WarnsOncePerSending_AndStillDelivers)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        AddComponent<MessageBase>(*gameObject);
        AddComponent<MessageDerived>(*gameObject);
        MessageData data = IntArgument(5);
        {
            RestrictionsScope restricted(kNoSendMessage);
            ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "SendMessage cannot be called during Awake, CheckConsistency, or OnValidate");
            gameObject->SendMessageAny(gTestMessage, data);
        }
        CHECK(MessageValues() == (std::vector<int64_t>{ 1005, 1005 }));
        CHECK_EQUAL(uint32_t(kNoRestriction), uint32_t(GetExecutionRestrictions()));
    }

    TEST_FIXTURE(GameObjectFixture, GameObjectMessages_LayerChangesAndRemovedComponents)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        GameObjectListener* listener = AddComponent<GameObjectListener>(*gameObject);
        RecordingComponent* removed = AddComponent<RecordingComponent>(*gameObject);
        gameObject->SetLayer(3);
        gameObject->SetTag(2);
        gameObject->RemoveComponentAtIndex(1);
        CHECK(MessageValues() == (std::vector<int64_t>{ 4000, 4000, removed->GetInstanceID() }));
        CHECK_EQUAL(listener->GetInstanceID(), Calls().back().instanceID);
    }

    TEST_FIXTURE(GameObjectFixture, SendMessageDirect_ReachesAnObjectWhoseClassHandlesIt)
    {
        MessageOverride* target = NewTestObject<MessageOverride>();
        RecordingComponent* deaf = NewTestObject<RecordingComponent>();
        Calls().clear();
        MessageData data = IntArgument(9);
        SendMessageDirect(*target, gTestMessage, data);
        SendMessageDirect(*deaf, gTestMessage, data);
        CHECK(MessageValues() == std::vector<int64_t>{ 2009 });
    }

    TEST_FIXTURE(GameObjectFixture, HandlerWithAnotherParameterType_IsLoggedAndNeverCalled)
    {
        MessageHandler handler;
        handler.Initialize(TypeOf<Object>());
        handler.RegisterMessageCallback(TypeOf<GameObjectDestroyer>(), gTestMessage, &RecordMessage<5>, TypeOf<int>());
        // A second registration replaces the first.
        handler.RegisterMessageCallback(TypeOf<GameObjectDestroyer>(), gTestMessage, &RecordMessage<6>, TypeOf<float>());
        const uint32_t index = TypeOf<GameObjectDestroyer>()->GetRuntimeTypeIndex();
        const core::string expected = Format("The message: OnOzmarTestMessage in the class with type index: %d uses a parameter type that is different from the message's parameter type: float != int.", int(index));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, expected.c_str());

        handler.ResolveCallbacks();

        CHECK(!handler.HasMessageCallback(index, gTestMessage.GetMessageID()));
        CHECK_EQUAL(TypeOf<Object>()->GetDescendantCount(), uint32_t(handler.GetClassCount()));
        const MessageForwarder* forwarder = handler.GetMessageForwarder(index);
        CHECK(forwarder != nullptr);
        if (forwarder != nullptr)
        {
            CHECK(forwarder->GetExpectedParameterType(gTestMessage.GetMessageID()) == TypeOf<float>());
            CHECK(forwarder->GetExpectedParameterType(100000) == nullptr);
        }
        handler.Cleanup();
        CHECK_EQUAL(0u, handler.GetClassCount());
        CHECK(!handler.HasMessageCallback(index, gTestMessage.GetMessageID()));
    }

    TEST_FIXTURE(GameObjectFixture, SetEnabledOnAPlainComponent_WarnsAndChangesNothing)
    {
        RecordingComponent* component = NewTestObject<RecordingComponent>();
        CHECK(!component->HasEnabled());
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning,
            "Component of class 'RecordingComponent' does not support SetEnabled calls. Do not call SetEnabled on this class.");
        component->SetEnabled(false);
        CHECK(component->GetEnabled());
    }
}
