#include "Runtime/BaseClasses/TypeManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

#include <string.h>

TypeManager* TypeManager::ms_Instance = nullptr;
RTTI::RuntimeTypeArray RTTI::ms_runtimeTypes;

uint32_t TypeNameHash::operator()(const char* name) const
{
    uint32_t hash = 2166136261u;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c != 0; ++c)
    {
        hash ^= *c;
        hash *= 16777619u;
    }
    return hash;
}

bool TypeNameEqual::operator()(const char* a, const char* b) const
{
    return strcmp(a, b) == 0;
}

TypeManager::TypeManager(RTTI::RuntimeTypeArray& runtimeTypes)
    : m_RuntimeTypes(runtimeTypes)
    , m_NameTable(kMemHashMap)
    , m_IdentifierTable(kMemHashMap)
    , m_StubTable(kMemHashMap)
{
}

TypeManager::~TypeManager()
{
    for (IdentifierTable::iterator it = m_StubTable.begin(); it != m_StubTable.end(); ++it)
        OZMAR_DELETE(it->second, kMemBaseObject);
    m_StubTable.clear();
    m_RuntimeTypes.count = 0;
}

void TypeManager::RegisterType(const TypeRegistrationDesc& desc)
{
    const int persistentTypeID = desc.init.persistentTypeID;
    IdentifierTable::const_iterator registered = m_IdentifierTable.find(persistentTypeID);
    if (registered != m_IdentifierTable.end())
    {
        const core::string message = Format("ClassID %d (%s) conflicts with that of another class (%s). Please resolve the conflict.",
            persistentTypeID, desc.init.className, registered->second->className);
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError | kFatal);
        return;
    }

    *desc.type = desc.init;
    m_IdentifierTable[persistentTypeID] = desc.type;
    if (desc.initCallback != nullptr || desc.postInitCallback != nullptr || desc.cleanupCallback != nullptr)
        m_Hooks[persistentTypeID] = Hooks{ desc.initCallback, desc.postInitCallback, desc.cleanupCallback };
    if (!desc.init.isStripped)
        m_NameTable[desc.init.className] = desc.type;
}

namespace
{
    TypeRegistrationDesc PlainDesc(int persistentTypeID, RTTI* type, const char* name, const char* classNamespace, int size, bool stripped)
    {
        TypeRegistrationDesc desc = {};
        desc.init.className = name;
        desc.init.classNamespace = classNamespace;
        desc.init.module = "undefined";
        desc.init.persistentTypeID = persistentTypeID;
        desc.init.size = size;
        desc.init.isStripped = stripped;
        desc.type = type;
        return desc;
    }
}

void TypeManager::RegisterStrippedType(int persistentTypeID, RTTI* type, const char* name, const char* classNamespace)
{
    RegisterType(PlainDesc(persistentTypeID, type, name, classNamespace, -1, true));
}

void TypeManager::RegisterNonObjectType(int persistentTypeID, RTTI* type, const char* name, const char* classNamespace)
{
    RegisterType(PlainDesc(persistentTypeID, type, name, classNamespace, 0, false));
}

namespace
{
    // The class tree while it is numbered: child and sibling are node numbers.
    struct ClassTreeNode
    {
        RTTI* type;
        int firstChild;
        int nextSibling;
        bool numbered;
    };

    class ClassTreeBuilder
    {
    public:
        ClassTreeBuilder()
            : m_Nodes(kMemTempAlloc)
        {
        }

        // Adds the type after its base chain; the node number marks the type
        // in its index until the numbering.
        int Add(RTTI& type)
        {
            int baseNode = -1;
            if (type.base != nullptr)
            {
                RTTI& base = const_cast<RTTI&>(*type.base);
                baseNode = base.derivedFromInfo.typeIndex == RTTI::DefaultTypeIndex ? Add(base) : int(base.derivedFromInfo.typeIndex);
            }
            const int node = int(m_Nodes.size());
            m_Nodes.push_back(ClassTreeNode{ &type, -1, -1, false });
            type.derivedFromInfo.typeIndex = uint32_t(node);
            if (baseNode >= 0)
                LinkChild(baseNode, node);
            return node;
        }

