#pragma once
// The Vulkan interface record for native plug-ins: wrapping the loader
// before the instance exists, replacing device-level entry points of the
// engine's function table, reading the instance and the command buffer being
// recorded, Vulkan handles of engine textures, render buffers and buffers
// with their barriers recorded, code run with graphics-queue access, and how
// the device prepares itself before each of the plug-in's events.
// Shared with separately compiled plug-ins: field order, widths and the
// platform's natural alignment are fixed.

#include "Runtime/PluginInterface/Headers/IOzmarInterface.h"

#include <stdbool.h>
#include <vulkan/vulkan.h>

#define OZMAR_IOZMARGRAPHICSVULKAN_GUID_HIGH 0x95355348D4EF4E11ULL
#define OZMAR_IOZMARGRAPHICSVULKAN_GUID_LOW 0x9789313DFCFFCC87ULL

// A render surface of the engine, opaque to plug-ins.
typedef struct OzmarRenderBufferOpaque* OzmarRenderBuffer;

// Returns the instance procedure lookup the engine is to use instead of the
// loader's own.
typedef PFN_vkGetInstanceProcAddr (*OzmarVulkanInitCallback)(PFN_vkGetInstanceProcAddr getInstanceProcAddr, void* userData);
typedef void (*OzmarRenderingEventAndData)(int32_t eventId, void* data);

typedef enum OzmarVulkanEventRenderPassPrecondition
{
    kOzmarVulkanRenderPass_DontCare = 0,
    kOzmarVulkanRenderPass_EnsureInside = 1,
    kOzmarVulkanRenderPass_EnsureOutside = 2
} OzmarVulkanEventRenderPassPrecondition;

typedef enum OzmarVulkanGraphicsQueueAccess
{
    kOzmarVulkanGraphicsQueueAccess_DontCare = 0,
    kOzmarVulkanGraphicsQueueAccess_Allow = 1
} OzmarVulkanGraphicsQueueAccess;

typedef enum OzmarVulkanEventConfigFlagBits
{
    kOzmarVulkanEventConfigFlag_EnsurePreviousFrameSubmission = 1 << 0,
    kOzmarVulkanEventConfigFlag_FlushCommandBuffers = 1 << 1,
    kOzmarVulkanEventConfigFlag_SyncWorkerThreads = 1 << 2,
    kOzmarVulkanEventConfigFlag_ModifiesCommandBuffersState = 1 << 3
} OzmarVulkanEventConfigFlagBits;

typedef enum OzmarVulkanResourceAccessMode
{
    kOzmarVulkanResourceAccess_ObserveOnly = 0, // no barrier, no recording state needed
    kOzmarVulkanResourceAccess_Read = 1,
    kOzmarVulkanResourceAccess_Write = 2
} OzmarVulkanResourceAccessMode;

typedef enum OzmarVulkanSwapchainMode
{
    kOzmarVulkanSwapchainMode_Default = 0,
    kOzmarVulkanSwapchainMode_Offscreen = 1
} OzmarVulkanSwapchainMode;

typedef struct OzmarVulkanPluginEventConfig
{
    uint32_t renderPassPrecondition; // OzmarVulkanEventRenderPassPrecondition
    uint32_t graphicsQueueAccess; // OzmarVulkanGraphicsQueueAccess
    uint32_t flags; // OzmarVulkanEventConfigFlagBits
} OzmarVulkanPluginEventConfig;

typedef struct OzmarVulkanSwapchainConfiguration
{
    uint32_t mode; // OzmarVulkanSwapchainMode
} OzmarVulkanSwapchainConfiguration;

// 120 bytes.
typedef struct OzmarVulkanInstance
{
    VkPipelineCache pipelineCache; // shared with plug-ins, or null
    VkInstance instance;
    VkPhysicalDevice physicalDevice;
    VkDevice device;
    VkQueue graphicsQueue;
    PFN_vkGetInstanceProcAddr getInstanceProcAddr; // as the engine loaded it
    uint32_t queueFamilyIndex;
    void* reserved[8]; // zero
} OzmarVulkanInstance;

