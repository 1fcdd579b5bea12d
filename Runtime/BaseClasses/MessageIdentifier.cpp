#include "Runtime/BaseClasses/MessageIdentifier.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <algorithm>

namespace
{
    typedef dynamic_array<MessageIdentifier*, 0> MessageList;

    MessageList* gRegisteredMessages = nullptr;
    int gOptimizedMessageCount = 0;

    void CreateRegisteredMessages(void*)
    {
        if (gRegisteredMessages == nullptr)
            gRegisteredMessages = OZMAR_NEW(MessageList, kMemPermanent)(kMemDynamicArray);
    }

    void DestroyRegisteredMessages(void*)
    {
        OZMAR_DELETE(gRegisteredMessages, kMemPermanent);
        gRegisteredMessages = nullptr;
        gOptimizedMessageCount = 0;
    }

    // Before any message registers (order 0).
    RegisterRuntimeInitializeAndCleanup gRegisteredMessagesLifetime(&CreateRegisteredMessages, &DestroyRegisteredMessages, -1);

    bool SameText(const char* a, const char* b)
    {
        if (a == nullptr || b == nullptr)
            return a == b;
        return strcmp(a, b) == 0;
    }

    bool MessageOrder(const MessageIdentifier* a, const MessageIdentifier* b)
    {
        const bool aFast = a->HasOption(MessageIdentifier::kUseFastLookup);
        const bool bFast = b->HasOption(MessageIdentifier::kUseFastLookup);
        if (aFast != bFast)
            return aFast;
        return strcmp(a->GetName(), b->GetName()) < 0;
    }
}

MessageIdentifier::MessageIdentifier(const char* name, Options options, const Ozmar::Type* parameterType,
    const char* scriptingParameterClassName)
    : m_Name(name)
    , m_ScriptingParameterClassName(scriptingParameterClassName)
    , m_ParameterType(parameterType)
    , m_Options(options)
    , m_MessageID(-1)
    , m_Registration(&MessageIdentifier::Register, nullptr, 0, this)
{
}

void MessageIdentifier::Register(void* userData)
{
    if (gRegisteredMessages != nullptr)
        gRegisteredMessages->push_back(static_cast<MessageIdentifier*>(userData));
}

dynamic_array<MessageIdentifier*, 0>* MessageIdentifier::GetRegisteredMessages()
{
    return gRegisteredMessages;
}

int MessageIdentifier::GetOptimizedMessageCount()
{
    return gOptimizedMessageCount;
}

void MessageIdentifier::CheckIntegrity()
{
    if (gRegisteredMessages != nullptr)
        gOptimizedMessageCount = CheckIntegrity(*gRegisteredMessages);
}

int MessageIdentifier::CheckIntegrity(dynamic_array<MessageIdentifier*, 0>& messages)
{
    // Every later definition of a name is compared with the first one; both
    // stay registered, each with its own number.
    core::hash_map<core::string, MessageIdentifier*> firstByName(kMemTempAlloc);
    for (MessageIdentifier* message : messages)
    {
        auto inserted = firstByName.insert(core::string(message->GetName(), kMemTempAlloc), message);
        if (inserted.second)
            continue;
        const MessageIdentifier& first = *inserted.first->second;
        const core::string conflict = core::string("There are conflicting definitions of the message: ") + message->GetName()
            + ". The parameter of one message has to be the same across all definitions of that message.";
        if (first.GetParameterType() != message->GetParameterType())
            DebugStringToFile(conflict, __FILE__, __LINE__, -1, kError);
        if (!SameText(first.GetScriptingParameterClassName(), message->GetScriptingParameterClassName()))
            DebugStringToFile(conflict, __FILE__, __LINE__, -1, kError);
        if (first.GetOptions() != message->GetOptions())
            DebugStringToFile(core::string("There are conflicting options of the message: ") + message->GetName(), __FILE__, __LINE__, -1, kError);
    }

    std::stable_sort(messages.begin(), messages.end(), &MessageOrder);
    int fastLookupCount = 0;
    for (size_t i = 0; i < messages.size(); ++i)
    {
        messages[i]->m_MessageID = int32_t(i);
        if (messages[i]->HasOption(kUseFastLookup))
            ++fastLookupCount;
    }
    return fastLookupCount;
}
