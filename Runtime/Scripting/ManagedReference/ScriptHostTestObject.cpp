#include "Runtime/Scripting/ManagedReference/ScriptHostTestObject.h"

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/RTTI.h"

using ManagedReferenceTestTypes::ScriptHostTestObject;

IManagedObjectHost* ScriptHostTestObject::CastAsIManagedObjectHost(const Object* object)
{
    return object == nullptr ? nullptr : const_cast<ScriptHostTestObject*>(static_cast<const ScriptHostTestObject*>(object));
}

OZMAR_CLASS_TRAITS(ManagedReferenceTestTypes::ScriptHostTestObject, "ManagedReferenceTestTypes", "ScriptHostTestObject", 990741, kTypeFlagNone)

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
