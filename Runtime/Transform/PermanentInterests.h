#pragma once
// Internal to Runtime/Transform: the table of permanent interests that both
// change dispatches keep, from a component type's runtime index to the mask
// of systems that want every transform whose game object carries such a
// component.

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace TransformPermanentInterests
{
    // Sets bits in the entries of type and of every type derived from it.
    template<typename Mask>
    void AddForTypeAndDerived(core::hash_map<uint32_t, Mask>& table, const Ozmar::Type* type, Mask bits)
    {
        if (type == nullptr)
            return;
        dynamic_array<const Ozmar::Type*> types(kMemTempAlloc);
        type->FindAllDerivedClasses(types, kAllTypes);
        for (const Ozmar::Type* derived : types)
        {
            auto result = table.insert(derived->GetRuntimeTypeIndex(), Mask(0));
            result.first->second |= bits;
        }
    }

    template<typename Mask>
    void RemoveFromAll(core::hash_map<uint32_t, Mask>& table, Mask bits)
    {
        for (auto& entry : table)
            entry.second &= ~bits;
    }

    template<typename Mask>
    Mask ForType(const core::hash_map<uint32_t, Mask>& table, const Ozmar::Type* type)
    {
        if (type == nullptr)
            return 0;
        const auto found = table.find(type->GetRuntimeTypeIndex());
        return found == table.end() ? Mask(0) : found->second;
    }

    // The entry of ownType and those of the components of gameObject whose
    // type is not transformBaseType or derived from it.
    template<typename Mask>
    Mask Calculate(const core::hash_map<uint32_t, Mask>& table, const Ozmar::Type* ownType, const Ozmar::Type* transformBaseType,
        const GameObject& gameObject)
    {
        Mask mask = ForType(table, ownType);
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            // A component that could not be loaded leaves a hole until the
            // game object's list is repaired.
            const Ozmar::Component* component = gameObject.GetComponentPtrAtIndex(i);
            if (component == nullptr)
                continue;
            const Ozmar::Type* type = component->GetType();
            if (transformBaseType != nullptr && type->IsDerivedFrom(transformBaseType))
                continue;
            mask |= ForType(table, type);
        }
        return mask;
    }
}
