#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"

#include "Runtime/BaseClasses/Object.h"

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
