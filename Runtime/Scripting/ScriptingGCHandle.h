#pragma once
// A handle of the managed collector that keeps a managed object (a script
// instance, an engine object's wrapper, a cached array) for native code:
// strong (the object stays alive) or weak (it may be collected; the handle
// then resolves to null). The handle functions are the scripting runtime's,
// installed as a backend when it starts; until then no handle can be made
// and every handle stays empty (-1). Handles are plain values, no lock.

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

#include <stdint.h>

enum ScriptingGCHandleWeakness
{
    kGCHandleNone = 0,
    kGCHandleWeak = 1,
    kGCHandleStrong = 2,
};

// The runtime's 32-bit handle, zero-extended.
typedef uint64_t ScriptingBackendNativeGCHandle;
const ScriptingBackendNativeGCHandle kScriptingNoGCHandle = ScriptingBackendNativeGCHandle(-1);

// What the scripting runtime provides; every function is set. `acquire` is
// asked for a weak handle (kGCHandleWeak) or a pinned strong one (any other
// weakness).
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
        , m_Weakness(kGCHandleNone)
        , m_Object(nullptr)
    {
    }

    // Stores the weakness first. A null object (or no runtime) empties the
    // handle and keeps m_Object; otherwise a weak handle for kGCHandleWeak
    // and a pinned strong one for any other weakness, with the object cached
    // for a strong handle only. A previous handle is not released.
    void Acquire(ScriptingObjectPtr object, ScriptingGCHandleWeakness weakness);
    void AcquireWeak(ScriptingObjectPtr object) { Acquire(object, kGCHandleWeak); }
    void AcquireStrong(ScriptingObjectPtr object) { Acquire(object, kGCHandleStrong); }
    // Frees the runtime handle unless empty; the fields stay as they are, so
    // holders use ReleaseAndClear to free exactly once.
    void Release() const;
    // Empty, weakness none; m_Object is left and never read again.
    void Clear() { Acquire(nullptr, kGCHandleNone); }
    void ReleaseAndClear();

    bool HasTarget() const { return m_Handle != kScriptingNoGCHandle; }
    ScriptingBackendNativeGCHandle GetHandle() const { return m_Handle; }
    ScriptingGCHandleWeakness GetWeakness() const { return m_Weakness; }
    // A strong handle yields its cached object without a runtime call;
    // otherwise empty gives null and anything else asks the runtime.
    ScriptingObjectPtr Resolve() const;

    static ScriptingObjectPtr ResolveBackendNativeGCHandle(ScriptingBackendNativeGCHandle handle);
    // Adopts a raw runtime handle made elsewhere; it resolves through the runtime.
    static ScriptingGCHandle FromScriptingBackendNativeGCHandle(ScriptingBackendNativeGCHandle handle);
    static ScriptingBackendNativeGCHandle ToScriptingBackendNativeGCHandle(const ScriptingGCHandle& handle) { return handle.m_Handle; }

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
