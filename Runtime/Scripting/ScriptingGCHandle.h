#pragma once
// A handle that keeps a managed object (an engine object's script wrapper)
// reachable from native code, and the few wrapper operations the object model
// needs. The scripting runtime installs its backend when it starts; until
// then no handle can be made and every handle stays empty (-1).

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

#include <stdint.h>

enum ScriptingGCHandleWeakness
{
    GCHANDLE_INVALID = 0,
    GCHANDLE_WEAK = 1,
    GCHANDLE_STRONG = 2,
};

typedef uintptr_t ScriptingBackendNativeGCHandle;
const ScriptingBackendNativeGCHandle kScriptingNoGCHandle = ScriptingBackendNativeGCHandle(-1);

// What the scripting runtime provides; every function is set.
struct ScriptingGCHandleBackend
{
    ScriptingBackendNativeGCHandle (*acquire)(ScriptingObjectPtr object, ScriptingGCHandleWeakness weakness);
    void (*release)(ScriptingBackendNativeGCHandle handle);
    ScriptingObjectPtr (*resolve)(ScriptingBackendNativeGCHandle handle);
    // Stores the native object inside a managed engine-object wrapper; null detaches it.
    void (*setCachedPtr)(ScriptingObjectPtr wrapper, void* nativeObject);
};

// Null uninstalls; the backend must outlive every handle it made.
void SetScriptingGCHandleBackend(const ScriptingGCHandleBackend* backend);
const ScriptingGCHandleBackend* GetScriptingGCHandleBackend();

class ScriptingGCHandle
{
public:
    ScriptingGCHandle()
        : m_Handle(kScriptingNoGCHandle)
        , m_Weakness(GCHANDLE_INVALID)
        , m_Object(nullptr)
    {
    }

    // A null object, or no scripting runtime, leaves the handle empty. A
    // strong handle also keeps the object pointer.
    void Acquire(ScriptingObjectPtr object, ScriptingGCHandleWeakness weakness);
    void AcquireStrong(ScriptingObjectPtr object) { Acquire(object, GCHANDLE_STRONG); }
    void ReleaseAndClear();

    bool HasTarget() const { return m_Handle != kScriptingNoGCHandle; }
    ScriptingBackendNativeGCHandle GetHandle() const { return m_Handle; }
    ScriptingGCHandleWeakness GetWeakness() const { return m_Weakness; }
    // The strong handle's object without a call; a weak one is resolved.
    ScriptingObjectPtr Resolve() const;

    static ScriptingObjectPtr ResolveBackendNativeGCHandle(ScriptingBackendNativeGCHandle handle);

private:
    ScriptingBackendNativeGCHandle m_Handle;
    ScriptingGCHandleWeakness m_Weakness;
    ScriptingObjectPtr m_Object;
};

namespace Scripting
{
    bool HasScriptingRuntime();
    // Stores the native pointer inside a managed engine-object wrapper; null detaches it.
    void SetCachedPtrOnScriptingWrapper(ScriptingObjectPtr wrapper, void* nativeObject);
}