typedef struct OzmarVulkanRecordingState
{
    VkCommandBuffer commandBuffer;
    VkCommandBufferLevel commandBufferLevel;
    VkRenderPass renderPass;
    VkFramebuffer framebuffer;
    int32_t subPassIndex; // -1 when there is none
    uint64_t currentFrameNumber;
    uint64_t safeFrameNumber; // the last frame known to be finished on the GPU
} OzmarVulkanRecordingState;

typedef struct OzmarVulkanMemory
{
    VkDeviceMemory memory;
    VkDeviceSize offset;
    VkDeviceSize size;
    void* mapped; // or null
    VkMemoryPropertyFlags flags;
    uint32_t memoryTypeIndex;
    void* reserved[4]; // zero
} OzmarVulkanMemory;

// 160 bytes.
typedef struct OzmarVulkanImage
{
    OzmarVulkanMemory memory;
    VkImage image;
    VkImageLayout layout; // always 0
    VkImageAspectFlags aspect;
    VkImageUsageFlags usage;
    VkFormat format;
    VkExtent3D extent;
    VkImageTiling tiling;
    VkImageType type;
    VkSampleCountFlags samples;
    int32_t layers;
    int32_t levels;
    void* reserved[4]; // zero
} OzmarVulkanImage;

// 128 bytes.
typedef struct OzmarVulkanBuffer
{
    OzmarVulkanMemory memory;
    VkBuffer buffer;
    VkDeviceSize sizeInBytes;
    VkBufferUsageFlags usage;
    void* reserved[4]; // zero
} OzmarVulkanBuffer;

typedef struct IOzmarGraphicsVulkan
{
    // Before the device exists only; false for a null callback.
    bool (*InterceptInitialization)(OzmarVulkanInitCallback callback, void* userData);
    // Replaces one of the engine's device-level entry points (names match
    // exactly) and returns the one it held; null for any other name.
    PFN_vkVoidFunction (*InterceptApiCall)(const char* name, PFN_vkVoidFunction function);
    // A null configuration restores the default one.
    void (*ConfigureEvent)(int32_t eventId, const OzmarVulkanPluginEventConfig* pluginEventConfig);
    OzmarVulkanInstance (*Instance)(void);
    bool (*CommandRecordingState)(OzmarVulkanRecordingState* outCommandRecordingState, OzmarVulkanGraphicsQueueAccess queueAccess);
    // The subresource may be null for the whole image.
    bool (*Texture)(void* nativeTexture, const VkImageSubresource* subResource, VkImageLayout layout,
        VkPipelineStageFlags pipelineStageFlags, VkAccessFlags accessFlags, OzmarVulkanResourceAccessMode accessMode, OzmarVulkanImage* outImage);
    bool (*RenderBufferTexture)(OzmarRenderBuffer renderBuffer, const VkImageSubresource* subResource, VkImageLayout layout,
        VkPipelineStageFlags pipelineStageFlags, VkAccessFlags accessFlags, OzmarVulkanResourceAccessMode accessMode, OzmarVulkanImage* outImage);
    bool (*RenderBufferResolveTexture)(OzmarRenderBuffer renderBuffer, const VkImageSubresource* subResource, VkImageLayout layout,
        VkPipelineStageFlags pipelineStageFlags, VkAccessFlags accessFlags, OzmarVulkanResourceAccessMode accessMode, OzmarVulkanImage* outImage);
    bool (*Buffer)(void* nativeBuffer, VkPipelineStageFlags pipelineStageFlags, VkAccessFlags accessFlags,
        OzmarVulkanResourceAccessMode accessMode, OzmarVulkanBuffer* outBuffer);
    void (*EnsureOutsideRenderPass)(void);
    void (*EnsureInsideRenderPass)(void);
    // Runs the callback on the device's submission thread with graphics-queue access.
    void (*Queue)(OzmarRenderingEventAndData callback, int32_t eventId, void* userData, bool flush);
    // Always false, also when the setting was taken (before the device exists).
    bool (*ConfigureSwapchain)(const OzmarVulkanSwapchainConfiguration* swapChainConfig);
    bool (*TextureByID)(uint32_t textureId, const VkImageSubresource* subResource, VkImageLayout layout,
        VkPipelineStageFlags pipelineStageFlags, VkAccessFlags accessFlags, OzmarVulkanResourceAccessMode accessMode, OzmarVulkanImage* outImage);
} IOzmarGraphicsVulkan;
