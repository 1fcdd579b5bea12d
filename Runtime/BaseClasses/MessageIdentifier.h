#pragma once
// MessageIdentifier: one named engine message, a process-long static object.
// Every identifier registers itself for run-time initialisation (order 0,
// after the registered list is created at order -1); the message handler's
// start-up sorts the list and numbers the messages, fast-lookup ones first,
// so that their numbers can be bits of a game object's supported-messages
// mask. MessageData is the one optional argument of a sending.

#include "Runtime/Scripting/ScriptingGCHandle.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace Ozmar
{
    class Type;
}

template<typename T, size_t Align>
class dynamic_array;

class MessageIdentifier
{
public:
    enum Options : uint32_t
    {
        kNoOptions = 0,
        kSendToScripts = 1, // script components' general handler receives it
        kDontSendToDisabled = 4, // not delivered to disabled script components
        kUseFastLookup = 8, // numbered first; a bit of the supported-messages mask
        kSendToScriptsNotDisabled = kSendToScripts | kDontSendToDisabled,
        kSendToScriptsFastLookup = kSendToScripts | kUseFastLookup,
        kSendToScriptsNotDisabledFastLookup = kSendToScripts | kDontSendToDisabled | kUseFastLookup,
    };

    // The supported-messages mask has 32 bits.
    static const int kMaxFastLookupMessages = 32;

    MessageIdentifier(const char* name, Options options = kNoOptions, const Ozmar::Type* parameterType = nullptr,
        const char* scriptingParameterClassName = nullptr);

    const char* GetName() const { return m_Name; }
    const char* GetScriptingParameterClassName() const { return m_ScriptingParameterClassName; }
    const Ozmar::Type* GetParameterType() const { return m_ParameterType; }
    Options GetOptions() const { return m_Options; }
    bool HasOption(Options option) const { return (m_Options & option) != 0; }
    // -1 until numbered.
    int GetMessageID() const { return m_MessageID; }

    // The registered messages; after numbering entry i has identifier i.
    // Null outside run-time initialisation.
    static dynamic_array<MessageIdentifier*, 0>* GetRegisteredMessages();
    static int GetOptimizedMessageCount();

    // Logs conflicting definitions of one name, sorts the registered list
    // (fast-lookup first, then by name) and numbers it.
    static void CheckIntegrity();
    // The same over a given list; returns its number of fast-lookup messages.
    static int CheckIntegrity(dynamic_array<MessageIdentifier*, 0>& messages);

private:
    static void Register(void* userData);

    const char* m_Name;
    const char* m_ScriptingParameterClassName;
    const Ozmar::Type* m_ParameterType;
    Options m_Options;
    int32_t m_MessageID;
    RegisterRuntimeInitializeAndCleanup m_Registration;
};

// The argument of one sending: its type (null for none), the value in one
// 64-bit word and, when the sender has one, its script wrapper. A
// zero-initialised record means no argument.
struct MessageData
{
    MessageData() : type(nullptr), data(0), scriptingObjectData(nullptr) {}

    template<typename T>
    void SetData(T value, const Ozmar::Type* valueType)
    {
        static_assert(sizeof(T) <= sizeof(data), "a message argument fits one word");
        data = 0;
        memcpy(&data, &value, sizeof(T));
        type = valueType;
    }

    template<typename T>
    T GetData() const
    {
        static_assert(sizeof(T) <= sizeof(data), "a message argument fits one word");
        T value;
        memcpy(&value, &data, sizeof(T));
        return value;
    }

    void SetScriptingObjectData(ScriptingObjectPtr object) { scriptingObjectData = object; }
    ScriptingObjectPtr GetScriptingObjectData() const { return scriptingObjectData; }

    const Ozmar::Type* type;
    uint64_t data;
    ScriptingObjectPtr scriptingObjectData;
};
