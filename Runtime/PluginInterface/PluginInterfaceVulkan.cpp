#include "Runtime/PluginInterface/PluginInterfaceVulkan.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/vulkan/VKApiFunctions.h"
#include "Runtime/PluginInterface/PluginInterface.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <string.h>

// Every operation that needs the device asks GetVKGfxDeviceCore and answers
// false, null or nothing while there is none. Nothing here writes a message.
namespace
{
    // Set from plug-ins' load entry points, before the device exists.
    OzmarVulkanInitCallback s_InitCallback;
    void* s_InitCallbackUserData;
    bool s_OffscreenSwapchain;

    bool InterceptInitializationImpl(OzmarVulkanInitCallback callback, void* userData)
    {
        if (callback == nullptr || IsGfxDevice())
            return false;
        s_InitCallback = callback;
        s_InitCallbackUserData = userData;
        return true;
    }

    PFN_vkVoidFunction InterceptApiCallImpl(const char* name, PFN_vkVoidFunction function)
    {
        if (name == nullptr)
            return nullptr;
        size_t count = 0;
        const vulkan::InterceptableFunction* entries = vulkan::GetInterceptableFunctions(count);
        for (size_t i = 0; i < count; ++i)
        {
            if (strcmp(name, entries[i].name) != 0)
                continue;
            const PFN_vkVoidFunction previous = vulkan::ReadFunctionSlot(entries[i]);
            vulkan::WriteFunctionSlot(entries[i], function);
            return previous;
        }
        return nullptr;
    }

    void ConfigureEventImpl(int32_t eventId, const OzmarVulkanPluginEventConfig* config)
    {
        if (GfxDeviceVK* device = GetVKGfxDeviceCore())
            device->ConfigurePluginEvent(eventId, vk::MakePluginEventConfig(config));
    }

    OzmarVulkanInstance InstanceImpl()
    {
        OzmarVulkanInstance instance;
        memset(&instance, 0, sizeof(instance));
        if (GfxDeviceVK* device = GetVKGfxDeviceCore())
            device->GetPluginInstance(instance);
        return instance;
    }

    void ClearRecordingState(OzmarVulkanRecordingState& state)
    {
        memset(&state, 0, sizeof(state));
        state.subPassIndex = -1;
    }

    bool CommandRecordingStateImpl(OzmarVulkanRecordingState* state, OzmarVulkanGraphicsQueueAccess queueAccess)
    {
        if (state == nullptr)
            return false;
        ClearRecordingState(*state);
        GfxDeviceVK* device = GetVKGfxDeviceCore();
        if (device == nullptr || !device->GetPluginCommandRecordingState(*state, queueAccess))
        {
            ClearRecordingState(*state);
            return false;
        }
        return true;
    }

    // The recording state on the render thread, or false without one.
    bool GetRenderThreadCommandBuffer(GfxDeviceVK& device, VkCommandBuffer& commandBuffer)
    {
        OzmarVulkanRecordingState state;
        ClearRecordingState(state);
        if (!device.GetPluginCommandRecordingState(state, kOzmarVulkanGraphicsQueueAccess_DontCare))
            return false;
        commandBuffer = state.commandBuffer;
        return true;
    }

    // Textures, texture identifiers and render surfaces: observing needs no
    // recording state unless the image is a render surface's; reading and
    // writing need one to record the barrier into.
    bool AccessImage(const vk::PluginImageRequest& request, OzmarVulkanImage* out)
    {
        if (out == nullptr)
            return false;
        const bool renderSurface = request.source == vk::kPluginImageRenderBuffer || request.source == vk::kPluginImageRenderBufferResolve;
        if (request.source != vk::kPluginImageTextureID && request.object == nullptr)
            return false;
        // Render surfaces are never handed out for writing.
        if (renderSurface && request.mode == kOzmarVulkanResourceAccess_Write)
            return false;
        GfxDeviceVK* device = GetVKGfxDeviceCore();
        if (device == nullptr)
            return false;
        VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
        const bool needsRecordingState = renderSurface || request.mode != kOzmarVulkanResourceAccess_ObserveOnly;
        if (!GetRenderThreadCommandBuffer(*device, commandBuffer) && needsRecordingState)
            return false;
        OzmarVulkanImage image;
        memset(&image, 0, sizeof(image));
        if (!device->AccessImageForPlugin(request, commandBuffer, image))
            return false;
        image.layout = VkImageLayout(0);
        *out = image;
        return true;
    }

