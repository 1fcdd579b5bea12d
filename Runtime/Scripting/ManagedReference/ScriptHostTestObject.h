#pragma once
// Test support only: an engine object that hosts a managed instance as script
// components do, registered with the managed-object-host attribute. Its
// stored form is its own field "m_Value", the script reference, then the
// instance's fields. Its destruction releases the instance and the script
// cache.

#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/ObjectStoredSerializableManagedRef.h"

namespace ManagedReferenceTestTypes
{
    // Sets whether the world plays for the scope (hosts warn only while it
    // plays) and restores it.
    struct ScopedWorldPlaying
    {
        explicit ScopedWorldPlaying(bool playing) : saved(IsWorldPlaying()) { SetIsWorldPlaying(playing); }
        ~ScopedWorldPlaying() { SetIsWorldPlaying(saved); }
        bool saved;
    };

    // Counts the warnings of a script set again.
    class CountingManagedRef : public ObjectStoredSerializableManagedRef
    {
    public:
        void DoScriptRebuildWarning(Object*) override { ++rebuildWarnings; }
        int rebuildWarnings = 0;
    };

    class ScriptHostTestObject : public Object, public IManagedObjectHost
    {
        DECLARE_OBJECT_CLASS(ScriptHostTestObject, Object)
        DECLARE_OBJECT_SERIALIZE()
    public:
        ScriptHostTestObject(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}

        SerializableManagedRef* GetManagedReference() override { return &reference; }
        void BackupAndDeflateManagedReferences(bool reloading) override
        {
            deflatedWith = reloading ? 1 : 0;
            reference.ReleaseMonoInstance(this);
        }
        bool IsAScriptedObject() override { return true; }
        void MainThreadCleanup() override { reference.MainThreadCleanup(this); }

        static IManagedObjectHost* CastAsIManagedObjectHost(const Object* object);

        CountingManagedRef reference;
        int32_t value = 0;
        int deflatedWith = -1;
    };
}
