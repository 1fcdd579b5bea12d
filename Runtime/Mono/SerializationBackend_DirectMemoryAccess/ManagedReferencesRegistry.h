#pragma once
// The managed objects that one script object's reference fields point at,
// each entered once; an entry's index is its identifier. Lives for the
// transfer of one script object, which points its transfer function at it.
// Writers give identifiers in the order they first meet each object (null
// is an ordinary key); readers collect the places that wait for each
// identifier and fill them once every entry exists.
//
// The native lists are not seen by the collector: every object the registry
// refers to (entries, waiting owners and arrays) is also held in a managed
// object[] kept by one strong handle for the registry's life.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Scripting/ScriptingGCHandle.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

#include <map>

// One place that waits for the object of an identifier: a field of owner at
// fieldOffset (the field address rule), or, when owner has no object,
// element index of array. declaredClass is what the place is declared to
// hold: an entry of another class is never stored there.
struct ManagedReferenceFixup
{
    GeneralMonoObject owner;
    int32_t fieldOffset = 0;
    ScriptingArrayPtr array;
    int32_t index = -1;
    ScriptingClassPtr declaredClass = nullptr;
};

class ManagedReferencesRegistry
{
public:
    ManagedReferencesRegistry();
    ~ManagedReferencesRegistry();

    // Writers: the identifier of object, entering it when it is new.
    int32_t GetOrAddIdentifier(ScriptingObjectPtr object);

    // Readers: the place waits for identifier id. An identifier that is not
    // below the entry count adds one null entry (one, whatever its value).
    void RegisterFixup(int32_t id, const ManagedReferenceFixup& fixup);
    bool HasFixups() const { return !fixups.empty(); }
    void SetEntry(int32_t id, ScriptingObjectPtr object);
    // The entry's stored class may not be held by a reference: it stays
    // null and the places waiting for it keep their values.
    void RefuseEntry(int32_t id);
    // Every place under identifiers 0 .. count-1 gets its entry, in the
    // order registered; other identifiers stay unresolved.
    void ResolveFixups();

    int32_t GetObjectCount() const { return int32_t(objects.size()); }
    ScriptingObjectPtr GetObject(int32_t id) const { return objects[size_t(id)]; }

    void Clear();

    dynamic_array<ScriptingObjectPtr> objects; // entries may be null
    core::hash_map<int32_t, dynamic_array<ManagedReferenceFixup>> fixups;
    std::map<uintptr_t, int32_t> ids; // by object address

    ManagedReferencesRegistry(const ManagedReferencesRegistry&) = delete;
    ManagedReferencesRegistry& operator=(const ManagedReferencesRegistry&) = delete;

private:
    void Keep(ScriptingObjectPtr object);

    dynamic_array<bool> m_Refused;
    ScriptingGCHandle m_KeptHandle;
    ScriptingArrayPtr m_Kept; // pinned by the handle
    int32_t m_KeptCount;
    void* m_LastKept;
};

// Test hook: called after each entry object a reader creates (a full
// collection there shows every entry is held); null by default.
void SetManagedReferenceEntryCreatedHook(void (*hook)());
void CallManagedReferenceEntryCreatedHook();
