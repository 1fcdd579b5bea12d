#include "Runtime/Scripting/ScriptingObjectWrapper.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingManager.h"

#include <string.h>

namespace
{
    // Managed object layout (64-bit): a 16-byte header, then the first field,
    // which in an engine-object wrapper or a tracked reference's managed
    // object holds the native address (a plain pointer, no write barrier).
    const size_t kFirstFieldOffset = 16;

    void*& FirstFieldOf(ScriptingObjectPtr object)
    {
        return *reinterpret_cast<void**>(reinterpret_cast<char*>(object.GetBackendPointer()) + kFirstFieldOffset);
    }

    bool IsOrDerivesFrom(ScriptingClassPtr klass, ScriptingClassPtr base)
    {
        return base != nullptr && (klass == base || scripting_class_is_subclass_of(klass, base));
    }

    const Ozmar::Type* ScriptComponentType()
    {
        return Ozmar::Type::FindTypeByName("MonoBehaviour");
    }

    const dynamic_array<ScriptingClassPtr>* NativeTypeTable()
    {
        const ScriptingManager* manager = GetScriptingManagerPtr();
        return manager != nullptr ? &manager->GetNativeTypeToScriptingClass() : nullptr;
    }

    ScriptingClassPtr TableEntry(const dynamic_array<ScriptingClassPtr>& table, const Ozmar::Type* type)
    {
        const uint32_t index = type->GetRuntimeTypeIndex();
        return index < table.size() ? table[index] : nullptr;
    }
}

ScriptingObjectPtr Scripting::ScriptingWrapperFor(Object* object)
{
    if (object == nullptr)
        return nullptr;
    ScriptingObjectPtr cached = object->GetCachedScriptingObject();
    if (!cached.IsNull())
        return cached;
    if (object->IsAScriptedObject())
        return nullptr;
    ScriptingClassPtr klass = ScriptingWrapperClassForNativeType(object->GetType());
    if (klass == nullptr)
        return nullptr;
    return scripting_ozmar_engine_object_new(klass, object);
}

ScriptingClassPtr Scripting::ScriptingWrapperClassForNativeType(const Ozmar::Type* type)
{
    const dynamic_array<ScriptingClassPtr>* table = NativeTypeTable();
    if (table == nullptr)
        return nullptr;
    const Ozmar::Type* const root = TypeOf<Object>();
    for (; type != nullptr; type = type->GetBaseClass())
    {
        if (ScriptingClassPtr klass = TableEntry(*table, type))
            return klass;
        if (type->GetBaseClass() == root)
            return nullptr;
    }
    return nullptr;
}

ScriptingClassPtr Scripting::TypeToScriptingType(const Ozmar::Type* type)
{
    const dynamic_array<ScriptingClassPtr>* table = NativeTypeTable();
    if (table == nullptr || type == nullptr)
        return nullptr;
    return TableEntry(*table, type);
}

const Ozmar::Type* Scripting::GetTypeFromScriptingClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    const Ozmar::Type* const scriptComponentType = ScriptComponentType();
    for (; klass != nullptr; klass = scripting_class_get_parent(klass))
    {
        if (!IsOrDerivesFrom(klass, core.Object))
            return nullptr;
        const char* name = scripting_class_get_name(klass);
        // Script objects are script components on the native side.
        if (strcmp(name, "ScriptableObject") == 0 && strcmp(scripting_class_get_namespace(klass), "OzmarEngine") == 0)
            name = "MonoBehaviour";
        const Ozmar::Type* type = Ozmar::Type::FindTypeByName(name);
        if (type == nullptr)
            continue;
        const bool isScriptClass = IsOrDerivesFrom(klass, core.MonoBehaviour) || IsOrDerivesFrom(klass, core.ScriptableObject);
        const bool isScriptType = scriptComponentType != nullptr && type->IsDerivedFrom(scriptComponentType);
        if (isScriptClass == isScriptType)
            return type;
    }
    return nullptr;
}

ScriptingObjectPtr Scripting::ConnectScriptingWrapperToObject(ScriptingObjectPtr wrapper, Object* object)
{
    if (object == nullptr)
        return nullptr;
    ObjectCreationLockScope lock;
    ScriptingObjectPtr bound = object->GetCachedScriptingObject();
    if (!bound.IsNull() || wrapper.IsNull())
        return bound;
    SetCachedPtrOnScriptingWrapper(wrapper, object);
    object->SetCachedScriptingObject(wrapper);
    return wrapper;
}

Object* Scripting::GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr wrapper)
{
    if (wrapper.IsNull())
        return nullptr;
    return static_cast<Object*>(FirstFieldOf(wrapper));
}

int Scripting::GetInstanceIDFor(ScriptingObjectPtr wrapper)
{
    const Object* object = GetCachedPtrFromScriptingWrapper(wrapper);
    return object != nullptr ? object->GetInstanceID() : 0;
}

ScriptingObjectPtr Scripting::GetScriptingWrapperForInstanceID(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = Object::LookUpInstanceID(instanceID);
    if (object == nullptr)
        object = ReadObjectFromPersistentManager(instanceID);
    return ScriptingWrapperFor(object);
}

ScriptingObjectPtr Scripting::TrackedReferenceBaseToScriptingObjectImpl(TrackedReferenceBase* reference, ScriptingClassPtr klass)
{
    if (reference == nullptr)
        return nullptr;
    ScriptingGCHandle& handle = reference->m_MonoObjectReference;
    if (handle.HasTarget())
    {
        ScriptingObjectPtr existing = handle.Resolve();
        if (!existing.IsNull())
            return existing;
        handle.ReleaseAndClear();
    }
    ScriptingObjectPtr object = scripting_object_new(klass);
    if (object.IsNull())
        return nullptr;
    handle.AcquireStrong(object);
    FirstFieldOf(object) = reference;
    return object;
}

ScriptingObjectPtr scripting_ozmar_engine_object_new(ScriptingClassPtr klass, Object* nativeObject)
{
    ScriptingObjectPtr wrapper = scripting_object_new(klass);
    if (wrapper.IsNull())
        return nullptr;
    return Scripting::ConnectScriptingWrapperToObject(wrapper, nativeObject);
}

ScriptingObjectPtr scripting_ozmar_engine_object_new_and_invoke_default_constructor(ScriptingClassPtr klass, Object* nativeObject,
    ScriptingExceptionPtr* exception)
{
    ScriptingObjectPtr created = scripting_object_new(klass);
    if (created.IsNull())
        return nullptr;
    ScriptingObjectPtr bound = Scripting::ConnectScriptingWrapperToObject(created, nativeObject);
    // A wrapper another thread bound first has had its constructor run.
    if (bound == created)
        scripting_object_invoke_default_constructor(created, exception);
    return bound;
}
