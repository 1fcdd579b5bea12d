#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"

namespace
{
    thread_local Object* s_HostObjectBeingTransferred = nullptr;
    thread_local SerializableManagedRef* s_ScriptedObjectBeingTransferred = nullptr;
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
}
