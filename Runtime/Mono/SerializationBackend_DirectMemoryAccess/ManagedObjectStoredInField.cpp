#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectStoredInField.h"

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceAccess.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"

ScriptingObjectPtr NewManagedObjectWithDefaultConstructor(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return ScriptingObjectPtr();
    ScriptingObjectPtr object = scripting_object_new(klass);
    if (!object.IsNull())
        Scripting::RuntimeObjectInitLogException(object);
    return object;
}

GeneralMonoObject GetOrCreateObjectStoredInField(ScriptingFieldPtr field, const GeneralMonoObject& container, bool storeBack)
{
    GeneralMonoObject held;
    if (container.object.IsNull() || field == nullptr)
        return held;
    char* slot = GetFieldAddress(container, int32_t(scripting_field_get_offset(field)));
    held.klass = scripting_class_from_type(scripting_field_get_type(field));
    held.object = ScriptingObjectPtr(LoadManagedReference<MonoObject>(slot));
    if (held.object.IsNull())
    {
        held.object = NewManagedObjectWithDefaultConstructor(held.klass);
        if (storeBack && !held.object.IsNull())
            StoreManagedReference(slot, held.object.GetBackendPointer());
    }
    return held;
}
