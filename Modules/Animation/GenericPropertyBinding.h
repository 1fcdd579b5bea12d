#pragma once
// GenericPropertyBindingT: a ready-made animation binding for components
// with up to N float-like properties that are not plain serialized fields.
// Each property is the CRC-32 of its attribute path, a getter and a setter
// over the target object, its value type and a flag byte. The owner fills
// the table once when it creates the binding and never changes it; object
// reference curves never bind.

#include "Modules/Animation/BoundCurve.h"
#include "Modules/Animation/GenericBinding.h"
#include "Runtime/Interfaces/IAnimationBinding.h"
#include "Runtime/Utilities/CRC32.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

typedef float (*GenericPropertyGetter)(Object* target);
typedef void (*GenericPropertySetter)(Object* target, float value);

inline uint32_t GenericPropertyPathHash(const char* path)
{
    return CRCDone(CRCFeed(CRCBegin(), reinterpret_cast<const unsigned char*>(path), strlen(path)));
}

template<size_t N>
class GenericPropertyBindingT : public IAnimationBinding
{
public:
    // False, storing nothing, when the table is full.
    bool Register(const char* path, GenericPropertyGetter getter, GenericPropertySetter setter, const Ozmar::Type* valueType, uint8_t flag = 0)
    {
        if (m_Count >= N)
            return false;
        m_AttributeHashes[m_Count] = GenericPropertyPathHash(path);
        m_Getters[m_Count] = getter;
        m_Setters[m_Count] = setter;
        m_ValueTypes[m_Count] = valueType;
        m_Flags[m_Count] = flag;
        ++m_Count;
        return true;
    }

    uint32_t GetCount() const { return m_Count; }

    // Against the room too: a curve's index comes from outside the table.
    bool Holds(size_t index) const { return index < N && index < m_Count; }

    float GetFloatValue(const BoundCurve& curve) const override
    {
        const size_t index = PropertyIndex(curve);
        return Holds(index) ? m_Getters[index](curve.targetObject) : 0.0f;
    }

    void SetFloatValue(const BoundCurve& curve, float value) const override
    {
        const size_t index = PropertyIndex(curve);
        if (Holds(index))
            m_Setters[index](curve.targetObject, value);
    }

    void SetPPtrValue(const BoundCurve&, int) const override {}
    int GetPPtrValue(const BoundCurve&) const override { return 0; }

    bool GenerateBinding(const core::string& attribute, bool isObjectReference, GenericBinding& binding) const override
    {
        const int index = Find(GenericPropertyPathHash(attribute.c_str()));
        if (index < 0 || isObjectReference)
            return false;
        binding.attribute = m_AttributeHashes[index];
        binding.isDiscreteInt = m_Flags[index];
        return true;
    }

    const Ozmar::Type* BindValue(Object&, const GenericBinding& binding, BoundCurve& curve) const override
    {
        const int index = Find(binding.attribute);
        if (index < 0 || binding.isPPtrCurve)
            return nullptr;
        curve.targetPtr = reinterpret_cast<void*>(static_cast<uintptr_t>(index));
        return m_ValueTypes[index];
    }

private:
    int Find(uint32_t hash) const
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            if (m_AttributeHashes[i] == hash)
                return static_cast<int>(i);
        }
        return -1;
    }

    static size_t PropertyIndex(const BoundCurve& curve) { return static_cast<size_t>(reinterpret_cast<uintptr_t>(curve.targetPtr)); }

    uint32_t m_AttributeHashes[N] = {};
    GenericPropertyGetter m_Getters[N] = {};
    GenericPropertySetter m_Setters[N] = {};
    const Ozmar::Type* m_ValueTypes[N] = {};
    uint8_t m_Flags[N] = {};
    uint32_t m_Count = 0;
};
