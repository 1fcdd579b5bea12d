#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"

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
