#pragma once
// The Vulkan back-end's function table: one pointer per entry point, named
// like it, through which the back-end makes every Vulkan call. Nothing is
// linked against the loader; the back-end fills the table when it loads the
// Vulkan library, and native plug-ins may replace device-level entries.

#include <stddef.h>
#include <vulkan/vulkan.h>

namespace vulkan
{
#define VK_DEVICE_FUNCTION(name) extern PFN_##name name;
#define VK_WINDOW_SYSTEM_FUNCTION(name) extern PFN_vkVoidFunction name;
#include "Runtime/GfxDevice/vulkan/VKApiFunctionList.h"
#undef VK_DEVICE_FUNCTION
#undef VK_WINDOW_SYSTEM_FUNCTION

    // One replaceable entry: its name and the address of its pointer.
    struct InterceptableFunction
    {
        const char* name;
        void* slot; // a function pointer of the entry's own type
    };

    // The entries plug-ins may replace, in the order of their list.
    const InterceptableFunction* GetInterceptableFunctions(size_t& count);

    // Reads or writes the function pointer at an entry's slot.
    PFN_vkVoidFunction ReadFunctionSlot(const InterceptableFunction& entry);
    void WriteFunctionSlot(const InterceptableFunction& entry, PFN_vkVoidFunction function);
}
