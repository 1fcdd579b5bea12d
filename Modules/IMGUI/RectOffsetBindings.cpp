#include "Modules/IMGUI/RectOffsetBindings.h"

#include "Modules/IMGUI/RectOffset.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"
#include "Runtime/Scripting/ScriptingNativeValueWrapper.h"

namespace RectOffsetBindings
{
    RectOffset* InternalCreate()
    {
        return new (kMemDefault, alignof(RectOffset), __FILE__, __LINE__) RectOffset();
    }

    void InternalDestroy(RectOffset* offset)
    {
        delete_internal(offset, kMemDefault);
    }
}

namespace
{
    RectOffset& RectOffsetReceiver(_MonoObject* self)
    {
        return ReceiverValue<RectOffset>(self);
    }

    void* RectOffset_CUSTOM_InternalCreate()
    {
        return RectOffsetBindings::InternalCreate();
    }

    void RectOffset_CUSTOM_InternalDestroy(void* offset)
    {
        RectOffsetBindings::InternalDestroy(static_cast<RectOffset*>(offset));
    }

    int RectOffset_CUSTOM_get_left(_MonoObject* self) { return RectOffsetReceiver(self).left; }
    void RectOffset_CUSTOM_set_left(_MonoObject* self, int value) { RectOffsetReceiver(self).left = value; }
    int RectOffset_CUSTOM_get_right(_MonoObject* self) { return RectOffsetReceiver(self).right; }
    void RectOffset_CUSTOM_set_right(_MonoObject* self, int value) { RectOffsetReceiver(self).right = value; }
    int RectOffset_CUSTOM_get_top(_MonoObject* self) { return RectOffsetReceiver(self).top; }
    void RectOffset_CUSTOM_set_top(_MonoObject* self, int value) { RectOffsetReceiver(self).top = value; }
    int RectOffset_CUSTOM_get_bottom(_MonoObject* self) { return RectOffsetReceiver(self).bottom; }
    void RectOffset_CUSTOM_set_bottom(_MonoObject* self, int value) { RectOffsetReceiver(self).bottom = value; }
}

void RegisterRectOffsetBindings()
{
    scripting_add_internal_call("OzmarEngine.RectOffset::InternalCreate", reinterpret_cast<const void*>(&RectOffset_CUSTOM_InternalCreate));
    scripting_add_internal_call("OzmarEngine.RectOffset::InternalDestroy", reinterpret_cast<const void*>(&RectOffset_CUSTOM_InternalDestroy));
    scripting_add_internal_call("OzmarEngine.RectOffset::get_left", reinterpret_cast<const void*>(&RectOffset_CUSTOM_get_left));
    scripting_add_internal_call("OzmarEngine.RectOffset::set_left", reinterpret_cast<const void*>(&RectOffset_CUSTOM_set_left));
    scripting_add_internal_call("OzmarEngine.RectOffset::get_right", reinterpret_cast<const void*>(&RectOffset_CUSTOM_get_right));
    scripting_add_internal_call("OzmarEngine.RectOffset::set_right", reinterpret_cast<const void*>(&RectOffset_CUSTOM_set_right));
    scripting_add_internal_call("OzmarEngine.RectOffset::get_top", reinterpret_cast<const void*>(&RectOffset_CUSTOM_get_top));
    scripting_add_internal_call("OzmarEngine.RectOffset::set_top", reinterpret_cast<const void*>(&RectOffset_CUSTOM_set_top));
    scripting_add_internal_call("OzmarEngine.RectOffset::get_bottom", reinterpret_cast<const void*>(&RectOffset_CUSTOM_get_bottom));
    scripting_add_internal_call("OzmarEngine.RectOffset::set_bottom", reinterpret_cast<const void*>(&RectOffset_CUSTOM_set_bottom));
}