        // Numbers every tree from its root; returns the number of types.
        uint32_t Number()
        {
            uint32_t counter = 0;
            for (size_t node = 0; node < m_Nodes.size(); ++node)
            {
                if (m_Nodes[node].type->isStripped || m_Nodes[node].numbered)
                    continue;
                counter += NumberSubtree(int(node), counter);
            }
            return counter;
        }

    private:
        // Children stay in ascending class-name order.
        void LinkChild(int parent, int child)
        {
            const char* name = m_Nodes[child].type->className;
            int* link = &m_Nodes[parent].firstChild;
            while (*link != -1 && strcmp(m_Nodes[*link].type->className, name) < 0)
                link = &m_Nodes[*link].nextSibling;
            m_Nodes[child].nextSibling = *link;
            *link = child;
        }

        uint32_t NumberSubtree(int node, uint32_t index)
        {
            ClassTreeNode& entry = m_Nodes[node];
            entry.numbered = true;
            entry.type->derivedFromInfo.typeIndex = index;
            uint32_t count = 1;
            for (int child = entry.firstChild; child != -1; child = m_Nodes[child].nextSibling)
            {
                if (m_Nodes[child].type->isStripped)
                    continue;
                count += NumberSubtree(child, index + count);
            }
            m_Nodes[node].type->derivedFromInfo.descendantCount = count;
            return count;
        }

        dynamic_array<ClassTreeNode, 0> m_Nodes;
    };
}

void TypeManager::InitializeAllTypes()
{
    // A second numbering starts from scratch, so every type is added again.
    for (IdentifierTable::iterator it = m_IdentifierTable.begin(); it != m_IdentifierTable.end(); ++it)
    {
        it->second->derivedFromInfo.typeIndex = RTTI::DefaultTypeIndex;
        it->second->derivedFromInfo.descendantCount = 0;
    }

    ClassTreeBuilder builder;
    // Object's tree is numbered first, from 0.
    IdentifierTable::iterator object = m_IdentifierTable.find(0);
    if (object != m_IdentifierTable.end() && !object->second->isStripped)
        builder.Add(*object->second);
    for (IdentifierTable::iterator it = m_IdentifierTable.begin(); it != m_IdentifierTable.end(); ++it)
    {
        RTTI& type = *it->second;
        if (!type.isStripped && type.derivedFromInfo.typeIndex == RTTI::DefaultTypeIndex)
            builder.Add(type);
    }
    for (IdentifierTable::iterator it = m_IdentifierTable.begin(); it != m_IdentifierTable.end(); ++it)
        it->second->derivedFromInfo.typeIndex = RTTI::DefaultTypeIndex;

    const uint32_t count = builder.Number();
    if (count > kMaxRuntimeTypeCount)
    {
        // The runtime type array and the identifier map's type sets have one
        // slot per index; numbering more would write past both.
        const core::string message = Format("Too many types: %u non-stripped types are registered, but at most %u can be numbered.",
            count, kMaxRuntimeTypeCount);
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError | kFatal);
        return;
    }
    m_RuntimeTypes.count = count;

    const AttributeLookupMap lookup = CreateAttributeLookupMap();
    for (IdentifierTable::iterator it = m_IdentifierTable.begin(); it != m_IdentifierTable.end(); ++it)
    {
        RTTI& type = *it->second;
        if (type.isStripped)
            continue;
        m_RuntimeTypes.Types[type.derivedFromInfo.typeIndex] = &type;
        RegisterTypeInGlobalAttributeMap(type, lookup);
    }
}

RTTI* TypeManager::PersistentTypeIDToRTTI(int persistentTypeID) const
{
    IdentifierTable::const_iterator found = m_IdentifierTable.find(persistentTypeID);
    return found != m_IdentifierTable.end() ? found->second : nullptr;
}

RTTI* TypeManager::ClassNameToRTTI(const char* name, bool caseInsensitive) const
{
    if (name == nullptr)
        return nullptr;
    if (caseInsensitive)
    {
        for (NameTable::const_iterator it = m_NameTable.begin(); it != m_NameTable.end(); ++it)
        {
            if (StrICmp(it->first, name) == 0)
                return it->second;
        }
        return nullptr;
    }
    NameTable::const_iterator found = m_NameTable.find(name);
    return found != m_NameTable.end() ? found->second : nullptr;
}

