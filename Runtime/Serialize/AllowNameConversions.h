#pragma once
// Old field names a stored field may carry: for a (type name, current field
// name) key, the set of names the field was stored under before it was
// renamed. Filled on the main thread while classes initialise, read without a
// lock afterwards, also by loading threads.

#include "Runtime/Allocator/STLAllocator.h"

#include <map>
#include <set>
#include <utility>

class AllowNameConversions
{
public:
    // Byte-wise over unsigned characters, so names are case-sensitive.
    struct NameLess
    {
        bool operator()(const char* a, const char* b) const;
    };
    struct KeyLess
    {
        bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const;
    };

    typedef std::set<const char*, NameLess, stl_allocator<const char*, kMemSerializationId> > OldNames;

    // With copyOldNames the registry owns copies of the old names; without,
    // it keeps the pointers it is given, which must live as long as it does.
    // Type and current names are never copied.
    explicit AllowNameConversions(bool copyOldNames);
    ~AllowNameConversions();

    void Add(const char* typeName, const char* oldName, const char* newName);
    // The old names of the key, or null when none were registered.
    const OldNames* Find(const char* typeName, const char* newName) const;

    AllowNameConversions(const AllowNameConversions&) = delete;
    AllowNameConversions& operator=(const AllowNameConversions&) = delete;

private:
    typedef std::pair<const char*, const char*> Key;
    typedef std::map<Key, OldNames, KeyLess, stl_allocator<std::pair<const Key, OldNames>, kMemSerializationId> > Table;

    Table m_Table;
    bool m_CopyOldNames;
};

void RegisterAllowNameConversion(AllowNameConversions* registry, const char* typeName, const char* oldName, const char* newName);
// The same on the process-wide registry.
void RegisterAllowNameConversion(const char* typeName, const char* oldName, const char* newName);
// Registers under the type found by name and under every non-abstract type
// derived from it, as registered now.
void RegisterAllowNameConversionInDerivedTypes(const char* typeName, const char* oldName, const char* newName);

const AllowNameConversions::OldNames* GetAllowNameConversions(const AllowNameConversions* registry, const char* typeName, const char* newName);
// Null before run-time initialisation and after clean-up.
AllowNameConversions* GetGlobalAllowNameConversions();

void InitializeGlobalNameConversion();
void CleanupGlobalNameConversion();
