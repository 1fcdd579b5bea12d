#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/ClassRegistration.h"

OZMAR_CLASS_TRAITS(ObjectProduceTestTypes::Derived, "ObjectProduceTestTypes", "Derived", 1091556383, kTypeFlagNone)
OZMAR_CLASS_TRAITS(ObjectProduceTestTypes::SubDerived, "ObjectProduceTestTypes", "SubDerived", 367388927, kTypeFlagNone)
OZMAR_CLASS_TRAITS(ObjectProduceTestTypes::SiblingDerived, "ObjectProduceTestTypes", "SiblingDerived", 334799969, kTypeFlagNone)

template<>
const ConstVariantRef* RegisterAttributes<ObjectProduceTestTypes::SiblingDerived>(size_t& count)
{
    static const ObjectProduceTestTypes::ObjectTestAttribute attribute;
    static const ConstVariantRef attributes[] = { ConstVariantRef(attribute) };
    count = 1;
    return attributes;
}

void ObjectProduceTestTypes::RegisterClasses()
{
    RegisterOzmarClass<Derived>("Core");
    RegisterOzmarClass<SubDerived>("Core");
    RegisterOzmarClass<SiblingDerived>("Core");
}
