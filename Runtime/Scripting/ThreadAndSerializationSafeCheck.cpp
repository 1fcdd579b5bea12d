#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

#include <stdarg.h>
#include <stdio.h>

ThreadSpecificValue<int> g_ThreadAndSerializationSafeCheckBitField;
ThreadSpecificValue<Object*> ThreadAndSerializationSafeCheck::s_HostObjectBeingTransferred;
ThreadSpecificValue<SerializableManagedRef*> ThreadAndSerializationSafeCheck::s_ScriptedObjectBeingTransferred;
std::atomic<Object*> ThreadAndSerializationSafeCheck::s_HostObjectConstructorBeingCalled(nullptr);

namespace
{
    const char kMainThreadOnly[] =
        "%s can only be called from the main thread.\n"
        "Constructors and field initializers will be executed from the loading thread when loading a scene.\n"
        "Don't use this function in the constructor or field initializers, instead move initialization code to the Awake or Start function.";
    const char kScriptableObjectConstructor[] =
        "%s is not allowed to be called from a ScriptableObject constructor (or instance field initializer), call it in OnEnable instead. "
        "Called from ScriptableObject '%s'.\nSee \"Script Serialization\" page in the Ozmar Manual for further details.";
    const char kMonoBehaviourConstructorOnGameObject[] =
        "%s is not allowed to be called from a MonoBehaviour constructor (or instance field initializer), call it in Awake or Start instead. "
        "Called from MonoBehaviour '%s' on game object '%s'.\nSee \"Script Serialization\" page in the Ozmar Manual for further details.";
    const char kMonoBehaviourConstructor[] =
        "%s is not allowed to be called from a MonoBehaviour constructor (or instance field initializer), call it in Awake or Start instead. "
        "Called from MonoBehaviour '%s'.\nSee \"Script Serialization\" page in the Ozmar Manual for further details.";
    const char kScriptConstructor[] =
        "%s is not allowed to be called from a script constructor (or instance field initializer). "
        "Called from '%s'.\nSee \"Script Serialization\" page in the Ozmar Manual for further details.";

    // Only the calling thread's word changes.
    void SetBit(int bit, bool set)
    {
        const int word = g_ThreadAndSerializationSafeCheckBitField;
        g_ThreadAndSerializationSafeCheckBitField = set ? (word | bit) : (word & ~bit);
    }

    typedef char ReportBuffer[1024];

    void FormatReport(ReportBuffer& buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatReport(ReportBuffer& buffer, const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        vsnprintf(buffer, sizeof(buffer), format, arguments);
        va_end(arguments);
    }

    // The constructor texts. Returns before the raise: raising skips the
    // destructors of what is still alive.
    void FormatConstructorReport(ReportBuffer& buffer, const char* apiName, Object& object)
    {
        const SerializableManagedRef* reference = IManagedObjectHost::GetManagedReference(&object);
        const MonoScriptType type = reference != nullptr ? reference->GetScriptType() : kScriptTypeNotInitialized;
        const core::string className = reference != nullptr ? reference->GetScriptClassName() : core::string();
        const char* objectName = object.GetName();
        if (type == kScriptTypeScriptableObjectDerived || type == kScriptTypeEditorScriptableObjectDerived)
            FormatReport(buffer, kScriptableObjectConstructor, apiName, className.c_str());
        else if (type == kScriptTypeMonoBehaviourDerived && objectName != nullptr && objectName[0] != '\0')
            FormatReport(buffer, kMonoBehaviourConstructorOnGameObject, apiName, className.c_str(), reference->GetDisplayName(&object).c_str());
        else if (type == kScriptTypeMonoBehaviourDerived)
            FormatReport(buffer, kMonoBehaviourConstructor, apiName, className.c_str());
        else
            FormatReport(buffer, kScriptConstructor, apiName, className.c_str());
    }
}

void ThreadAndSerializationSafeCheck::InitFromMainThread()
{
    g_ThreadAndSerializationSafeCheckBitField = kThreadSafeCheckMainThread;
}

void ThreadAndSerializationSafeCheck::GetObjectBeingTransfered(Object*& host, SerializableManagedRef*& managedReference)
{
    host = s_HostObjectBeingTransferred;
    managedReference = s_ScriptedObjectBeingTransferred;
}

void ThreadAndSerializationSafeCheck::SetObjectBeingTransfered(Object* host, SerializableManagedRef* managedReference)
{
    s_HostObjectBeingTransferred = host;
    s_ScriptedObjectBeingTransferred = managedReference;
    SetBit(kThreadSafeCheckTransferring, host != nullptr && managedReference != nullptr);
}

void ThreadAndSerializationSafeCheck::SetObjectConstructorBeingCalled(Object* object)
{
    s_HostObjectConstructorBeingCalled.store(object, std::memory_order_relaxed);
    SetBit(kThreadSafeCheckConstructorRunning, object != nullptr);
}

Object* ThreadAndSerializationSafeCheck::GetObjectConstructorBeingCalled()
{
    return s_HostObjectConstructorBeingCalled.load(std::memory_order_relaxed);
}

void ThreadAndSerializationSafeCheck::ReportError(const char* apiName)
{
    Object* constructed = GetObjectConstructorBeingCalled();
    if ((g_ThreadAndSerializationSafeCheckBitField & kThreadSafeCheckConstructorRunning) == 0 || constructed == nullptr)
    {
        ReportError(0, kMainThreadOnly, apiName);
        return;
    }
    ReportBuffer message;
    FormatConstructorReport(message, apiName, *constructed);
    ReportErrorFormatted(constructed->GetInstanceID(), message);
}

bool ThreadAndSerializationSafeCheck::MayCallFromHere(const char* apiName)
{
    if (g_ThreadAndSerializationSafeCheckBitField == kThreadSafeCheckMainThread)
        return true;
    ReportError(apiName);
    return false;
}

void ThreadAndSerializationSafeCheck::ReportError(int instanceID, const char* format, ...)
{
    ReportBuffer message;
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    ReportErrorFormatted(instanceID, message);
}

void ThreadAndSerializationSafeCheck::ReportErrorFormatted(int instanceID, const char* message)
{
    (void)instanceID;
    Scripting::RaiseMonoException("%s", message);
}
