#include "Runtime/GfxDevice/vulkan/VKApiFunctions.h"

#include <string.h>

namespace vulkan
{
#define VK_DEVICE_FUNCTION(name) PFN_##name name = nullptr;
#define VK_WINDOW_SYSTEM_FUNCTION(name) PFN_vkVoidFunction name = nullptr;
#include "Runtime/GfxDevice/vulkan/VKApiFunctionList.h"
#undef VK_DEVICE_FUNCTION
#undef VK_WINDOW_SYSTEM_FUNCTION

    namespace
    {
        const InterceptableFunction kInterceptableFunctions[] = {
#define VK_DEVICE_FUNCTION(name) { #name, &name },
#define VK_WINDOW_SYSTEM_FUNCTION(name) { #name, &name },
#include "Runtime/GfxDevice/vulkan/VKApiFunctionList.h"
#undef VK_DEVICE_FUNCTION
#undef VK_WINDOW_SYSTEM_FUNCTION
        };
    }

    const InterceptableFunction* GetInterceptableFunctions(size_t& count)
    {
        count = sizeof(kInterceptableFunctions) / sizeof(kInterceptableFunctions[0]);
        return kInterceptableFunctions;
    }

    // Every function pointer has one size and representation; copying the
    // bytes keeps each slot's own type intact.
    PFN_vkVoidFunction ReadFunctionSlot(const InterceptableFunction& entry)
    {
        PFN_vkVoidFunction function;
        memcpy(&function, entry.slot, sizeof(function));
        return function;
    }

    void WriteFunctionSlot(const InterceptableFunction& entry, PFN_vkVoidFunction function)
    {
        memcpy(entry.slot, &function, sizeof(function));
    }
}
