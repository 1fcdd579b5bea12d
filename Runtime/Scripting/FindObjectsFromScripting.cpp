#include "Runtime/Scripting/FindObjectsFromScripting.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingClassQueries.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    // Up to this many wrappers (1,992 bytes) stay on the stack.
    const size_t kStackWrapperCount = 249;

    bool IsActiveSceneObject(Object& object)
    {
        if (object.IsPersistent())
            return false;
        if (object.Is<GameObject>())
            return static_cast<GameObject&>(object).IsActive();
        if (!object.Is<Ozmar::Component>() || HostsScriptableObject(object))
            return true;
        const GameObject* gameObject = static_cast<Ozmar::Component&>(object).GetGameObjectPtr();
        return gameObject != nullptr && gameObject->IsActive();
    }

    bool PassesFilter(Object& object, Scripting::FindMode mode)
    {
        if (IsEditorOnlyObject(object) && mode != Scripting::kFindAnything)
            return false;
        return mode != Scripting::kFindActiveSceneObjects || IsActiveSceneObject(object);
    }
}

ScriptingArrayPtr Scripting::FindObjectsOfType(ScriptingSystemTypeObjectPtr type, FindMode mode)
{
    const ScriptingClassPtr klass = scripting_class_from_systemtypeinstance(type);
    if (klass == nullptr)
    {
        DebugStringToFile("FindAllObjectsOfType: Invalid Type", __FILE__, __LINE__, -1, kError);
        return nullptr;
    }
    const Ozmar::Type* nativeType = GetTypeFromScriptingClass(klass);
    if (nativeType == nullptr)
    {
        DebugStringToFile(Format("FindAllObjectsOfType: The type has to be derived from OzmarEngine.Object. Type is %s.", scripting_class_get_name(klass)),
            __FILE__, __LINE__, -1, kError);
        return nullptr;
    }

    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(nativeType, objects, true);

    ScriptingObjectPtr stackWrappers[kStackWrapperCount];
    dynamic_array<ScriptingObjectPtr> heapWrappers(kMemTempAlloc);
    ScriptingObjectPtr* wrappers = stackWrappers;
    if (objects.size() > kStackWrapperCount)
    {
        heapWrappers.resize_initialized(objects.size());
        wrappers = heapWrappers.data();
    }
    int count = 0;
    for (Object* object : objects)
    {
        if (!PassesFilter(*object, mode))
            continue;
        const ScriptingObjectPtr wrapper = ScriptingWrapperFor(object);
        if (wrapper.IsNull())
            continue;
        const ScriptingClassPtr wrapperClass = scripting_object_get_class(wrapper);
        if (wrapperClass != klass && !scripting_class_is_subclass_of(wrapperClass, klass))
            continue;
        wrappers[count++] = wrapper;
    }
    return CreateScriptingArrayFromScriptingObjects(wrappers, count, klass);
}
