#include "Runtime/PluginInterface/PluginInterfaceVulkan.h"

#include "Runtime/GfxDevice/vulkan/VKApiFunctions.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/PluginInterface/PluginInterface.h"
#include "Runtime/Testing/Testing.h"

#include <stdio.h>
#include <string.h>
#include <set>
#include <string>

namespace
{
    IOzmarGraphicsVulkan& Vulkan()
    {
        return *reinterpret_cast<IOzmarGraphicsVulkan*>(
            GetOzmarInterfaces()->GetInterfaceSplit(OZMAR_IOZMARGRAPHICSVULKAN_GUID_HIGH, OZMAR_IOZMARGRAPHICSVULKAN_GUID_LOW));
    }

    void ReplacementA() {}
    void ReplacementB() {}

    // Stands for the back-end's device: records what the interface asked of
    // it and answers as told.
    class RecordingDevice : public GfxDeviceVK
    {
    public:
        RecordingDevice() { SetVKGfxDeviceCore(this); }
        ~RecordingDevice() override { SetVKGfxDeviceCore(nullptr); }

        void ConfigurePluginEvent(int32_t id, const vk::PluginEventConfig& config) override
        {
            configuredId = id;
            configured = config;
        }
        void EnsureInsideRenderPassForPlugin() override { ++insideCalls; }
        void EnsureOutsideRenderPassForPlugin() override { ++outsideCalls; }
        void GetPluginInstance(OzmarVulkanInstance& instance) override { instance.queueFamilyIndex = 3; }
        bool GetPluginCommandRecordingState(OzmarVulkanRecordingState& state, OzmarVulkanGraphicsQueueAccess queueAccess) override
        {
            askedQueueAccess = queueAccess;
            if (commandBuffer == VK_NULL_HANDLE)
                return false;
            state.commandBuffer = commandBuffer;
            state.subPassIndex = 2;
            state.currentFrameNumber = 40;
            state.safeFrameNumber = 38;
            return true;
        }
        void PluginQueueAccess(OzmarRenderingEventAndData callback, int32_t id, void* userData, bool flush) override
        {
            flushed = flush;
            callback(id, userData);
        }
        bool AccessImageForPlugin(const vk::PluginImageRequest& request, VkCommandBuffer recordingInto, OzmarVulkanImage& image) override
        {
            lastRequest = request;
            barrierBuffer = recordingInto;
            image.extent.width = 64;
            image.layout = VK_IMAGE_LAYOUT_GENERAL;
            return true;
        }
        bool AccessBufferForPlugin(void*, VkPipelineStageFlags, VkAccessFlags, OzmarVulkanResourceAccessMode mode, VkCommandBuffer recordingInto,
            OzmarVulkanBuffer& buffer) override
        {
            lastBufferMode = mode;
            barrierBuffer = recordingInto;
            buffer.sizeInBytes = 256;
            return true;
        }

        VkCommandBuffer commandBuffer = VK_NULL_HANDLE; // none: nothing is being recorded
        int32_t configuredId = -1;
        vk::PluginEventConfig configured;
        int insideCalls = 0;
        int outsideCalls = 0;
        OzmarVulkanGraphicsQueueAccess askedQueueAccess = kOzmarVulkanGraphicsQueueAccess_DontCare;
        bool flushed = false;
        vk::PluginImageRequest lastRequest = {};
        OzmarVulkanResourceAccessMode lastBufferMode = kOzmarVulkanResourceAccess_ObserveOnly;
        VkCommandBuffer barrierBuffer = VK_NULL_HANDLE;
    };

    VkCommandBuffer FakeCommandBuffer() { return reinterpret_cast<VkCommandBuffer>(uintptr_t(0x1000)); }

    void QueueCallback(int32_t eventId, void* data) { *static_cast<int32_t*>(data) = eventId; }

    PFN_vkGetInstanceProcAddr s_SeenLoaderLookup;
    void* s_SeenUserData;
    PFN_vkGetInstanceProcAddr WrappingInitCallback(PFN_vkGetInstanceProcAddr loaderLookup, void* userData)
    {
        s_SeenLoaderLookup = loaderLookup;
        s_SeenUserData = userData;
        return reinterpret_cast<PFN_vkGetInstanceProcAddr>(&ReplacementB);
    }

