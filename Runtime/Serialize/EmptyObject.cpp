#include "Runtime/Serialize/EmptyObject.h"

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

OZMAR_CLASS_TRAITS(EmptyObject, "", "EmptyObject", 277625683, kTypeFlagNone)
IMPLEMENT_OBJECT_SERIALIZE(EmptyObject)

template<>
const ConstVariantRef* RegisterAttributes<EmptyObject>(size_t& count)
{
    static const ExcludeFromPresetAttribute attribute;
    static const ConstVariantRef attributes[] = { ConstVariantRef(attribute) };
    count = 1;
    return attributes;
}

template<typename TransferFunction>
void EmptyObject::Transfer(TransferFunction&)
{
}

void EmptyObjectClasses::RegisterClasses()
{
    RegisterOzmarClass<EmptyObject>("Core");
}
