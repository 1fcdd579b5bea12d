#pragma once
// The type record of every engine class and of the few value types that
// scripts and serialization name. One static record per type
// (TypeContainer<T>::rtti); the type manager fills it at registration and
// numbers it depth-first, so that "is derived from" is one unsigned
// subtraction and one comparison. The rest of the engine sees the record as
// Ozmar::Type; RTTI is the same class.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Core/Containers/StringFwd.h"

#include <stddef.h>
#include <stdint.h>
#include <type_traits>

class Object;
class ConstVariantRef;
class TypeAttributes;
template<typename T, size_t Align>
class dynamic_array;

// Limit of registered non-stripped types: the runtime type array and the
// identifier map's type sets have one slot per runtime type index.
const uint32_t kMaxRuntimeTypeCount = 1024;

enum CaseSensitivityOptions
{
    kCaseSensitive = 0,
    kCaseInsensitive = 1,
};

enum TypeFilterOptions
{
    kAllTypes = 0,
    kOnlyNonAbstract = 1,
};

namespace detail
{
    struct AttributeMapEntry;
    template<typename Attribute>
    struct AttributeMapContainer;
}

namespace Ozmar
{
    class Type
    {
    public:
        typedef Object* FactoryFunction(MemLabelId label, ObjectCreationMode mode);

        static const uint32_t DefaultTypeIndex = 0x80000000u;

        struct DerivedFromInfo
        {
            uint32_t typeIndex;
            uint32_t descendantCount; // the subtree's size, itself included
        };

        // Slot i holds the type whose runtime type index is i.
        struct RuntimeTypeArray
        {
            uint32_t count;
            Type* Types[kMaxRuntimeTypeCount];
        };

        // What every record reads before registration.
        constexpr Type()
            : base(nullptr)
            , factory(nullptr)
            , className("[UNREGISTERED]")
            , classNamespace("")
            , module("undefined")
            , persistentTypeID(-1)
            , size(-1)
            , derivedFromInfo{ DefaultTypeIndex, 0 }
            , isAbstract(false)
            , isSealed(false)
            , isEditorOnly(false)
            , isStripped(false)
            , attributes(nullptr)
            , attributeCount(0)
        {
        }

        const Type* base;
        FactoryFunction* factory;
        const char* className;
        const char* classNamespace;
        const char* module;
        int32_t persistentTypeID;
        int32_t size;
        DerivedFromInfo derivedFromInfo;
        bool isAbstract;
        bool isSealed;
        bool isEditorOnly;
        bool isStripped;
        const ConstVariantRef* attributes;
        size_t attributeCount;

        static RuntimeTypeArray ms_runtimeTypes;

        static bool IsDerivedFrom(const Type& derived, const Type& base)
        {
            return derived.derivedFromInfo.typeIndex - base.derivedFromInfo.typeIndex < base.derivedFromInfo.descendantCount;
        }

        template<typename T>
        bool IsDerivedFrom() const;
        bool IsDerivedFrom(const Type* other) const { return IsDerivedFrom(*this, *other); }

        uint32_t GetRuntimeTypeIndex() const { return derivedFromInfo.typeIndex; }
        uint32_t GetDescendantCount() const { return derivedFromInfo.descendantCount; }
        const Type* GetBaseClass() const { return base; }
        const char* GetName() const { return className; }
        const char* GetNamespace() const { return classNamespace; }
        const char* GetModule() const { return module; }
        int32_t GetPersistentTypeID() const { return persistentTypeID; }
        int32_t GetSize() const { return size; }
        FactoryFunction* GetFactory() const { return factory; }
        bool IsAbstract() const { return isAbstract; }
        bool IsSealed() const { return isSealed; }
        bool IsEditorOnly() const { return isEditorOnly; }
        bool IsStripped() const { return isStripped; }

        // Namespace + "::" + class name, or the class name alone when the
        // namespace is null or empty.
        core::string GetFullName() const;

        static const RuntimeTypeArray& GetRuntimeTypes() { return ms_runtimeTypes; }

        // Option kCaseInsensitive scans the name table; any other value is the
        // exact hash lookup. Stripped types are never found by name.
        static const Type* FindTypeByName(const char* name, CaseSensitivityOptions options = kCaseSensitive);
        // Stripped types are found.
        static const Type* FindTypeByPersistentTypeID(int persistentTypeID);
        static const Type* GetDeserializationStubForPersistentTypeID(int persistentTypeID);

        // This type's subtree, itself first, in runtime type index order.
        void FindAllDerivedClasses(dynamic_array<const Type*, 0>& result, TypeFilterOptions options) const;

        // Attributes (Attribute.h has the templated queries).
        void GetAttributes(TypeAttributes& result) const;
        const ConstVariantRef& GetAttribute(size_t index) const;
        size_t GetAttributeCount() const { return attributeCount; }
        template<typename Attribute>
        bool HasAttribute() const;
        template<typename Attribute>
        static bool HasAttribute(uint32_t runtimeTypeIndex);
        template<typename Attribute>
        const Attribute* FindAttribute() const;
    };
}

typedef Ozmar::Type RTTI;

namespace UnitTest
{
    class MemoryOutStream;
}

namespace Ozmar
{
    // The test framework's printer of type pointers (defined with the suites'
    // support): the full name, or "<null type>". Only an exact
    // const Ozmar::Type* takes it; other record pointers print as addresses.
    UnitTest::MemoryOutStream& PrintTypeName(UnitTest::MemoryOutStream& stream, const Type* type);

    template<typename T, typename = typename std::enable_if<std::is_same<T, const Type*>::value>::type>
    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, T type)
    {
        return PrintTypeName(stream, type);
    }
}
