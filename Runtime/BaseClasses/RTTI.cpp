#include "Runtime/BaseClasses/RTTI.h"

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Core/Containers/String.h"

detail::AttributeMapEntry* detail::AttributeMapEntry::s_head = nullptr;

detail::AttributeMapEntry::AttributeMapEntry(const Ozmar::Type* attributeType)
    : bits{}
    , type(attributeType)
    , next(s_head)
{
    s_head = this;
}

core::string Ozmar::Type::GetFullName() const
{
    core::string name(kMemString);
    if (classNamespace != nullptr && classNamespace[0] != 0)
    {
        name += classNamespace;
        name += "::";
    }
    name += className;
    return name;
}

const Ozmar::Type* Ozmar::Type::FindTypeByName(const char* name, CaseSensitivityOptions options)
{
    return TypeManager::Get().ClassNameToRTTI(name, options == kCaseInsensitive);
}

const Ozmar::Type* Ozmar::Type::FindTypeByPersistentTypeID(int persistentTypeID)
{
    return TypeManager::Get().PersistentTypeIDToRTTI(persistentTypeID);
}

const Ozmar::Type* Ozmar::Type::GetDeserializationStubForPersistentTypeID(int persistentTypeID)
{
    return TypeManager::Get().GetDeserializationRTTIStubForPersistentTypeID(persistentTypeID);
}

void Ozmar::Type::FindAllDerivedClasses(dynamic_array<const Type*, 0>& result, TypeFilterOptions options) const
{
    TypeManager::Get().FindAllRTTIDerivedTypes(this, result, options == kOnlyNonAbstract);
}

void Ozmar::Type::GetAttributes(TypeAttributes& result) const
{
    result.Set(this, attributeCount);
}

const ConstVariantRef& Ozmar::Type::GetAttribute(size_t index) const
{
    return attributes[index];
}
