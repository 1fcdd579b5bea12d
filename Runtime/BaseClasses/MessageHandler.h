#pragma once
// The message handler: per class (runtime type index) a forwarder holding the
// handler functions the class registered per message, and, once every class
// has registered, a bit set of (message × class) telling whether the class
// handles the message (its own handler, a base class's, or a script's general
// handler for script messages). Sending then costs one bit test per
// receiver. Registration, resolution and sending are main-thread only; the
// tables are read-only after ResolveCallbacks.

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/dynamic_bitset.h"

namespace Ozmar
{
    class Type;
}

class Object;

class MessageForwarder
{
public:
    typedef void MessagePtr(void* receiver, int messageIdentifier, MessageData& data);
    typedef bool CanHandleMessagePtr(void* receiver, int messageIdentifier, MessageData& data);

    MessageForwarder();

    // The specific handler when one is registered, else the general one.
    void HandleMessage(void* receiver, int messageIdentifier, MessageData& data) const;
    bool HasMessageCallback(const MessageIdentifier& message) const;
    bool WillHandleMessage(void* receiver, const MessageIdentifier& message) const;
    // Null beyond the table.
    const Ozmar::Type* GetExpectedParameterType(int messageIdentifier) const;

    void RegisterMessageCallback(int messageIdentifier, MessagePtr* handler, const Ozmar::Type* parameterType);
    void RegisterAllMessagesCallback(MessagePtr* handler, CanHandleMessagePtr* canHandle);
    // Fills this class's holes from a base class's table.
    void AddBaseMessages(const MessageForwarder& base);

private:
    MessagePtr* GetHandler(int messageIdentifier) const
    {
        return size_t(messageIdentifier) < m_Handlers.size() ? m_Handlers[messageIdentifier] : nullptr;
    }

    dynamic_array<MessagePtr*, 0> m_Handlers; // by message identifier, null for none
    dynamic_array<const Ozmar::Type*, 0> m_HandlerParameterTypes; // parallel to m_Handlers
    MessagePtr* m_GeneralHandler;
    CanHandleMessagePtr* m_CanHandleGeneralMessage;
};

class MessageHandler
{
public:
    static MessageHandler& Get();

    MessageHandler();
    ~MessageHandler();

    // Stores the base type whose subtree is served and numbers the messages.
    // Before any class registers handlers.
    void Initialize(const Ozmar::Type* baseType);
    // After every class has registered: inherited tables and the bit set.
    void ResolveCallbacks();
    void Cleanup();

    void RegisterMessageCallback(const Ozmar::Type* classType, const MessageIdentifier& message, MessageForwarder::MessagePtr* handler,
        const Ozmar::Type* parameterType);
    void RegisterAllMessagesCallback(const Ozmar::Type* classType, MessageForwarder::MessagePtr* handler,
        MessageForwarder::CanHandleMessagePtr* canHandle);

    // The class's bit; only after ResolveCallbacks.
    bool HasMessageCallback(uint32_t runtimeTypeIndex, int messageIdentifier) const
    {
        const size_t bit = size_t(messageIdentifier) * m_ClassCount + runtimeTypeIndex;
        return runtimeTypeIndex < m_ClassCount && bit < m_SupportedMessages.size() && m_SupportedMessages.test(bit);
    }
    void HandleMessage(void* receiver, uint32_t runtimeTypeIndex, int messageIdentifier, MessageData& data) const
    {
        m_Forwarders[runtimeTypeIndex]->HandleMessage(receiver, messageIdentifier, data);
    }
    bool WillHandleMessage(void* receiver, uint32_t runtimeTypeIndex, const MessageIdentifier& message) const;

    const MessageIdentifier& MessageIDToMessageIdentifier(int messageIdentifier) const;
    size_t GetMessageCount() const { return m_MessageCount; }
    size_t GetClassCount() const { return m_ClassCount; }
    const Ozmar::Type* GetBaseType() const { return m_BaseType; }
    // Null for a class index beyond the forwarders.
    const MessageForwarder* GetMessageForwarder(uint32_t runtimeTypeIndex) const
    {
        return runtimeTypeIndex < m_Forwarders.size() ? m_Forwarders[runtimeTypeIndex] : nullptr;
    }

    MessageHandler(const MessageHandler&) = delete;
    MessageHandler& operator=(const MessageHandler&) = delete;

private:
    MessageForwarder& ForwarderFor(const Ozmar::Type* classType);
    void DestroyForwarders(size_t firstIndex);

    const Ozmar::Type* m_BaseType;
    dynamic_bitset m_SupportedMessages; // message-major: all classes of one message are adjacent
    dynamic_array<MessageForwarder*, 0> m_Forwarders; // by runtime type index
    size_t m_ClassCount;
    size_t m_MessageCount;
};

// Delivers to one object that need not be a component, when its class
// handles the message.
void SendMessageDirect(Object& target, const MessageIdentifier& message, MessageData& data);
