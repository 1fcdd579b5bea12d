// Render textures and the pool of temporary ones, against the recording
// device: what each asks of the device, in order.

#include "Runtime/Graphics/RenderTexture.h"

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(RenderTexture)
{
    TEST(ReleaseAll_GivesBackTheSurfacesOfEveryTexture_WhichMayBeCreatedAgain)
    {
        RecordingGfxDevice device(kGfxRendererOpenGLCore);
        const int before = RenderTexture::GetLiveCount();
        RenderTexture withDepth(256, 128, kFormatR8G8B8A8_UNorm, kDepthFormatMin24bits_Stencil);
        RenderTexture colorOnly(64, 64, kFormatR8G8B8A8_SRGB, kDepthFormatNone);
        RenderTexture neverCreated(32, 32, kFormatR8G8B8A8_UNorm, kDepthFormatNone);
        CHECK_EQUAL(before + 3, RenderTexture::GetLiveCount());
        CHECK(withDepth.Create());
        CHECK(colorOnly.Create());
        CHECK(colorOnly.Create());
        CHECK_EQUAL("color surface 256 x 128 samples 1 dim 2 format 8 flags 0x0\n"
                    "depth surface 256 x 128 samples 1 dim 2 format 2 flags 0x0\n"
                    "color surface 64 x 64 samples 1 dim 2 format 4 flags 0x0\n",
            device.GetCalls());
        device.ClearCalls();

        RenderTexture::ReleaseAll();
        CHECK_EQUAL("destroy color surface 256 x 128\n"
                    "destroy depth surface 256 x 128\n"
                    "destroy color surface 64 x 64\n",
            device.GetCalls());
        CHECK(!withDepth.IsCreated());
        CHECK(!colorOnly.IsCreated());
        CHECK(!neverCreated.IsCreated());
        CHECK_EQUAL(0, device.GetLiveSurfaceCount());

        withDepth.SetSize(300, 200);
        CHECK(withDepth.Create());
        CHECK_EQUAL(2, device.GetLiveSurfaceCount());
        device.ClearCalls();
        {
            RenderTexture shortLived(16, 16, kFormatR8G8B8A8_UNorm, kDepthFormatNone);
            shortLived.Create();
        }
        CHECK_EQUAL("color surface 16 x 16 samples 1 dim 2 format 8 flags 0x0\ndestroy color surface 16 x 16\n", device.GetCalls());
        withDepth.Release();
        CHECK_EQUAL(0, device.GetLiveSurfaceCount());
    }

    TEST(SetActive_TargetsATextureCreatingItFirst_NullTheBackBuffer_NothingWithoutADevice)
    {
        RenderTexture texture(128, 128, kFormatR8G8B8A8_UNorm, kDepthFormatMin24bits_Stencil);
        CHECK(!texture.Create());
        CHECK(!RenderTexture::SetActive(&texture));
        CHECK(!RenderTexture::SetActive(nullptr));

        RecordingGfxDevice device(kGfxRendererOpenGLCore);
        CHECK(RenderTexture::SetActive(&texture));
        CHECK(RenderTexture::SetActive(nullptr));
        CHECK_EQUAL("color surface 128 x 128 samples 1 dim 2 format 8 flags 0x0\n"
                    "depth surface 128 x 128 samples 1 dim 2 format 2 flags 0x0\n"
                    "render target surface surface\n"
                    "render target screen screen\n",
            device.GetCalls());
        texture.Release();
    }
}

UNIT_TEST_SUITE(RenderBufferManager)
{
    TEST(WithoutThePool_RequestsGetNothing_AndTheRestDoesNothing)
    {
        RecordingGfxDevice device(kGfxRendererOpenGLCore);
        CHECK(!RenderBufferManager::IsInitialized());
        CHECK(RenderBufferManager::GetTempBuffer(64, 64, kFormatR8G8B8A8_UNorm, kDepthFormatNone) == nullptr);
        RenderBufferManager::GarbageCollect(0);
        RenderBufferManager::Cleanup();
        RenderBufferManager::CleanupRenderBufferManager();
        CHECK_EQUAL(0, RenderBufferManager::GetPooledCount());
        CHECK_EQUAL("", device.GetCalls());
    }

    TEST(TempBuffers_AreReusedByDescription_AndCollectedOnlyWhenUnusedLongEnough)
    {
        RecordingGfxDevice device(kGfxRendererOpenGLCore);
        RenderBufferManager::InitRenderBufferManager();
        RenderTexture* first = RenderBufferManager::GetTempBuffer(64, 64, kFormatR8G8B8A8_UNorm, kDepthFormatNone);
        RenderTexture* other = RenderBufferManager::GetTempBuffer(64, 64, kFormatR8G8B8A8_UNorm, kDepthFormatNone);
        CHECK(first != nullptr && other != nullptr && first != other);
        RenderBufferManager::ReleaseTempBuffer(first);
        CHECK(RenderBufferManager::GetTempBuffer(64, 64, kFormatR8G8B8A8_UNorm, kDepthFormatNone) == first);
        // Another description is not the free one.
        RenderBufferManager::ReleaseTempBuffer(first);
        RenderTexture* larger = RenderBufferManager::GetTempBuffer(128, 64, kFormatR8G8B8A8_UNorm, kDepthFormatNone);
        CHECK(larger != first);
        CHECK_EQUAL(3, RenderBufferManager::GetPooledCount());
        CHECK_EQUAL(1, RenderBufferManager::GetFreeCount());

        // Given back during this collection: one collection is not long enough.
        RenderBufferManager::ReleaseTempBuffer(other);
        device.ClearCalls();
        RenderBufferManager::GarbageCollect(2);
        RenderBufferManager::GarbageCollect(2);
        CHECK_EQUAL("", device.GetCalls());
        RenderBufferManager::GarbageCollect(2);
        CHECK_EQUAL("destroy color surface 64 x 64\ndestroy color surface 64 x 64\n", device.GetCalls());
        CHECK_EQUAL(1, RenderBufferManager::GetPooledCount());

        // A texture that lost its surfaces gets them again when handed out.
        RenderBufferManager::ReleaseTempBuffer(larger);
        RenderTexture::ReleaseAll();
        CHECK(RenderBufferManager::GetTempBuffer(128, 64, kFormatR8G8B8A8_UNorm, kDepthFormatNone) == larger);
        CHECK(larger->IsCreated());

        // 0: every free one at once; the one handed out stays until the clean-up.
        RenderTexture* spare = RenderBufferManager::GetTempBuffer(32, 32, kFormatR8G8B8A8_UNorm, kDepthFormatNone);
        RenderBufferManager::ReleaseTempBuffer(spare);
        RenderBufferManager::ReleaseTempBuffer(nullptr);
        device.ClearCalls();
        RenderBufferManager::GarbageCollect(0);
        CHECK_EQUAL("destroy color surface 32 x 32\n", device.GetCalls());
        CHECK_EQUAL(1, RenderBufferManager::GetPooledCount());
        device.ClearCalls();
        RenderBufferManager::Cleanup();
        CHECK_EQUAL("destroy color surface 128 x 64\n", device.GetCalls());
        CHECK(RenderBufferManager::IsInitialized());
        RenderBufferManager::CleanupRenderBufferManager();
        CHECK(!RenderBufferManager::IsInitialized());
        CHECK_EQUAL(0, device.GetLiveSurfaceCount());
    }
}
