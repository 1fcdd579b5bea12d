#include "Runtime/Scripting/ManagedReference/ScriptHostTestObject.h"

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRefTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

using ManagedReferenceTestTypes::ScriptHostTestObject;

IManagedObjectHost* ScriptHostTestObject::CastAsIManagedObjectHost(const Object* object)
{
    return object == nullptr ? nullptr : const_cast<ScriptHostTestObject*>(static_cast<const ScriptHostTestObject*>(object));
}

template<typename TransferFunction>
void ScriptHostTestObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(value, "m_Value");
    SerializableManagedRefTransfer::Transfer(this, reference, transfer, true);
    SerializableManagedRefTransfer::Transfer(this, reference, transfer, false);
}

OZMAR_CLASS_TRAITS(ManagedReferenceTestTypes::ScriptHostTestObject, "ManagedReferenceTestTypes", "ScriptHostTestObject", 990741, kTypeFlagNone)

IMPLEMENT_OBJECT_SERIALIZE(ManagedReferenceTestTypes::ScriptHostTestObject)

template<>
const ConstVariantRef* RegisterAttributes<ScriptHostTestObject>(size_t& count)
{
    static const ManagedObjectHostAttribute attribute(&ScriptHostTestObject::CastAsIManagedObjectHost);
    static const ConstVariantRef attributes[] = { ConstVariantRef(attribute) };
    count = 1;
    return attributes;
}

namespace
{
    void RegisterScriptHostTestObject()
    {
        RegisterOzmarClass<ScriptHostTestObject>("Core");
    }

    StaticClassRegistration gScriptHostTestObject(&RegisterScriptHostTestObject);
}
