#include "Runtime/Scripting/ManagedReference/ObjectStoredSerializableManagedRef.h"

#include "Runtime/BaseClasses/Object.h"

bool ObjectStoredSerializableManagedRef::IsNull(Object* host) const
{
    return host == nullptr || host->GetCachedScriptingObject().IsNull();
}

ScriptingObjectPtr ObjectStoredSerializableManagedRef::GetInstance(Object* host) const
{
    return host != nullptr ? host->GetCachedScriptingObject() : ScriptingObjectPtr();
}

void ObjectStoredSerializableManagedRef::SetInstance(Object* host, ScriptingObjectPtr instance)
{
    if (host != nullptr)
        host->SetCachedScriptingObject(instance);
}
