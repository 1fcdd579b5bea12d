#pragma once
// What the rest of the engine asks of the running Vulkan device for native
// plug-ins. The back-end's device implements it and announces itself with
// SetVKGfxDeviceCore while it exists; until then there is no device and every
// operation that needs one is refused by its caller.

#include "Runtime/PluginInterface/Headers/IOzmarGraphicsVulkan.h"

#include <stdint.h>

namespace vk
{
    // How the device prepares itself before one plug-in event.
    struct PluginEventConfig
    {
        OzmarVulkanEventRenderPassPrecondition renderPassPrecondition = kOzmarVulkanRenderPass_DontCare;
        OzmarVulkanGraphicsQueueAccess graphicsQueueAccess = kOzmarVulkanGraphicsQueueAccess_DontCare;
        bool ensurePreviousFrameSubmission = false;
        bool flushCommandBuffers = false;
        bool syncWorkerThreads = false;
        bool modifiesCommandBuffersState = false;
    };

    // The image behind a plug-in's texture request.
    enum PluginImageSource
    {
        kPluginImageNativeTexture, // a native texture pointer
        kPluginImageTextureID, // an engine texture identifier
        kPluginImageRenderBuffer, // a render surface's colour image
        kPluginImageRenderBufferResolve // a render surface's resolve image
    };

    struct PluginImageRequest
    {
        PluginImageSource source;
        const void* object; // the texture or render surface; unused for an identifier
        uint32_t textureID;
        const VkImageSubresource* subresource; // null: the whole image
        VkImageLayout layout;
        VkPipelineStageFlags stages;
        VkAccessFlags access;
        OzmarVulkanResourceAccessMode mode;
    };

    // What the main swap chain is made for: the window and the size it
    // covers, the size of its images (smaller in a downscaled full screen)
    // and how it presents.
    struct SwapChainConfiguration
    {
        void* window = nullptr;
        int windowWidth = 0;
        int windowHeight = 0;
        int renderWidth = 0;
        int renderHeight = 0;
        int refreshRate = 0;
        bool fullscreen = false;
        bool flag = false; // no caller sets it yet
        int vSyncCount = 0;
    };
}

class GfxDeviceVK
{
public:
    virtual ~GfxDeviceVK() {}

    // Stores or replaces the configuration applied when plug-in event id is issued.
    virtual void ConfigurePluginEvent(int32_t id, const vk::PluginEventConfig& config) = 0;
    // Enters rendering mode and re-applies the current viewport and scissor.
    virtual void EnsureInsideRenderPassForPlugin() = 0;
    // Ends any open render pass.
    virtual void EnsureOutsideRenderPassForPlugin() = 0;
    // Instance, devices, queue and the device's pipeline cache (or null).
    virtual void GetPluginInstance(OzmarVulkanInstance& instance) = 0;
    // The command buffer being recorded on the render thread, or for queue
    // access the submission thread's; false when there is none.
    virtual bool GetPluginCommandRecordingState(OzmarVulkanRecordingState& state, OzmarVulkanGraphicsQueueAccess queueAccess) = 0;
    // Optionally flushes, then runs the callback on the submission thread
    // with queue access.
    virtual void PluginQueueAccess(OzmarRenderingEventAndData callback, int32_t id, void* userData, bool flush) = 0;
    // Fetches the image (writable for write access) and, unless observing
    // only, records the barrier into the command buffer; then describes it.
    // False when the image cannot be had or the barrier fails.
    virtual bool AccessImageForPlugin(const vk::PluginImageRequest& request, VkCommandBuffer commandBuffer, OzmarVulkanImage& image) = 0;
    // The same for a buffer: the barrier's handle is reported, or the
    // current one when observing only.
    virtual bool AccessBufferForPlugin(void* nativeBuffer, VkPipelineStageFlags stages, VkAccessFlags access,
        OzmarVulkanResourceAccessMode mode, VkCommandBuffer commandBuffer, OzmarVulkanBuffer& buffer) = 0;
    // Creates the main swap chain or resets it to the configuration. A
    // device that cannot present refuses.
    virtual VkResult UpdatePrimarySwapChain(const vk::SwapChainConfiguration& configuration)
    {
        (void)configuration;
        return VK_ERROR_INITIALIZATION_FAILED;
    }
};

// The running Vulkan device, or null.
GfxDeviceVK* GetVKGfxDeviceCore();
// Called by the device when it starts (with itself) and when it ends (null).
void SetVKGfxDeviceCore(GfxDeviceVK* device);
