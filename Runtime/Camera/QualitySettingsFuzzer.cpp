// The quality settings read by the streamed reader from outside data, as
// the global managers file gives them. After the repairs of the stored
// values there is at least one level, the index lies inside the levels and
// every kept range holds; the settings write and read back alike.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    FuzzInput input(data, size);

    // Exactly the object's size, so a read past its end is seen.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(input.Rest(), input.Rest() + input.RestSize());
    // Never awoken: awaking reads the user's preferences.
    QualitySettings* settings = StreamedBinaryTestSupport::NewUnawokenObject<QualitySettings>();
    StreamedBinaryTestSupport::ObjectAsValue<QualitySettings> of { *settings };
    StreamedBinaryTestSupport::ReadTypeFromBytes(of, bytes);
    FuzzCheck(size_t(settings->GetLevelCount()) <= bytes.size(), "no more levels than bytes");
    settings->CheckConsistency();

    const int count = settings->GetLevelCount();
    FuzzCheck(count >= 1, "at least one level");
    FuzzCheck(settings->GetCurrentIndex() >= 0 && settings->GetCurrentIndex() < count, "the index lies inside the levels");
    for (int i = 0; i < count; ++i)
    {
        const QualitySetting& level = settings->GetLevel(i);
        FuzzCheck(level.shadows >= 0 && level.shadows <= 2, "shadows within 0 to 2");
        FuzzCheck(level.shadowCascades == 1 || level.shadowCascades == 2 || level.shadowCascades == 4, "1, 2 or 4 cascades");
        FuzzCheck(level.antiAliasing == 0 || level.antiAliasing == 2 || level.antiAliasing == 4 || level.antiAliasing == 8, "0, 2, 4 or 8 samples");
        FuzzCheck(level.skinWeights == 0 || level.skinWeights == 1 || level.skinWeights == 2 || level.skinWeights == 4 || level.skinWeights == 255,
            "0, 1, 2, 4 or 255 weights");
        FuzzCheck(level.vSyncCount >= 0 && level.vSyncCount <= 4, "sync count within 0 to 4");
        FuzzCheck(level.lodBias >= 0.01f, "LOD bias at least 0.01");
        FuzzCheck(level.shadowDistance >= 0.0f && level.shadowNearPlaneOffset >= 0.0f, "no negative distance");
        FuzzCheck(level.maximumLODLevel >= 0 && level.maximumLODLevel <= 7, "maximum LOD within 0 to 7");
        FuzzCheck(level.textureQuality >= 0 && level.textureQuality <= 10, "texture quality within 0 to 10");
    }
    FuzzCheck(&settings->GetCurrent() == &settings->GetLevel(settings->GetCurrentIndex()), "the current level is the indexed one");
    settings->ApplySettings(-1, false);

    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteTypeToVector(of, &written);
    QualitySettings* copy = StreamedBinaryTestSupport::NewUnawokenObject<QualitySettings>();
    StreamedBinaryTestSupport::ObjectAsValue<QualitySettings> copyOf { *copy };
    FuzzCheck(StreamedBinaryTestSupport::ReadTypeFromBytes(copyOf, written) == written.size(), "the written form reads to its end");
    FuzzCheck(copy->GetLevelCount() == count, "the levels read back");
    FuzzCheck(copy->GetCurrentIndex() == settings->GetCurrentIndex(), "the index reads back");
    for (int i = 0; i < count; ++i)
        FuzzCheck(copy->GetLevelName(i) == settings->GetLevelName(i), "the names read back");

    DestroySingleObject(copy);
    DestroySingleObject(settings);
    return 0;
}
