#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferencesRegistry.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceAccess.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"

namespace
{
    void (*s_EntryCreatedHook)() = nullptr;

    bool CanHold(ScriptingClassPtr declared, ScriptingObjectPtr value)
    {
        if (value.IsNull() || declared == nullptr)
            return true;
        ScriptingClassPtr actual = scripting_object_get_class(value);
        return actual == declared || scripting_class_is_subclass_of(actual, declared);
    }
}

void SetManagedReferenceEntryCreatedHook(void (*hook)())
{
    s_EntryCreatedHook = hook;
}

void CallManagedReferenceEntryCreatedHook()
{
    if (s_EntryCreatedHook != nullptr)
        s_EntryCreatedHook();
}

ManagedReferencesRegistry::ManagedReferencesRegistry()
    : objects(kMemSerialization)
    , fixups(kMemSerialization)
    , m_Refused(kMemSerialization)
    , m_KeptCount(0)
    , m_LastKept(nullptr)
{
}

ManagedReferencesRegistry::~ManagedReferencesRegistry()
{
    Clear();
}

void ManagedReferencesRegistry::Clear()
{
    objects.clear_dealloc();
    fixups.clear_dealloc();
    ids.clear();
    m_Refused.clear_dealloc();
    m_KeptHandle.ReleaseAndClear();
    m_Kept = ScriptingArrayPtr();
    m_KeptCount = 0;
    m_LastKept = nullptr;
}

void ManagedReferencesRegistry::Keep(ScriptingObjectPtr object)
{
    if (object.IsNull() || object.GetBackendPointer() == m_LastKept)
        return;
    m_LastKept = object.GetBackendPointer();
    const intptr_t capacity = m_Kept.IsNull() ? 0 : scripting_array_length(m_Kept);
    if (m_KeptCount >= capacity)
    {
        ScriptingClassPtr objectClass = GetCommonScriptingClasses().systemObject;
        if (objectClass == nullptr)
            return;
        const intptr_t grown = capacity < 16 ? 16 : capacity * 2;
        ScriptingArrayPtr bigger = scripting_array_new(objectClass, int(sizeof(void*)), uint32_t(grown));
        if (bigger.IsNull())
            return;
        for (int32_t i = 0; i < m_KeptCount; ++i)
            Scripting::SetScriptingArrayObjectElementImpl(bigger, i, ScriptingObjectPtr(*Scripting::GetScriptingArrayObjectElementImpl(m_Kept, i)));
        // The new array is held before the old one is let go.
        ScriptingGCHandle handle;
        handle.AcquireStrong(bigger.ToScriptingObject());
        m_KeptHandle.ReleaseAndClear();
        m_KeptHandle = handle;
        m_Kept = bigger;
    }
    Scripting::SetScriptingArrayObjectElementImpl(m_Kept, m_KeptCount++, object);
}

int32_t ManagedReferencesRegistry::GetOrAddIdentifier(ScriptingObjectPtr object)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(object.GetBackendPointer());
    std::map<uintptr_t, int32_t>::const_iterator found = ids.find(address);
    if (found != ids.end())
        return found->second;
    const int32_t id = int32_t(objects.size());
    objects.push_back(object);
    ids.emplace(address, id);
    Keep(object);
    return id;
}

void ManagedReferencesRegistry::RegisterFixup(int32_t id, const ManagedReferenceFixup& fixup)
{
    if (uint64_t(int64_t(id)) >= uint64_t(objects.size()))
        objects.push_back(ScriptingObjectPtr());
    fixups[id].push_back(fixup);
    Keep(fixup.owner.object);
    if (!fixup.array.IsNull())
        Keep(fixup.array.ToScriptingObject());
}

void ManagedReferencesRegistry::SetEntry(int32_t id, ScriptingObjectPtr object)
{
    if (id < 0 || id >= GetObjectCount())
        return;
    objects[size_t(id)] = object;
    Keep(object);
}

void ManagedReferencesRegistry::RefuseEntry(int32_t id)
{
    if (id < 0 || id >= GetObjectCount())
        return;
    if (m_Refused.size() < objects.size())
        m_Refused.resize_initialized(objects.size(), false);
    m_Refused[size_t(id)] = true;
    objects[size_t(id)] = ScriptingObjectPtr();
}

void ManagedReferencesRegistry::ResolveFixups()
{
    const int32_t count = GetObjectCount();
    for (int32_t id = 0; id < count; ++id)
    {
        if (size_t(id) < m_Refused.size() && m_Refused[size_t(id)])
            continue;
        core::hash_map<int32_t, dynamic_array<ManagedReferenceFixup>>::const_iterator places = fixups.find(id);
        if (places == fixups.end())
            continue;
        const ScriptingObjectPtr value = objects[size_t(id)];
        for (const ManagedReferenceFixup& place : places->second)
        {
            if (!CanHold(place.declaredClass, value))
            {
                DebugStringToFile(core::string("A managed reference of class ") + scripting_class_get_name(scripting_object_get_class(value))
                        + " cannot be stored where a " + scripting_class_get_name(place.declaredClass) + " is declared; the place keeps its value.",
                    __FILE__, __LINE__, -1, kScriptingWarning);
                continue;
            }
            if (!place.owner.object.IsNull())
                StoreManagedReference(GetFieldAddress(place.owner, place.fieldOffset), value.GetBackendPointer());
            else if (!place.array.IsNull() && place.index >= 0 && place.index < scripting_array_length(place.array))
                Scripting::SetScriptingArrayObjectElementImpl(place.array, place.index, value);
        }
    }
}
