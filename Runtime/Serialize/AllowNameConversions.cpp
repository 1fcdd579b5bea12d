#include "Runtime/Serialize/AllowNameConversions.h"

#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/Word.h"

#include <string.h>

namespace
{
    AllowNameConversions* gGlobalNameConversions = nullptr;
    MemLabelId gGlobalNameConversionsLabel;

    void InitializeAtRuntime(void*) { InitializeGlobalNameConversion(); }
    void CleanupAtRuntime(void*) { CleanupGlobalNameConversion(); }

    RegisterRuntimeInitializeAndCleanup s_GlobalNameConversionCallbacks(&InitializeAtRuntime, &CleanupAtRuntime, 0);

    char* CopyName(const char* name)
    {
        const size_t length = strlen(name);
        char* copy = static_cast<char*>(malloc_internal(length + 1, 1, kMemSerialization, kAllocateOptionNone, __FILE__, __LINE__));
        memcpy(copy, name, length + 1);
        return copy;
    }
}

bool AllowNameConversions::NameLess::operator()(const char* a, const char* b) const
{
    return StrCmp(a, b) < 0;
}

bool AllowNameConversions::KeyLess::operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
{
    const int byType = StrCmp(a.first, b.first);
    if (byType != 0)
        return byType < 0;
    return StrCmp(a.second, b.second) < 0;
}

AllowNameConversions::AllowNameConversions(bool copyOldNames) : m_CopyOldNames(copyOldNames)
{
}

AllowNameConversions::~AllowNameConversions()
{
    if (!m_CopyOldNames)
        return;
    for (Table::iterator entry = m_Table.begin(); entry != m_Table.end(); ++entry)
    {
        for (OldNames::iterator name = entry->second.begin(); name != entry->second.end(); ++name)
            free_alloc_internal(const_cast<char*>(*name), kMemSerialization);
    }
}

void AllowNameConversions::Add(const char* typeName, const char* oldName, const char* newName)
{
    OldNames& oldNames = m_Table[Key(typeName, newName)];
    if (!m_CopyOldNames)
    {
        oldNames.insert(oldName);
        return;
    }
    char* copy = CopyName(oldName);
    if (!oldNames.insert(copy).second)
        free_alloc_internal(copy, kMemSerialization);
}

const AllowNameConversions::OldNames* AllowNameConversions::Find(const char* typeName, const char* newName) const
{
    Table::const_iterator found = m_Table.find(Key(typeName, newName));
    return found == m_Table.end() ? nullptr : &found->second;
}

void RegisterAllowNameConversion(AllowNameConversions* registry, const char* typeName, const char* oldName, const char* newName)
{
    registry->Add(typeName, oldName, newName);
}

void RegisterAllowNameConversion(const char* typeName, const char* oldName, const char* newName)
{
    AllowNameConversions* registry = GetGlobalAllowNameConversions();
    if (registry == nullptr)
    {
        DebugStringToFile("A field rename was registered before the rename registry exists.", __FILE__, __LINE__, -1, kError);
        return;
    }
    registry->Add(typeName, oldName, newName);
}

void RegisterAllowNameConversionInDerivedTypes(const char* typeName, const char* oldName, const char* newName)
{
    const Ozmar::Type* type = Ozmar::Type::FindTypeByName(typeName, kCaseSensitive);
    if (type == nullptr)
        return;
    dynamic_array<const Ozmar::Type*, 0> types(kMemTempAlloc);
    type->FindAllDerivedClasses(types, kOnlyNonAbstract);
    for (size_t i = 0; i < types.size(); ++i)
        RegisterAllowNameConversion(types[i]->GetName(), oldName, newName);
}

const AllowNameConversions::OldNames* GetAllowNameConversions(const AllowNameConversions* registry, const char* typeName, const char* newName)
{
    return registry == nullptr ? nullptr : registry->Find(typeName, newName);
}

AllowNameConversions* GetGlobalAllowNameConversions()
{
    return gGlobalNameConversions;
}

void InitializeGlobalNameConversion()
{
    if (gGlobalNameConversions != nullptr)
        return;
    NewWithLabelConstructor<AllowNameConversions> memory(kMemSerialization, alignof(AllowNameConversions), "Managers", "SerializationBackwardsCompatibility", __FILE__, __LINE__);
    gGlobalNameConversions = new (memory.GetMemory()) AllowNameConversions(false);
    gGlobalNameConversionsLabel = memory.GetLabel();
    if (memory.HasPushedRoot())
        pop_allocation_root();
}

void CleanupGlobalNameConversion()
{
    if (gGlobalNameConversions == nullptr)
        return;
    gGlobalNameConversions->~AllowNameConversions();
    free_alloc_internal(gGlobalNameConversions, gGlobalNameConversionsLabel);
    gGlobalNameConversions = nullptr;
}
