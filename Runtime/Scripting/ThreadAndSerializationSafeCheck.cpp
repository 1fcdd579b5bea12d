#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"

thread_local int g_ThreadAndSerializationSafeCheckBitField = 0;

namespace
{
    thread_local Object* s_HostObjectBeingTransferred = nullptr;
    thread_local SerializableManagedRef* s_ScriptedObjectBeingTransferred = nullptr;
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
