#include "Modules/IMGUI/GUIStyleBindings.h"

#include "Modules/IMGUI/GUIStyle.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"
#include "Runtime/Scripting/ScriptingNativeValueWrapper.h"

namespace GUIStyleBindings
{
    GUIStyle* Internal_Create()
    {
        return new (kMemDefault, alignof(GUIStyle), __FILE__, __LINE__) GUIStyle();
    }

    void Internal_Destroy(GUIStyle* style)
    {
        delete_internal(style, kMemDefault);
    }
}

namespace
{
    GUIStyle& Receiver(_MonoObject* self)
    {
        return ReceiverValue<GUIStyle>(self);
    }

    void* GUIStyle_CUSTOM_Internal_Create()
    {
        return GUIStyleBindings::Internal_Create();
    }

    void GUIStyle_CUSTOM_Internal_Destroy(void* style)
    {
        GUIStyleBindings::Internal_Destroy(static_cast<GUIStyle*>(style));
    }

    _MonoString* GUIStyle_CUSTOM_get_name(_MonoObject* self)
    {
        const GUIStyle& style = Receiver(self);
        return scripting_string_new(style.m_Name.c_str(), int(style.m_Name.size())).GetBackendPointer();
    }

    void GUIStyle_CUSTOM_set_name(_MonoObject* self, _MonoString* name)
    {
        GUIStyle& style = Receiver(self);
        style.m_Name = name != nullptr ? scripting_cpp_string_for(ScriptingStringPtr(name)) : core::string();
    }
}

void RegisterGUIStyleBindings()
{
    scripting_add_internal_call("OzmarEngine.GUIStyle::Internal_Create", reinterpret_cast<const void*>(&GUIStyle_CUSTOM_Internal_Create));
    scripting_add_internal_call("OzmarEngine.GUIStyle::Internal_Destroy", reinterpret_cast<const void*>(&GUIStyle_CUSTOM_Internal_Destroy));
    scripting_add_internal_call("OzmarEngine.GUIStyle::get_name", reinterpret_cast<const void*>(&GUIStyle_CUSTOM_get_name));
    scripting_add_internal_call("OzmarEngine.GUIStyle::set_name", reinterpret_cast<const void*>(&GUIStyle_CUSTOM_set_name));
}