    vk::PluginImageRequest MakeImageRequest(vk::PluginImageSource source, const void* object, uint32_t textureID, const VkImageSubresource* subresource,
        VkImageLayout layout, VkPipelineStageFlags stages, VkAccessFlags access, OzmarVulkanResourceAccessMode mode)
    {
        vk::PluginImageRequest request = { source, object, textureID, subresource, layout, stages, access, mode };
        return request;
    }

    bool TextureImpl(void* nativeTexture, const VkImageSubresource* subresource, VkImageLayout layout, VkPipelineStageFlags stages,
        VkAccessFlags access, OzmarVulkanResourceAccessMode mode, OzmarVulkanImage* out)
    {
        return AccessImage(MakeImageRequest(vk::kPluginImageNativeTexture, nativeTexture, 0, subresource, layout, stages, access, mode), out);
    }

    bool RenderBufferTextureImpl(OzmarRenderBuffer renderBuffer, const VkImageSubresource* subresource, VkImageLayout layout,
        VkPipelineStageFlags stages, VkAccessFlags access, OzmarVulkanResourceAccessMode mode, OzmarVulkanImage* out)
    {
        return AccessImage(MakeImageRequest(vk::kPluginImageRenderBuffer, renderBuffer, 0, subresource, layout, stages, access, mode), out);
    }

    bool RenderBufferResolveTextureImpl(OzmarRenderBuffer renderBuffer, const VkImageSubresource* subresource, VkImageLayout layout,
        VkPipelineStageFlags stages, VkAccessFlags access, OzmarVulkanResourceAccessMode mode, OzmarVulkanImage* out)
    {
        return AccessImage(MakeImageRequest(vk::kPluginImageRenderBufferResolve, renderBuffer, 0, subresource, layout, stages, access, mode), out);
    }

    bool TextureByIDImpl(uint32_t textureID, const VkImageSubresource* subresource, VkImageLayout layout, VkPipelineStageFlags stages,
        VkAccessFlags access, OzmarVulkanResourceAccessMode mode, OzmarVulkanImage* out)
    {
        return AccessImage(MakeImageRequest(vk::kPluginImageTextureID, nullptr, textureID, subresource, layout, stages, access, mode), out);
    }

    bool BufferImpl(void* nativeBuffer, VkPipelineStageFlags stages, VkAccessFlags access, OzmarVulkanResourceAccessMode mode, OzmarVulkanBuffer* out)
    {
        if (nativeBuffer == nullptr || out == nullptr)
            return false;
        GfxDeviceVK* device = GetVKGfxDeviceCore();
        if (device == nullptr)
            return false;
        VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
        if (!GetRenderThreadCommandBuffer(*device, commandBuffer) && mode != kOzmarVulkanResourceAccess_ObserveOnly)
            return false;
        OzmarVulkanBuffer buffer;
        memset(&buffer, 0, sizeof(buffer));
        if (!device->AccessBufferForPlugin(nativeBuffer, stages, access, mode, commandBuffer, buffer))
            return false;
        *out = buffer;
        return true;
    }

    void EnsureOutsideRenderPassImpl()
    {
        if (GfxDeviceVK* device = GetVKGfxDeviceCore())
            device->EnsureOutsideRenderPassForPlugin();
    }

    void EnsureInsideRenderPassImpl()
    {
        if (GfxDeviceVK* device = GetVKGfxDeviceCore())
            device->EnsureInsideRenderPassForPlugin();
    }

    void QueueImpl(OzmarRenderingEventAndData callback, int32_t eventId, void* userData, bool flush)
    {
        if (GfxDeviceVK* device = GetVKGfxDeviceCore())
            device->PluginQueueAccess(callback, eventId, userData, flush);
    }

