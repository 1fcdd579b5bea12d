#include "Runtime/GfxDevice/vulkan/VulkanSupport.h"

#include "Runtime/Logging/LogConsole.h"

#include <dlfcn.h>
#include <vulkan/vulkan.h>

namespace
{
    const char kVulkanLoaderName[] = "libvulkan.so.1";

    // The instance lives only for the question; the loader is closed again.
    int DetectWithLoader(void* loader)
    {
        PFN_vkGetInstanceProcAddr getInstanceProcAddr =
            reinterpret_cast<PFN_vkGetInstanceProcAddr>(dlsym(loader, "vkGetInstanceProcAddr"));
        if (getInstanceProcAddr == nullptr)
            return vk::kVulkanUnsupported;
        PFN_vkCreateInstance createInstance =
            reinterpret_cast<PFN_vkCreateInstance>(getInstanceProcAddr(VK_NULL_HANDLE, "vkCreateInstance"));
        if (createInstance == nullptr)
            return vk::kVulkanUnsupported;

        VkApplicationInfo application = {};
        application.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
        application.apiVersion = VK_API_VERSION_1_0;
        VkInstanceCreateInfo createInfo = {};
        createInfo.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
        createInfo.pApplicationInfo = &application;
        VkInstance instance = VK_NULL_HANDLE;
        if (createInstance(&createInfo, nullptr, &instance) != VK_SUCCESS || instance == VK_NULL_HANDLE)
            return vk::kVulkanUnsupported;

        PFN_vkEnumeratePhysicalDevices enumeratePhysicalDevices =
            reinterpret_cast<PFN_vkEnumeratePhysicalDevices>(getInstanceProcAddr(instance, "vkEnumeratePhysicalDevices"));
        PFN_vkDestroyInstance destroyInstance =
            reinterpret_cast<PFN_vkDestroyInstance>(getInstanceProcAddr(instance, "vkDestroyInstance"));
        uint32_t deviceCount = 0;
        const bool counted = enumeratePhysicalDevices != nullptr
            && enumeratePhysicalDevices(instance, &deviceCount, nullptr) == VK_SUCCESS;
        if (destroyInstance != nullptr)
            destroyInstance(instance, nullptr);
        return counted && deviceCount > 0 ? vk::kVulkanSupported : vk::kVulkanUnsupported;
    }
}

namespace vk
{
    int CheckVulkanSupport()
    {
        return CheckVulkanSupport(kVulkanLoaderName);
    }

    int CheckVulkanSupport(const char* loaderName)
    {
        int result = kVulkanUnsupported;
        void* loader = loaderName != nullptr ? dlopen(loaderName, RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (loader != nullptr)
        {
            result = DetectWithLoader(loader);
            dlclose(loader);
        }
        printf_console("Vulkan detection: %d\n", result);
        return result;
    }
}