    void InitializationInterception(void*)
    {
        int user = 0;
        const PFN_vkGetInstanceProcAddr loader = reinterpret_cast<PFN_vkGetInstanceProcAddr>(&ReplacementA);
        const bool beforeAnySet = vk::CustomGetInstanceProcAddr(loader) == nullptr;
        const bool refusedNull = !Vulkan().InterceptInitialization(nullptr, &user);
        const bool stillNone = vk::CustomGetInstanceProcAddr(loader) == nullptr;
        const bool accepted = Vulkan().InterceptInitialization(&WrappingInitCallback, &user);
        const bool refusedNullKeeps = !Vulkan().InterceptInitialization(nullptr, nullptr);
        const bool wrapped = vk::CustomGetInstanceProcAddr(loader) == reinterpret_cast<PFN_vkGetInstanceProcAddr>(&ReplacementB);
        const bool passedOn = s_SeenLoaderLookup == loader && s_SeenUserData == &user;
        printf("%d%d%d%d%d%d%d\n", beforeAnySet, refusedNull, stillNone, accepted, refusedNullKeeps, wrapped, passedOn);
    }

    void OffscreenSwapchainSetting(void*)
    {
        const bool before = vk::UseOffscreenSwapchain();
        OzmarVulkanSwapchainConfiguration offscreen = { kOzmarVulkanSwapchainMode_Offscreen };
        OzmarVulkanSwapchainConfiguration other = { 7 };
        const bool resultOffscreen = Vulkan().ConfigureSwapchain(&offscreen);
        const bool afterOffscreen = vk::UseOffscreenSwapchain();
        const bool resultNull = Vulkan().ConfigureSwapchain(nullptr);
        const bool afterNull = vk::UseOffscreenSwapchain();
        const bool resultOther = Vulkan().ConfigureSwapchain(&other);
        const bool afterOther = vk::UseOffscreenSwapchain();
        printf("%d %d%d %d%d %d%d\n", before, resultOffscreen, afterOffscreen, resultNull, afterNull, resultOther, afterOther);
    }
}

