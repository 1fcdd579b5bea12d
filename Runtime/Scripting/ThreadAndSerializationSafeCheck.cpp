#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"

#include "Runtime/Scripting/ScriptingExceptions.h"

#include <stdarg.h>
#include <stdio.h>

thread_local int g_ThreadAndSerializationSafeCheckBitField = 0;

namespace
{
    thread_local Object* s_HostObjectBeingTransferred = nullptr;
    thread_local SerializableManagedRef* s_ScriptedObjectBeingTransferred = nullptr;
    thread_local Object* s_ObjectConstructorBeingCalled = nullptr;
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
    if (host != nullptr && managedReference != nullptr)
        g_ThreadAndSerializationSafeCheckBitField |= kThreadSafeCheckTransferring;
    else
        g_ThreadAndSerializationSafeCheckBitField &= ~kThreadSafeCheckTransferring;
}

void ThreadAndSerializationSafeCheck::ReportError(const char* apiName)
{
    // The constructor-time texts come with the script constructor check.
    ReportError(0,
        "%s can only be called from the main thread.\n"
        "Constructors and field initializers will be executed from the loading thread when loading a scene.\n"
        "Don't use this function in the constructor or field initializers, instead move initialization code to the Awake or Start function.",
        apiName);
}

void ThreadAndSerializationSafeCheck::ReportError(int instanceID, const char* format, ...)
{
    char message[1024];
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

void ThreadAndSerializationSafeCheck::SetObjectConstructorBeingCalled(Object* object)
{
    s_ObjectConstructorBeingCalled = object;
    if (object != nullptr)
        g_ThreadAndSerializationSafeCheckBitField |= kThreadSafeCheckConstructorRunning;
    else
        g_ThreadAndSerializationSafeCheckBitField &= ~kThreadSafeCheckConstructorRunning;
}

Object* ThreadAndSerializationSafeCheck::GetObjectConstructorBeingCalled()
{
    return s_ObjectConstructorBeingCalled;
}
