#include "Runtime/BaseClasses/MessageHandler.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Utilities/RuntimeStatic.h"
#include "Runtime/Core/Format/PrintfFormat.h"

#include <algorithm>

namespace
{
    RuntimeStatic<MessageHandler> gMessageHandler(kMemPermanent, "MessageHandler", "MessageHandler");
    profiling::Marker gResolveCallbacksMarker(profiling::kScripts, "MessageHandler ResolveCallbacks", 0);
}

MessageForwarder::MessageForwarder()
    : m_Handlers(kMemPermanent)
    , m_HandlerParameterTypes(kMemPermanent)
    , m_GeneralHandler(nullptr)
    , m_CanHandleGeneralMessage(nullptr)
{
}

void MessageForwarder::HandleMessage(void* receiver, int messageIdentifier, MessageData& data) const
{
    if (MessagePtr* handler = GetHandler(messageIdentifier))
        handler(receiver, messageIdentifier, data);
    else if (m_GeneralHandler != nullptr)
        m_GeneralHandler(receiver, messageIdentifier, data);
}

bool MessageForwarder::HasMessageCallback(const MessageIdentifier& message) const
{
    if (GetHandler(message.GetMessageID()) != nullptr)
        return true;
    if (m_GeneralHandler != nullptr)
        return message.HasOption(MessageIdentifier::kSendToScripts);
    return false;
}

bool MessageForwarder::WillHandleMessage(void* receiver, const MessageIdentifier& message) const
{
    if (GetHandler(message.GetMessageID()) != nullptr)
        return true;
    if (m_GeneralHandler == nullptr || !message.HasOption(MessageIdentifier::kSendToScripts))
        return false;
    if (m_CanHandleGeneralMessage == nullptr)
        return true;
    MessageData empty;
    return m_CanHandleGeneralMessage(receiver, message.GetMessageID(), empty);
}

const Ozmar::Type* MessageForwarder::GetExpectedParameterType(int messageIdentifier) const
{
    return size_t(messageIdentifier) < m_HandlerParameterTypes.size() ? m_HandlerParameterTypes[messageIdentifier] : nullptr;
}

void MessageForwarder::RegisterMessageCallback(int messageIdentifier, MessagePtr* handler, const Ozmar::Type* parameterType)
{
    if (messageIdentifier < 0)
        return;
    const size_t needed = size_t(messageIdentifier) + 1;
    if (m_Handlers.size() < needed)
    {
        m_Handlers.resize_initialized(needed, nullptr);
        m_HandlerParameterTypes.resize_initialized(needed, nullptr);
    }
    m_Handlers[messageIdentifier] = handler;
    m_HandlerParameterTypes[messageIdentifier] = parameterType;
}

void MessageForwarder::RegisterAllMessagesCallback(MessagePtr* handler, CanHandleMessagePtr* canHandle)
{
    m_GeneralHandler = handler;
    m_CanHandleGeneralMessage = canHandle;
}

void MessageForwarder::AddBaseMessages(const MessageForwarder& base)
{
    const size_t length = std::max(m_Handlers.size(), base.m_Handlers.size());
    m_Handlers.resize_initialized(length, nullptr);
    m_HandlerParameterTypes.resize_initialized(length, nullptr);
    for (size_t i = 0; i < base.m_Handlers.size(); ++i)
    {
        if (m_Handlers[i] == nullptr)
        {
            m_Handlers[i] = base.m_Handlers[i];
            m_HandlerParameterTypes[i] = base.m_HandlerParameterTypes[i];
        }
    }
    if (m_GeneralHandler == nullptr)
    {
        m_GeneralHandler = base.m_GeneralHandler;
        m_CanHandleGeneralMessage = base.m_CanHandleGeneralMessage;
    }
}

MessageHandler& MessageHandler::Get()
{
    return *gMessageHandler;
}

MessageHandler::MessageHandler()
    : m_BaseType(nullptr)
    , m_SupportedMessages(0, 0, kMemPermanent)
    , m_Forwarders(kMemPermanent)
    , m_ClassCount(0)
    , m_MessageCount(0)
{
}

MessageHandler::~MessageHandler()
{
    Cleanup();
}

void MessageHandler::Initialize(const Ozmar::Type* baseType)
{
    m_BaseType = baseType;
    MessageIdentifier::CheckIntegrity();
}

void MessageHandler::Cleanup()
{
    m_BaseType = nullptr;
    m_SupportedMessages.resize(0);
    DestroyForwarders(0);
    m_Forwarders.clear_dealloc();
    m_ClassCount = 0;
    m_MessageCount = 0;
}

void MessageHandler::DestroyForwarders(size_t firstIndex)
{
    for (size_t i = firstIndex; i < m_Forwarders.size(); ++i)
    {
        OZMAR_DELETE(m_Forwarders[i], kMemPermanent);
        m_Forwarders[i] = nullptr;
    }
    if (firstIndex < m_Forwarders.size())
        m_Forwarders.resize_uninitialized(firstIndex);
}

