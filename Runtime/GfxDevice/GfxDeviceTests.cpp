#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/vulkan/SwapChainVK.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(GfxDevice)
{
    TEST(OwnershipScope_WithoutADevice_TakesNothing)
    {
        CHECK(!IsGfxDevice());
        GfxDeviceOwnershipScope scope;
        CHECK(GetGfxDevicePtr() == nullptr);
    }

    TEST(OwnershipScope_ReleasesOnEveryWayOut)
    {
        RecordingGfxDevice device(kGfxRendererOpenGLCore);
        CHECK(IsGfxDevice());
        for (int pass = 0; pass < 3; ++pass)
        {
            GfxDeviceOwnershipScope scope(pass == 2 ? GfxDeviceOwnershipScope::kAnyThread : GfxDeviceOwnershipScope::kUnlessRenderThread);
            if (pass == 1)
                continue;
            CHECK_EQUAL(device.GetReleaseCount() + 1, device.GetAcquireCount());
        }
        CHECK_EQUAL(3, device.GetAcquireCount());
        CHECK_EQUAL(3, device.GetReleaseCount());
    }

    TEST(BackBuffer_ACopyOfTheScreen_MakesTheScreenTheBackBufferAgain)
    {
        RecordingGfxDevice device(kGfxRendererOpenGLCore);
        RenderSurfaceBase* const screenColor = device.GetBackBufferColorSurface().object;
        RenderSurfaceBase* savedColor = device.CloneRenderSurface(screenColor);
        RenderSurfaceBase* savedDepth = device.CloneRenderSurface(device.GetBackBufferDepthSurface().object);
        RenderSurfaceHandle color = device.CreateRenderColorSurface(TextureID(), 64, 32, 1, 1, kTexDim2D, kFormatR8G8B8A8_UNorm,
            kSurfaceCreateScreenTarget);
        RenderSurfaceHandle depth = device.CreateRenderDepthSurface(TextureID(), 64, 32, 1, kTexDim2D,
            kDepthFormatMin24bits_Stencil, kSurfaceCreateScreenTarget);
        device.SetBackBufferColorDepthSurface(color.object, depth.object);
        CHECK(device.GetBackBufferColorSurface().object == color.object);
        CHECK_EQUAL(64, device.GetBackBufferColorSurface().object->width);

        device.SetBackBufferColorDepthSurface(savedColor, savedDepth);
        device.DeallocRenderSurface(savedColor);
        device.DeallocRenderSurface(savedDepth);
        CHECK(device.GetBackBufferColorSurface().object == screenColor);
        CHECK(!device.GetBackBufferDepthSurface().object->colorSurface);

        device.DestroyRenderSurface(color);
        device.DestroyRenderSurface(depth);
        device.DestroyRenderSurface(depth);
        CHECK(!color.IsValid());
        CHECK_EQUAL(0, device.GetLiveSurfaceCount());
        CHECK(device.CloneRenderSurface(nullptr) == nullptr);
    }

    TEST(InitializeOrResetSwapChain_ReachesOnlyARunningVulkanDevice)
    {
        int width = -1, height = -1, result = 0;
        CHECK(!vk::InitializeOrResetSwapChain(nullptr, 8, 8, 4, 4, 60, true, false, 1, width, height, result));
        CHECK_EQUAL(0, width);
        CHECK(result != 0);

        RecordingGfxDevice device(kGfxRendererVulkan);
        CHECK(vk::InitializeOrResetSwapChain(nullptr, 8, 6, 4, 3, 50, true, false, 1, width, height, result));
        CHECK_EQUAL(4, width);
        CHECK_EQUAL(3, height);
        CHECK_EQUAL(0, result);
        CHECK_EQUAL("swap chain null 8 x 6 render 4 x 3 at 50 fullscreen 1 flag 0 vsync 1\n", device.GetCalls());
    }
}