UNIT_TEST_SUITE(PluginInterfaceVulkan)
{
    TEST(InterceptApiCall_ReplacesTheNamedEntry_AndReturnsThePreviousOne)
    {
        const PFN_vkQueueSubmit saved = vulkan::vkQueueSubmit;
        vulkan::vkQueueSubmit = reinterpret_cast<PFN_vkQueueSubmit>(&ReplacementA);
        const PFN_vkVoidFunction previous = Vulkan().InterceptApiCall("vkQueueSubmit", &ReplacementB);
        CHECK(previous == &ReplacementA);
        CHECK(vulkan::vkQueueSubmit == reinterpret_cast<PFN_vkQueueSubmit>(&ReplacementB));
        // A null function empties the slot.
        CHECK(Vulkan().InterceptApiCall("vkQueueSubmit", nullptr) == &ReplacementB);
        CHECK(vulkan::vkQueueSubmit == nullptr);
        vulkan::vkQueueSubmit = saved;
    }

    TEST(InterceptApiCall_OfANameOutsideTheList_ChangesNothing)
    {
        const PFN_vkQueueSubmit saved = vulkan::vkQueueSubmit;
        vulkan::vkQueueSubmit = reinterpret_cast<PFN_vkQueueSubmit>(&ReplacementA);
        const char* const names[] = { "vkCreateInstance", "VKQUEUESUBMIT", "vkqueuesubmit", "vkQueueSubmit ", "vkQueueSubmitX", "", nullptr };
        for (const char* name : names)
            CHECK(Vulkan().InterceptApiCall(name, &ReplacementB) == nullptr);
        CHECK(vulkan::vkQueueSubmit == reinterpret_cast<PFN_vkQueueSubmit>(&ReplacementA));
        vulkan::vkQueueSubmit = saved;
    }

    TEST(InterceptApiCall_Reaches155DistinctEntries_EachByItsOwnName)
    {
        size_t count = 0;
        const vulkan::InterceptableFunction* entries = vulkan::GetInterceptableFunctions(count);
        CHECK_EQUAL(155u, unsigned(count));
        std::set<std::string> names;
        std::set<void*> slots;
        for (size_t i = 0; i < count; ++i)
        {
            names.insert(entries[i].name);
            slots.insert(entries[i].slot);
            const PFN_vkVoidFunction saved = vulkan::ReadFunctionSlot(entries[i]);
            vulkan::WriteFunctionSlot(entries[i], &ReplacementA);
            CHECK(Vulkan().InterceptApiCall(entries[i].name, &ReplacementB) == &ReplacementA);
            CHECK(vulkan::ReadFunctionSlot(entries[i]) == &ReplacementB);
            vulkan::WriteFunctionSlot(entries[i], saved);
        }
        CHECK_EQUAL(155u, unsigned(names.size()));
        CHECK_EQUAL(155u, unsigned(slots.size()));
        CHECK_EQUAL("vkGetDeviceProcAddr", std::string(entries[0].name));
        CHECK_EQUAL("vkGetImageSparseMemoryRequirements2KHR", std::string(entries[count - 1].name));
        CHECK(slots.count(reinterpret_cast<void*>(&vulkan::vkCreateWaylandSurfaceKHR)) == 1);
    }

    TEST(InterceptInitialization_RefusesANullCallback_AndTheStoredOneWrapsTheLoader)
    {
        const ChildProcessResult result = RunInChildProcess(&InitializationInterception, nullptr);
        CHECK(result.output.find("1111111\n") != std::string::npos);
    }

    TEST(ConfigureSwapchain_IsAlwaysFalse_AndBeforeTheDeviceSetsTheOffscreenFlag)
    {
        const ChildProcessResult result = RunInChildProcess(&OffscreenSwapchainSetting, nullptr);
        CHECK(result.output.find("0 01 01 00\n") != std::string::npos);
    }

    TEST(MakePluginEventConfig_OfNull_WaitsForThePreviousSubmissionAndMarksStateChanged)
    {
        const vk::PluginEventConfig config = vk::MakePluginEventConfig(nullptr);
        CHECK_EQUAL(int(kOzmarVulkanRenderPass_DontCare), int(config.renderPassPrecondition));
        CHECK_EQUAL(int(kOzmarVulkanGraphicsQueueAccess_DontCare), int(config.graphicsQueueAccess));
        CHECK(config.ensurePreviousFrameSubmission);
        CHECK(!config.flushCommandBuffers);
        CHECK(!config.syncWorkerThreads);
        CHECK(config.modifiesCommandBuffersState);
    }

    TEST(MakePluginEventConfig_KeepsKnownValues_AndSplitsTheFlags)
    {
        struct Case { OzmarVulkanPluginEventConfig in; int precondition; int queueAccess; bool wait, flush, sync, modifies; };
        const Case cases[] = {
            { { 1, 1, 0x1 }, 1, 1, true, false, false, false },
            { { 2, 0, 0x2 }, 2, 0, false, true, false, false },
            { { 3, 2, 0x4 }, 0, 0, false, false, true, false },
            { { 0xFFFFFFFFu, 0xFFFFFFFFu, 0x8 }, 0, 0, false, false, false, true },
            { { 0, 1, 0xFFFFFFF0u }, 0, 1, false, false, false, false },
            { { 1, 0, 0xF }, 1, 0, true, true, true, true },
        };
        for (const Case& c : cases)
        {
            const vk::PluginEventConfig config = vk::MakePluginEventConfig(&c.in);
            CHECK_EQUAL(c.precondition, int(config.renderPassPrecondition));
            CHECK_EQUAL(c.queueAccess, int(config.graphicsQueueAccess));
            CHECK_EQUAL(c.wait, config.ensurePreviousFrameSubmission);
            CHECK_EQUAL(c.flush, config.flushCommandBuffers);
            CHECK_EQUAL(c.sync, config.syncWorkerThreads);
            CHECK_EQUAL(c.modifies, config.modifiesCommandBuffersState);
        }
    }

    TEST(WithoutADevice_EveryDeviceOperationAnswersFalseNullOrNothing)
    {
        CHECK(GetVKGfxDeviceCore() == nullptr);
        OzmarVulkanRecordingState state;
        memset(&state, 0xAB, sizeof(state));
        CHECK(!Vulkan().CommandRecordingState(&state, kOzmarVulkanGraphicsQueueAccess_DontCare));
        CHECK(state.commandBuffer == VK_NULL_HANDLE);
        CHECK_EQUAL(-1, state.subPassIndex);
        CHECK_EQUAL(0u, unsigned(state.currentFrameNumber));
        CHECK(!Vulkan().CommandRecordingState(nullptr, kOzmarVulkanGraphicsQueueAccess_Allow));
        const OzmarVulkanInstance instance = Vulkan().Instance();
        CHECK(instance.instance == VK_NULL_HANDLE && instance.device == VK_NULL_HANDLE && instance.getInstanceProcAddr == nullptr);
        int texture = 0;
        OzmarVulkanImage image;
        OzmarVulkanBuffer buffer;
        CHECK(!Vulkan().Texture(&texture, nullptr, VK_IMAGE_LAYOUT_GENERAL, 0, 0, kOzmarVulkanResourceAccess_ObserveOnly, &image));
        CHECK(!Vulkan().TextureByID(1, nullptr, VK_IMAGE_LAYOUT_GENERAL, 0, 0, kOzmarVulkanResourceAccess_ObserveOnly, &image));
        CHECK(!Vulkan().Buffer(&texture, 0, 0, kOzmarVulkanResourceAccess_ObserveOnly, &buffer));
        int32_t seen = -1;
        Vulkan().Queue(&QueueCallback, 5, &seen, true);
        CHECK_EQUAL(-1, seen);
        Vulkan().ConfigureEvent(12, nullptr);
        Vulkan().EnsureInsideRenderPass();
        Vulkan().EnsureOutsideRenderPass();
    }

    TEST(Texture_ObservingNeedsNoRecordingState_ReadingDoes)
    {
        RecordingDevice device;
        int texture = 0;
        OzmarVulkanImage image;
        CHECK(Vulkan().Texture(&texture, nullptr, VK_IMAGE_LAYOUT_GENERAL, 0, 0, kOzmarVulkanResourceAccess_ObserveOnly, &image));
        CHECK_EQUAL(64u, image.extent.width);
        CHECK_EQUAL(0, int(image.layout));
        CHECK(!Vulkan().Texture(&texture, nullptr, VK_IMAGE_LAYOUT_GENERAL, 0, 0, kOzmarVulkanResourceAccess_Read, &image));
        CHECK(!Vulkan().Texture(nullptr, nullptr, VK_IMAGE_LAYOUT_GENERAL, 0, 0, kOzmarVulkanResourceAccess_ObserveOnly, &image));
        CHECK(!Vulkan().Texture(&texture, nullptr, VK_IMAGE_LAYOUT_GENERAL, 0, 0, kOzmarVulkanResourceAccess_ObserveOnly, nullptr));

        device.commandBuffer = FakeCommandBuffer();
        const VkImageSubresource subresource = { VK_IMAGE_ASPECT_COLOR_BIT, 2, 1 };
        CHECK(Vulkan().Texture(&texture, &subresource, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_PIPELINE_STAGE_TRANSFER_BIT,
            VK_ACCESS_TRANSFER_READ_BIT, kOzmarVulkanResourceAccess_Read, &image));
        CHECK(device.barrierBuffer == FakeCommandBuffer());
        CHECK(device.lastRequest.subresource == &subresource);
        CHECK_EQUAL(int(VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL), int(device.lastRequest.layout));
        CHECK(Vulkan().TextureByID(9, nullptr, VK_IMAGE_LAYOUT_GENERAL, 0, 0, kOzmarVulkanResourceAccess_Write, &image));
        CHECK_EQUAL(9u, device.lastRequest.textureID);
        CHECK_EQUAL(int(vk::kPluginImageTextureID), int(device.lastRequest.source));
    }

    TEST(RenderBufferTexture_RefusesWriting_AndNeedsARecordingStateInEveryMode)
    {
        RecordingDevice device;
        int surface = 0;
        OzmarRenderBuffer renderBuffer = reinterpret_cast<OzmarRenderBuffer>(&surface);
        OzmarVulkanImage image;
        CHECK(!Vulkan().RenderBufferTexture(renderBuffer, nullptr, VK_IMAGE_LAYOUT_GENERAL, 0, 0, kOzmarVulkanResourceAccess_ObserveOnly, &image));
        device.commandBuffer = FakeCommandBuffer();
        CHECK(!Vulkan().RenderBufferTexture(renderBuffer, nullptr, VK_IMAGE_LAYOUT_GENERAL, 0, 0, kOzmarVulkanResourceAccess_Write, &image));
        CHECK(!Vulkan().RenderBufferResolveTexture(renderBuffer, nullptr, VK_IMAGE_LAYOUT_GENERAL, 0, 0, kOzmarVulkanResourceAccess_Write, &image));
        CHECK(Vulkan().RenderBufferTexture(renderBuffer, nullptr, VK_IMAGE_LAYOUT_GENERAL, 0, 0, kOzmarVulkanResourceAccess_Read, &image));
        CHECK_EQUAL(int(vk::kPluginImageRenderBuffer), int(device.lastRequest.source));
        CHECK(Vulkan().RenderBufferResolveTexture(renderBuffer, nullptr, VK_IMAGE_LAYOUT_GENERAL, 0, 0, kOzmarVulkanResourceAccess_ObserveOnly, &image));
        CHECK_EQUAL(int(vk::kPluginImageRenderBufferResolve), int(device.lastRequest.source));
    }

    TEST(Buffer_WithoutARecordingState_AllowsOnlyObserving)
    {
        RecordingDevice device;
        int nativeBuffer = 0;
        OzmarVulkanBuffer buffer;
        CHECK(Vulkan().Buffer(&nativeBuffer, 0, 0, kOzmarVulkanResourceAccess_ObserveOnly, &buffer));
        CHECK_EQUAL(256u, unsigned(buffer.sizeInBytes));
        CHECK(!Vulkan().Buffer(&nativeBuffer, 0, 0, kOzmarVulkanResourceAccess_Write, &buffer));
        CHECK(!Vulkan().Buffer(nullptr, 0, 0, kOzmarVulkanResourceAccess_ObserveOnly, &buffer));
        device.commandBuffer = FakeCommandBuffer();
        CHECK(Vulkan().Buffer(&nativeBuffer, 0, 0, kOzmarVulkanResourceAccess_Write, &buffer));
        CHECK_EQUAL(int(kOzmarVulkanResourceAccess_Write), int(device.lastBufferMode));
        CHECK(device.barrierBuffer == FakeCommandBuffer());
    }

    TEST(WithADevice_RecordingStateEventsAndQueueAccessReachIt)
    {
        RecordingDevice device;
        OzmarVulkanRecordingState state;
        memset(&state, 0xAB, sizeof(state));
        CHECK(!Vulkan().CommandRecordingState(&state, kOzmarVulkanGraphicsQueueAccess_Allow));
        CHECK_EQUAL(-1, state.subPassIndex);
        CHECK_EQUAL(int(kOzmarVulkanGraphicsQueueAccess_Allow), int(device.askedQueueAccess));
        device.commandBuffer = FakeCommandBuffer();
        CHECK(Vulkan().CommandRecordingState(&state, kOzmarVulkanGraphicsQueueAccess_DontCare));
        CHECK(state.commandBuffer == FakeCommandBuffer());
        CHECK_EQUAL(2, state.subPassIndex);
        CHECK_EQUAL(38u, unsigned(state.safeFrameNumber));

        Vulkan().ConfigureEvent(12, nullptr);
        CHECK_EQUAL(12, device.configuredId);
        CHECK(device.configured.ensurePreviousFrameSubmission && device.configured.modifiesCommandBuffersState);
        CHECK(!device.configured.flushCommandBuffers && !device.configured.syncWorkerThreads);

        int32_t seen = -1;
        Vulkan().Queue(&QueueCallback, 5, &seen, true);
        CHECK_EQUAL(5, seen);
        CHECK(device.flushed);
        Vulkan().EnsureInsideRenderPass();
        Vulkan().EnsureOutsideRenderPass();
        Vulkan().EnsureOutsideRenderPass();
        CHECK_EQUAL(1, device.insideCalls);
        CHECK_EQUAL(2, device.outsideCalls);
        CHECK_EQUAL(3u, Vulkan().Instance().queueFamilyIndex);
    }
}
