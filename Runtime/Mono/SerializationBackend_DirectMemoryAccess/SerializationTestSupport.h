#pragma once
// Test support only: the real runtime with the engine's assemblies and the
// serialization fixtures registered as a game script assembly under the
// runtime manager in slot 5, and small helpers over the scripting API to
// make instances, read and write their fields by name, compare references,
// collect garbage and run code on a worker thread attached to the runtime.

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"

#include <stdint.h>
#include <string.h>

#include <functional>
#include <string>

namespace SerializationTesting
{
    // Namespace of the fixture classes.
    inline constexpr const char* kFixtureNamespace = "SerializationFixtures";
    inline constexpr const char* kFixtureAssembly = "SerializationFixtures.dll";

    // A runtime manager listing "OzmarEngine.CoreModule.dll" and
    // "OzmarEngine.dll" (engine kind 2), the fixtures (game kind 16) and
    // "OzmarEngine.IMGUIModule.dll" (engine kind 2),
    // loaded through its own assembly loading, with the class tables filled.
    // `loaded` is false (and nothing usable) when the runtime or an assembly
    // did not load. Main thread; one at a time.
    struct ScopedSerializationScripts
    {
        ScopedSerializationScripts();
        ~ScopedSerializationScripts();

        MonoManager* manager = nullptr;
        bool loaded = false;

        ScopedSerializationScripts(const ScopedSerializationScripts&) = delete;
        ScopedSerializationScripts& operator=(const ScopedSerializationScripts&) = delete;
    };

    // For fuzz targets: the fixture scripts loaded once for the process, the
    // common executor tables put in place, then the target's own set-up
    // (null: none). False when the runtime or the scripts do not load.
    bool FuzzSerializationScriptsLoaded(void (*afterLoading)() = nullptr);

    ScriptingImagePtr FixtureImage();
    // A class of the fixture namespace; a nested class is "Outer/Inner".
    ScriptingClassPtr FixtureClass(const char* name);
    // A fixture class declared outside any namespace.
    ScriptingClassPtr GlobalFixtureClass(const char* name);
    // By namespace and name from the core library or the loaded engine assembly.
    ScriptingClassPtr CoreLibraryClass(const char* nameSpace, const char* name);
    ScriptingClassPtr EngineClass(const char* nameSpace, const char* name);

    // A new instance with its default constructor run; null when it throws.
    // A value class gives a boxed value, all zero.
    ScriptingObjectPtr NewInstance(ScriptingClassPtr klass);
    // What the class's static method without arguments returns; null when
    // the class or the method is missing or the call throws.
    ScriptingObjectPtr InvokeStaticMethod(ScriptingClassPtr klass, const char* name);

    // The field of the object's class (or a base class) by name; null when absent.
    ScriptingFieldPtr FieldNamed(ScriptingObjectPtr object, const char* name);
    // The field's bytes inside the object, at the offset the runtime reports.
    void* FieldAddress(ScriptingObjectPtr object, const char* name);

    template<typename T>
    T ReadField(ScriptingObjectPtr object, const char* name)
    {
        T value {};
        if (void* address = FieldAddress(object, name))
            memcpy(&value, address, sizeof(T));
        return value;
    }

    template<typename T>
    bool WriteField(ScriptingObjectPtr object, const char* name, const T& value)
    {
        void* address = FieldAddress(object, name);
        if (address != nullptr)
            memcpy(address, &value, sizeof(T));
        return address != nullptr;
    }

    // Reference fields: the store goes through the runtime's write barrier.
    ScriptingObjectPtr ReadReferenceField(ScriptingObjectPtr object, const char* name);
    bool WriteReferenceField(ScriptingObjectPtr object, const char* name, ScriptingObjectPtr value);
    bool WriteStringField(ScriptingObjectPtr object, const char* name, const char* utf8);
    // "" for a null string.
    std::string ReadStringField(ScriptingObjectPtr object, const char* name);

    // Whether both hold the same managed object (both null counts).
    bool SameReference(ScriptingObjectPtr a, ScriptingObjectPtr b);

    // A runtime handle on an object for the scope: a strong one roots it, a
    // weak one follows it until it is collected.
    struct ScopedHandle
    {
        ScopedHandle(ScriptingObjectPtr object, bool weak);
        ~ScopedHandle();
        ScriptingObjectPtr Target() const;

        uint32_t handle;

        ScopedHandle(const ScopedHandle&) = delete;
        ScopedHandle& operator=(const ScopedHandle&) = delete;
    };

    // A full collection of every generation.
    void CollectAllGarbage();

    // Runs the block on a new thread attached to the current domain and
    // waits for it.
    void RunOnAttachedWorker(const std::function<void()>& block);
}
