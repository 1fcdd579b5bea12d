#pragma once
// The type registry: collects the type records at start-up, numbers the class
// tree depth-first (children in class-name order), answers lookups by name and
// by persistent type identifier, hands out stub records for identifiers no
// class claims, runs the classes' initialise, post-initialise and clean-up
// hooks and fills the attribute bit maps.
//
// Registration, numbering and the hooks run on the main thread during
// start-up and shut-down; in between the tables are read-only and may be read
// from any thread. The stub table is the only table changed while loading
// threads run; the stub lock guards it.

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Threads/ReadWriteLock.h"
#include "Runtime/Utilities/NonCopyable.h"

#include <map>

struct TypeRegistrationDesc
{
    typedef void TypeCallback();

    RTTI init; // copied into *type at registration
    RTTI* type;
    TypeCallback* initCallback;
    TypeCallback* postInitCallback;
    TypeCallback* cleanupCallback;
};

// Hash of class names: 32-bit FNV-1a over the bytes.
struct TypeNameHash
{
    uint32_t operator()(const char* name) const;
};

struct TypeNameEqual
{
    bool operator()(const char* a, const char* b) const;
};

typedef core::hash_map<const Ozmar::Type*, detail::AttributeMapEntry*> AttributeLookupMap;

class TypeManager : public NonCopyable
{
public:
    explicit TypeManager(RTTI::RuntimeTypeArray& runtimeTypes);
    ~TypeManager();

    // A persistent type identifier registered twice is a fatal error.
    void RegisterType(const TypeRegistrationDesc& desc);
    void RegisterStrippedType(int persistentTypeID, RTTI* type, const char* name, const char* classNamespace);
    // A root of its own in the numbering, found by name.
    void RegisterNonObjectType(int persistentTypeID, RTTI* type, const char* name, const char* classNamespace);

    // Numbers every registered non-stripped type and fills the runtime type
    // array and the attribute bit maps. More than kMaxRuntimeTypeCount types
    // is a fatal error.
    void InitializeAllTypes();

    RTTI* PersistentTypeIDToRTTI(int persistentTypeID) const;
    RTTI* ClassNameToRTTI(const char* name, bool caseInsensitive) const;
    RTTI* RuntimeTypeIndexToRTTI(uint32_t index) const
    {
        return index < m_RuntimeTypes.count ? m_RuntimeTypes.Types[index] : nullptr;
    }

    void FindAllRTTIDerivedTypes(const RTTI* type, dynamic_array<const RTTI*, 0>& result, bool onlyNonAbstract) const;
    void FindAllRTTIDerivedTypes(int persistentTypeID, dynamic_array<int, 0>& result, bool onlyNonAbstract) const;

    // The record of a class this build does not know: one per identifier,
    // named "[UNREGISTERED]", owned by the manager. Any thread.
    const RTTI* GetDeserializationRTTIStubForPersistentTypeID(int persistentTypeID);

    // Initialise and post-initialise hooks in ascending persistent type
    // identifier order, clean-up hooks in descending order.
    void CallInitializeTypes();
    void CallPostInitializeTypes();
    void CleanupAllTypes();

    // Attribute type -> its bit map, from the list of all maps.
    static AttributeLookupMap CreateAttributeLookupMap();
    // Sets the type's index in the maps of all its attributes that have one.
    static void RegisterTypeInGlobalAttributeMap(const RTTI& type, const AttributeLookupMap& lookup);

    // The engine-wide registry, over RTTI::ms_runtimeTypes.
    static void InitializeGlobalInstance();
    static void CleanupGlobalInstance();
    static TypeManager& Get() { return *ms_Instance; }
    static TypeManager* GetPtr() { return ms_Instance; }

    // Every registered type (stripped ones included), in no particular order.
    template<typename Function>
    void ForEachRegisteredType(Function function) const
    {
        for (IdentifierTable::const_iterator it = m_IdentifierTable.begin(); it != m_IdentifierTable.end(); ++it)
            function(*it->second);
    }

private:
    struct Hooks
    {
        TypeRegistrationDesc::TypeCallback* initCallback;
        TypeRegistrationDesc::TypeCallback* postInitCallback;
        TypeRegistrationDesc::TypeCallback* cleanupCallback;
    };
    typedef core::hash_map<const char*, RTTI*, TypeNameHash, TypeNameEqual> NameTable;
    typedef core::hash_map<int, RTTI*> IdentifierTable;

    RTTI::RuntimeTypeArray& m_RuntimeTypes;
    std::map<int, Hooks> m_Hooks;
    NameTable m_NameTable;
    IdentifierTable m_IdentifierTable;
    ReadWriteLock m_StubLock;
    IdentifierTable m_StubTable;

    static TypeManager* ms_Instance;
};

// Registers with the engine-wide registry.
void GlobalRegisterType(const TypeRegistrationDesc& desc);
