#pragma once
// Type attributes: each class may carry a list of attribute objects (its
// RegisterAttributes specialisation builds it once), and every attribute class
// that is queried by bit has one map of 1024 bits, bit i standing for runtime
// type index i, filled once when the types are numbered.

#include "Runtime/BaseClasses/Variant.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <type_traits>

// The attribute list of T; classes with attributes specialise it to build
// their list once in static storage and store its length in count.
template<typename T>
inline const ConstVariantRef* RegisterAttributes(size_t& count)
{
    count = 0;
    return nullptr;
}

namespace detail
{
    struct AttributeMapEntry
    {
        uint64_t bits[kMaxRuntimeTypeCount / 64];
        const Ozmar::Type* type;
        AttributeMapEntry* next;

        // Static entries go in front of the list during static initialisation.
        explicit AttributeMapEntry(const Ozmar::Type* attributeType);

        bool Test(uint32_t runtimeTypeIndex) const
        {
            return runtimeTypeIndex < kMaxRuntimeTypeCount && (bits[runtimeTypeIndex >> 6] >> (runtimeTypeIndex & 63) & 1u) != 0;
        }
        void Set(uint32_t runtimeTypeIndex)
        {
            if (runtimeTypeIndex < kMaxRuntimeTypeCount)
                bits[runtimeTypeIndex >> 6] |= uint64_t(1) << (runtimeTypeIndex & 63);
        }

        static AttributeMapEntry* s_head;
    };

    // Instantiated for attribute classes that are tested by bit.
    template<typename Attribute>
    struct AttributeMapContainer
    {
        static AttributeMapEntry s_map;
    };

    template<typename Attribute>
    AttributeMapEntry AttributeMapContainer<Attribute>::s_map(TypeOf<Attribute>());
}

// One type's attribute list as a range.
class TypeAttributesIterator
{
public:
    TypeAttributesIterator(const Ozmar::Type* type, size_t position)
        : m_Type(type)
        , m_Position(position)
    {
    }

    const Ozmar::Type* GetType() const { return m_Type; }
    const ConstVariantRef& GetCurrent() const { return m_Type->GetAttribute(m_Position); }
    const ConstVariantRef& operator*() const { return GetCurrent(); }
    const ConstVariantRef* operator->() const { return &GetCurrent(); }
    TypeAttributesIterator& operator++()
    {
        ++m_Position;
        return *this;
    }
    bool operator==(const TypeAttributesIterator& other) const { return m_Type == other.m_Type && m_Position == other.m_Position; }
    bool operator!=(const TypeAttributesIterator& other) const { return !(*this == other); }

private:
    const Ozmar::Type* m_Type;
    size_t m_Position;
};

class TypeAttributes
{
public:
    TypeAttributes()
        : m_Type(nullptr)
        , m_Count(0)
    {
    }

    void Set(const Ozmar::Type* type, size_t count)
    {
        m_Type = type;
        m_Count = count;
    }

    size_t size() const { return m_Count; }
    TypeAttributesIterator begin() const { return TypeAttributesIterator(m_Type, 0); }
    TypeAttributesIterator end() const { return TypeAttributesIterator(m_Type, m_Count); }

private:
    const Ozmar::Type* m_Type;
    size_t m_Count;
};

template<typename Attribute>
inline bool Ozmar::Type::HasAttribute(uint32_t runtimeTypeIndex)
{
    return detail::AttributeMapContainer<Attribute>::s_map.Test(runtimeTypeIndex);
}

template<typename Attribute>
inline bool Ozmar::Type::HasAttribute() const
{
    return HasAttribute<Attribute>(GetRuntimeTypeIndex());
}

template<typename Attribute>
inline const Attribute* Ozmar::Type::FindAttribute() const
{
    const Ozmar::Type* wanted = TypeOf<Attribute>();
    for (size_t i = 0; i < attributeCount; ++i)
    {
        if (attributes[i].GetType() == wanted)
            return static_cast<const Attribute*>(attributes[i].GetDataPtr());
    }
    return nullptr;
}

namespace detail
{
    // Attribute classes without data are read from their bit map: the types
    // that carry them.
    template<typename Attribute>
    dynamic_array<const Ozmar::Type*, 0> GetAllAttributes(std::true_type)
    {
        dynamic_array<const Ozmar::Type*, 0> result(kMemTempAlloc);
        const RTTI::RuntimeTypeArray& types = RTTI::GetRuntimeTypes();
        for (uint32_t i = 0; i < types.count; ++i)
        {
            if (Ozmar::Type::HasAttribute<Attribute>(i))
                result.push_back(types.Types[i]);
        }
        return result;
    }

    // Attribute classes with data are read from the types' lists: the values.
    template<typename Attribute>
    dynamic_array<const Attribute*, 0> GetAllAttributes(std::false_type)
    {
        dynamic_array<const Attribute*, 0> result(kMemTempAlloc);
        const RTTI::RuntimeTypeArray& types = RTTI::GetRuntimeTypes();
        for (uint32_t i = 0; i < types.count; ++i)
        {
            const Attribute* attribute = types.Types[i]->FindAttribute<Attribute>();
            if (attribute != nullptr)
                result.push_back(attribute);
        }
        return result;
    }
}

template<typename Attribute>
auto GetAllAttributes() -> decltype(detail::GetAllAttributes<Attribute>(typename std::is_empty<Attribute>::type()))
{
    return detail::GetAllAttributes<Attribute>(typename std::is_empty<Attribute>::type());
}

template<typename Attribute>
inline const Attribute* FindAttribute(const Ozmar::Type& type)
{
    return type.FindAttribute<Attribute>();
}

// Carried by classes whose objects cannot be produced, reset and awoken off
// the main thread like every other class's.
class ClassViolatesCreationContractAttribute
{
};

// Carried by classes whose objects hold no references to other objects.
class HasNoReferencesAttribute
{
};

// Carried by a class that took over deprecated classes: their persistent type
// identifiers, which files may still name; objects of them are read as this
// class.
class LegacyPersistentTypeIDAttribute
{
public:
    LegacyPersistentTypeIDAttribute(const int32_t* identifiers, size_t count)
        : m_Count(count)
        , m_Identifiers(identifiers)
    {
    }

    size_t GetCount() const { return m_Count; }
    int32_t GetIdentifier(size_t index) const { return m_Identifiers[index]; }

private:
    size_t m_Count;
    const int32_t* m_Identifiers; // static storage of the class's registration
};

// Carried by a class that files name by another persistent type identifier;
// without a value it remaps nothing.
class RuntimeRemapFromPersistentTypeIDAttribute
{
public:
    RuntimeRemapFromPersistentTypeIDAttribute()
        : m_HasValue(false)
        , m_PersistentTypeID(0)
    {
    }
    explicit RuntimeRemapFromPersistentTypeIDAttribute(int32_t persistentTypeID)
        : m_HasValue(true)
        , m_PersistentTypeID(persistentTypeID)
    {
    }

    bool HasValue() const { return m_HasValue; }
    int32_t GetPersistentTypeID() const { return m_PersistentTypeID; }

private:
    bool m_HasValue;
    int32_t m_PersistentTypeID;
};