    bool ConfigureSwapchainImpl(const OzmarVulkanSwapchainConfiguration* config)
    {
        if (config != nullptr && !IsGfxDevice())
            s_OffscreenSwapchain = config->mode == kOzmarVulkanSwapchainMode_Offscreen;
        return false;
    }

    IOzmarGraphicsVulkan s_GraphicsVulkan;

    void StaticInitializeIOzmarGraphicsVulkan(void*)
    {
        s_GraphicsVulkan.InterceptInitialization = &InterceptInitializationImpl;
        s_GraphicsVulkan.InterceptApiCall = &InterceptApiCallImpl;
        s_GraphicsVulkan.ConfigureEvent = &ConfigureEventImpl;
        s_GraphicsVulkan.Instance = &InstanceImpl;
        s_GraphicsVulkan.CommandRecordingState = &CommandRecordingStateImpl;
        s_GraphicsVulkan.Texture = &TextureImpl;
        s_GraphicsVulkan.RenderBufferTexture = &RenderBufferTextureImpl;
        s_GraphicsVulkan.RenderBufferResolveTexture = &RenderBufferResolveTextureImpl;
        s_GraphicsVulkan.Buffer = &BufferImpl;
        s_GraphicsVulkan.EnsureOutsideRenderPass = &EnsureOutsideRenderPassImpl;
        s_GraphicsVulkan.EnsureInsideRenderPass = &EnsureInsideRenderPassImpl;
        s_GraphicsVulkan.Queue = &QueueImpl;
        s_GraphicsVulkan.ConfigureSwapchain = &ConfigureSwapchainImpl;
        s_GraphicsVulkan.TextureByID = &TextureByIDImpl;
        GetOzmarInterfaces()->RegisterInterfaceSplit(OZMAR_IOZMARGRAPHICSVULKAN_GUID_HIGH, OZMAR_IOZMARGRAPHICSVULKAN_GUID_LOW,
            reinterpret_cast<IOzmarInterface*>(&s_GraphicsVulkan));
    }

    RegisterRuntimeInitializeAndCleanup s_RegisterGraphicsVulkan(&StaticInitializeIOzmarGraphicsVulkan, nullptr, kPluginInterfaceRecordsInitializeOrder);
}

IOzmarGraphicsVulkan* GetOzmarGraphicsVulkanInterface()
{
    return &s_GraphicsVulkan;
}

namespace vk
{
    PFN_vkGetInstanceProcAddr CustomGetInstanceProcAddr(PFN_vkGetInstanceProcAddr loaderLookup)
    {
        if (s_InitCallback == nullptr)
            return nullptr;
        return s_InitCallback(loaderLookup, s_InitCallbackUserData);
    }

    bool UseOffscreenSwapchain()
    {
        return s_OffscreenSwapchain;
    }

    PluginEventConfig MakePluginEventConfig(const OzmarVulkanPluginEventConfig* config)
    {
        PluginEventConfig result;
        if (config == nullptr)
        {
            result.ensurePreviousFrameSubmission = true;
            result.modifiesCommandBuffersState = true;
            return result;
        }
        if (config->renderPassPrecondition == kOzmarVulkanRenderPass_EnsureInside || config->renderPassPrecondition == kOzmarVulkanRenderPass_EnsureOutside)
            result.renderPassPrecondition = OzmarVulkanEventRenderPassPrecondition(config->renderPassPrecondition);
        if (config->graphicsQueueAccess == kOzmarVulkanGraphicsQueueAccess_Allow)
            result.graphicsQueueAccess = kOzmarVulkanGraphicsQueueAccess_Allow;
        result.ensurePreviousFrameSubmission = (config->flags & kOzmarVulkanEventConfigFlag_EnsurePreviousFrameSubmission) != 0;
        result.flushCommandBuffers = (config->flags & kOzmarVulkanEventConfigFlag_FlushCommandBuffers) != 0;
        result.syncWorkerThreads = (config->flags & kOzmarVulkanEventConfigFlag_SyncWorkerThreads) != 0;
        result.modifiesCommandBuffersState = (config->flags & kOzmarVulkanEventConfigFlag_ModifiesCommandBuffersState) != 0;
        return result;
    }
}
