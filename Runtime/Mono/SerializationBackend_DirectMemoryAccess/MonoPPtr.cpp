#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/MonoPPtr.h"

#include "Runtime/BaseClasses/IPersistentManager.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

#include <stdio.h>

char* CalculateMonoPPtrTypeString(char* buffer, ScriptingClassPtr klass)
{
    const char* name = klass != nullptr ? scripting_class_get_name(klass) : nullptr;
    // "PPtr<$", ">" and the terminating zero take 8 of the bytes.
    const int kLongestName = int(kMonoPPtrTypeStringBufferSize) - 8;
    snprintf(buffer, kMonoPPtrTypeStringBufferSize, "PPtr<$%.*s>", kLongestName, name != nullptr ? name : "");
    return buffer;
}

ScriptingObjectPtr TransferPPtrToMonoObjectUnChecked(int instanceID, TransferInstructionFlags flags)
{
    if ((flags & kThreadedSerialization) == 0)
        return Scripting::GetScriptingWrapperForInstanceID(instanceID);
    if (instanceID == 0)
        return nullptr;

    {
        // Objects are created and destroyed on other threads meanwhile: the
        // map entry and its wrapper are taken together.
        ObjectCreationLockScope lock;
        if (Object* object = Object::LookUpInstanceID(instanceID))
            return Scripting::ScriptingWrapperFor(object);
    }
    // Preallocation takes the persistent manager's own locks; holding the
    // creation lock across it could deadlock against the main thread.
    IPersistentManager* manager = GetIPersistentManager();
    Object* object = manager != nullptr ? manager->PreallocateObjectThreaded(instanceID, 0) : nullptr;
    return object != nullptr ? Scripting::ScriptingWrapperFor(object) : ScriptingObjectPtr();
}

ScriptingObjectPtr TransferPPtrToMonoObject(int instanceID, ScriptingClassPtr klass, const DataToCreateNullWrapper*, TransferInstructionFlags flags)
{
    ScriptingObjectPtr wrapper = TransferPPtrToMonoObjectUnChecked(instanceID, flags);
    if (wrapper.IsNull() || klass == nullptr)
        return wrapper;
    const ScriptingClassPtr wrapperClass = scripting_object_get_class(wrapper);
    if (wrapperClass == klass || scripting_class_is_subclass_of(wrapperClass, klass))
        return wrapper;
    return nullptr;
}