void TypeManager::FindAllRTTIDerivedTypes(const RTTI* type, dynamic_array<const RTTI*, 0>& result, bool onlyNonAbstract) const
{
    const uint32_t first = type->derivedFromInfo.typeIndex;
    const uint32_t count = type->derivedFromInfo.descendantCount;
    if (first == RTTI::DefaultTypeIndex || first + count > m_RuntimeTypes.count)
        return;
    result.reserve(result.size() + count);
    for (uint32_t i = first; i < first + count; ++i)
    {
        const RTTI* derived = m_RuntimeTypes.Types[i];
        if (!onlyNonAbstract || !derived->isAbstract)
            result.push_back(derived);
    }
}

void TypeManager::FindAllRTTIDerivedTypes(int persistentTypeID, dynamic_array<int, 0>& result, bool onlyNonAbstract) const
{
    const RTTI* type = PersistentTypeIDToRTTI(persistentTypeID);
    if (type == nullptr)
        return;
    dynamic_array<const RTTI*, 0> types(kMemTempAlloc);
    FindAllRTTIDerivedTypes(type, types, onlyNonAbstract);
    result.reserve(result.size() + types.size());
    for (size_t i = 0; i < types.size(); ++i)
        result.push_back(types[i]->persistentTypeID);
}

const RTTI* TypeManager::GetDeserializationRTTIStubForPersistentTypeID(int persistentTypeID)
{
    m_StubLock.ReadLock();
    IdentifierTable::const_iterator found = m_StubTable.find(persistentTypeID);
    RTTI* stub = found != m_StubTable.end() ? found->second : nullptr;
    m_StubLock.ReadUnlock();
    if (stub != nullptr)
        return stub;

    RTTI* created = OZMAR_NEW(RTTI, kMemBaseObject)();
    created->persistentTypeID = persistentTypeID;
    m_StubLock.WriteLock();
    // Another thread may have made one meanwhile; the first one stays.
    const IdentifierTable::insert_result inserted = m_StubTable.insert(persistentTypeID, created);
    stub = inserted.first->second;
    m_StubLock.WriteUnlock();
    if (!inserted.second)
        OZMAR_DELETE(created, kMemBaseObject);
    return stub;
}

void TypeManager::CallInitializeTypes()
{
    for (std::map<int, Hooks>::const_iterator it = m_Hooks.begin(); it != m_Hooks.end(); ++it)
    {
        if (it->second.initCallback != nullptr)
            it->second.initCallback();
    }
}

void TypeManager::CallPostInitializeTypes()
{
    for (std::map<int, Hooks>::const_iterator it = m_Hooks.begin(); it != m_Hooks.end(); ++it)
    {
        if (it->second.postInitCallback != nullptr)
            it->second.postInitCallback();
    }
}

void TypeManager::CleanupAllTypes()
{
    for (std::map<int, Hooks>::const_reverse_iterator it = m_Hooks.rbegin(); it != m_Hooks.rend(); ++it)
    {
        if (it->second.cleanupCallback != nullptr)
            it->second.cleanupCallback();
    }
}

AttributeLookupMap TypeManager::CreateAttributeLookupMap()
{
    AttributeLookupMap lookup(kMemTempAlloc);
    for (detail::AttributeMapEntry* entry = detail::AttributeMapEntry::s_head; entry != nullptr; entry = entry->next)
        lookup.insert(entry->type, entry);
    return lookup;
}

void TypeManager::RegisterTypeInGlobalAttributeMap(const RTTI& type, const AttributeLookupMap& lookup)
{
    for (size_t i = 0; i < type.attributeCount; ++i)
    {
        AttributeLookupMap::const_iterator found = lookup.find(type.attributes[i].GetType());
        if (found != lookup.end())
            found->second->Set(type.derivedFromInfo.typeIndex);
    }
}

void TypeManager::InitializeGlobalInstance()
{
    if (ms_Instance != nullptr)
        return;
    NewWithLabelConstructor<TypeManager> memory(kMemBaseObject, alignof(TypeManager), "Managers", "RTTI", __FILE__, __LINE__);
    ms_Instance = new (memory.GetMemory()) TypeManager(RTTI::ms_runtimeTypes);
    if (memory.HasPushedRoot())
        pop_allocation_root();
}

void TypeManager::CleanupGlobalInstance()
{
    OZMAR_DELETE(ms_Instance, kMemBaseObject);
}

void GlobalRegisterType(const TypeRegistrationDesc& desc)
{
    TypeManager::Get().RegisterType(desc);
}
