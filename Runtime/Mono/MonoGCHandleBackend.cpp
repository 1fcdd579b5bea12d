#include "Runtime/Mono/MonoGCHandleBackend.h"

#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingGCHandle.h"

namespace
{
    ScriptingBackendNativeGCHandle Acquire(ScriptingObjectPtr object, ScriptingGCHandleWeakness weakness)
    {
        // Weak handles track resurrection; every other one is pinned.
        if (weakness == kGCHandleWeak)
            return mono_gchandle_new_weakref(object, true);
        return mono_gchandle_new(object, true);
    }

    void Release(ScriptingBackendNativeGCHandle handle)
    {
        mono_gchandle_free(uint32_t(handle));
    }

    ScriptingObjectPtr Resolve(ScriptingBackendNativeGCHandle handle)
    {
        return mono_gchandle_get_target(uint32_t(handle));
    }

    // The wrapper's "m_CachedPtr" field, the first one of the managed Object.
    void SetCachedPtr(ScriptingObjectPtr wrapper, void* nativeObject)
    {
        MonoClassField* const field = mono_class_get_field_from_name(mono_object_get_class(wrapper), "m_CachedPtr");
        if (field != nullptr)
            mono_field_set_value(wrapper, field, &nativeObject);
    }

    const ScriptingGCHandleBackend kMonoBackend = { &Acquire, &Release, &Resolve, &SetCachedPtr };
}

const ScriptingGCHandleBackend& GetMonoGCHandleBackend()
{
    return kMonoBackend;
}
