#include "Runtime/BaseClasses/ScriptBindings/ComponentBindings.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scripting/Marshalling/OzmarObjectMarshallers.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"

_MonoObject* Component_Get_Custom_PropTransform(_MonoObject* self)
{
    Ozmar::Component* const component = Marshalling::NativeOfWrapper<Ozmar::Component>(ScriptingObjectPtr(self));
    if (component == nullptr)
        Scripting::RaiseNullExceptionObject(ScriptingObjectPtr(self));
    GameObject* const gameObject = component->GetGameObjectPtr();
    if (gameObject == nullptr)
        scripting_raise_exception(Scripting::CreateOzmarException("The component is not attached to any game object!"));
    if (gameObject->GetComponentCount() == 0)
        return nullptr;
    return Scripting::ScriptingWrapperFor(gameObject->GetComponentPtrAtIndex(0)).GetBackendPointer();
}

void RegisterComponentBindings()
{
    scripting_add_internal_call("OzmarEngine.Component::get_transform", reinterpret_cast<const void*>(&Component_Get_Custom_PropTransform));
}