MessageForwarder& MessageHandler::ForwarderFor(const Ozmar::Type* classType)
{
    // As long as the served subtree reaches, or the class's own index.
    size_t length = size_t(classType->GetRuntimeTypeIndex()) + 1;
    if (m_BaseType != nullptr && m_BaseType->GetDescendantCount() != 0)
        length = std::max(length, size_t(m_BaseType->GetRuntimeTypeIndex()) + m_BaseType->GetDescendantCount());
    if (m_Forwarders.size() > length)
        DestroyForwarders(length);
    while (m_Forwarders.size() < length)
        m_Forwarders.push_back(OZMAR_NEW(MessageForwarder, kMemPermanent)());
    return *m_Forwarders[classType->GetRuntimeTypeIndex()];
}

void MessageHandler::RegisterMessageCallback(const Ozmar::Type* classType, const MessageIdentifier& message,
    MessageForwarder::MessagePtr* handler, const Ozmar::Type* parameterType)
{
    ForwarderFor(classType).RegisterMessageCallback(message.GetMessageID(), handler, parameterType);
}

void MessageHandler::RegisterAllMessagesCallback(const Ozmar::Type* classType, MessageForwarder::MessagePtr* handler,
    MessageForwarder::CanHandleMessagePtr* canHandle)
{
    ForwarderFor(classType).RegisterAllMessagesCallback(handler, canHandle);
}

void MessageHandler::ResolveCallbacks()
{
    PROFILER_AUTO(gResolveCallbacksMarker);

    const Ozmar::Type::RuntimeTypeArray& types = Ozmar::Type::GetRuntimeTypes();
    for (size_t j = 0; j < m_Forwarders.size(); ++j)
    {
        const Ozmar::Type* type = j < types.count ? types.Types[j] : nullptr;
        if (type == nullptr)
            continue;
        // The direct base first, so that the nearest ancestor's handler wins.
        for (const Ozmar::Type* base = type->GetBaseClass(); base != nullptr; base = base->GetBaseClass())
        {
            const uint32_t baseIndex = base->GetRuntimeTypeIndex();
            if (baseIndex < m_Forwarders.size())
                m_Forwarders[j]->AddBaseMessages(*m_Forwarders[baseIndex]);
        }
    }

    dynamic_array<MessageIdentifier*, 0>* messages = MessageIdentifier::GetRegisteredMessages();
    m_MessageCount = messages != nullptr ? messages->size() : 0;
    m_ClassCount = m_Forwarders.size();
    m_SupportedMessages.resize(m_MessageCount * m_ClassCount);

    for (size_t i = 0; i < m_ClassCount; ++i)
    {
        const MessageForwarder& forwarder = *m_Forwarders[i];
        for (size_t m = 0; m < m_MessageCount; ++m)
        {
            const MessageIdentifier& message = *(*messages)[m];
            const size_t bit = m * m_ClassCount + i;
            if (!forwarder.HasMessageCallback(message))
            {
                m_SupportedMessages.set(bit, false);
                continue;
            }
            const Ozmar::Type* registered = forwarder.GetExpectedParameterType(int(m));
            if (registered == nullptr || registered == message.GetParameterType())
            {
                m_SupportedMessages.set(bit, true);
                continue;
            }
            const char* expected = message.GetParameterType() != nullptr ? message.GetParameterType()->GetName() : "null";
            DebugStringToFile(Format("The message: %s in the class with type index: %d uses a parameter type that is different from the message's parameter type: %s != %s.",
                                  message.GetName(), int(i), registered->GetName(), expected),
                __FILE__, __LINE__, -1, kError);
            m_SupportedMessages.set(bit, false);
        }
    }
}

bool MessageHandler::WillHandleMessage(void* receiver, uint32_t runtimeTypeIndex, const MessageIdentifier& message) const
{
    const MessageForwarder* forwarder = GetMessageForwarder(runtimeTypeIndex);
    return forwarder != nullptr && forwarder->WillHandleMessage(receiver, message);
}

const MessageIdentifier& MessageHandler::MessageIDToMessageIdentifier(int messageIdentifier) const
{
    return *(*MessageIdentifier::GetRegisteredMessages())[messageIdentifier];
}

void SendMessageDirect(Object& target, const MessageIdentifier& message, MessageData& data)
{
    MessageHandler& handler = MessageHandler::Get();
    const uint32_t typeIndex = target.GetCachedTypeIndex();
    if (!handler.HasMessageCallback(typeIndex, message.GetMessageID()))
        return;
    const bool pushed = push_allocation_root(kMemDefault, false);
    handler.HandleMessage(&target, typeIndex, message.GetMessageID(), data);
    if (pushed)
        pop_allocation_root();
}
