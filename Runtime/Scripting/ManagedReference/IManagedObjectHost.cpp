#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"

// The attribute's map joins the list the type registry fills as it numbers
// the types.
template struct detail::AttributeMapContainer<ManagedObjectHostAttribute>;

SerializableManagedRef* IManagedObjectHost::GetManagedReference(const Object* object)
{
    if (object == nullptr)
        return nullptr;
    const ManagedObjectHostAttribute* attribute = object->GetType()->FindAttribute<ManagedObjectHostAttribute>();
    if (attribute == nullptr || attribute->GetHostFunction() == nullptr)
        return nullptr;
    IManagedObjectHost* host = attribute->GetHostFunction()(object);
    return host != nullptr ? host->GetManagedReference() : nullptr;
}

bool HostsScriptableObject(const Object& object)
{
    if (!TypeHostsManagedObject(*object.GetType()))
        return false;
    const SerializableManagedRef* reference = IManagedObjectHost::GetManagedReference(&object);
    return reference != nullptr && reference->GetScriptType() == kScriptTypeScriptableObjectDerived;
}
