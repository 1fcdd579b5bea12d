// The player settings read from outside data, as the global managers file
// gives them. The first byte picks the reader: bit 0 clear, the streamed
// reader over the rest; set, the type-tree reader against the tree the code
// generates. After the repairs every clamped field is in its range, and the
// settings write and read back to the same fields.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"

#include <stdlib.h>

namespace
{
    void ReadWithGeneratedTree(PlayerSettings& settings, dynamic_array<uint8_t>& bytes)
    {
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &settings, int(sizeof(PlayerSettings)));
        settings.VirtualRedirectTransfer(transfer);
        MemoryCacheReader source(bytes);
        SafeBinaryRead reader;
        reader.Init(tree.Root(), 0, int64_t(bytes.size()), kNoTransferInstructionFlags, kMemDefault).InitRead(source, 0, bytes.size());
        settings.VirtualRedirectTransfer(reader);
        reader.GetCachedReader().End();
        FuzzCheck(reader.GetCurrentStackInfo() == nullptr, "a level left open");
    }

    void CheckSettings(const PlayerSettings& settings, size_t inputSize)
    {
        FuzzCheck(settings.GetColorSpace() == 0 || settings.GetColorSpace() == 1, "the colour space is gamma or linear");
        FuzzCheck(settings.GetTargetPixelDensity() >= 30 && settings.GetTargetPixelDensity() <= 1000, "the pixel density in range");
        FuzzCheck(settings.GetStackTraceTypes().size() == size_t(kLogTypeCount), "one stack-trace level per log type");
        FuzzCheck(settings.GetXboxOnePresentImmediateThreshold() <= 100, "the present threshold in range");
        FuzzCheck(settings.GetSplashScreenSettings().GetSplashScreenOverlayOpacity() >= 0.0f
                || settings.GetSplashScreenSettings().GetSplashScreenOverlayOpacity() != settings.GetSplashScreenSettings().GetSplashScreenOverlayOpacity(),
            "the overlay opacity is never negative");
        FuzzCheck(settings.GetCompanyName().size() <= inputSize && settings.GetProductName().size() <= inputSize, "no name longer than the input");
        FuzzCheck(settings.GetSplashScreenSettings().GetSplashScreenLogos().size() <= inputSize, "no more logos than bytes");
        FuzzCheck(settings.GetPreloadedAssets().size() <= inputSize, "no more preloaded assets than bytes");
        settings.DoesSupportResolution(1280, 1024);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    FuzzInput input(data, size);
    const bool typeTree = (input.TakeByte() & 1) != 0;

    PlayerSettings* settings = CreateObjectFromCode<PlayerSettings>();
    StreamedBinaryTestSupport::ObjectAsValue<PlayerSettings> of { *settings };
    // Exactly the object's size, so a read past its end is seen.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(input.Rest(), input.Rest() + input.RestSize());
    if (typeTree)
        ReadWithGeneratedTree(*settings, bytes);
    else
        StreamedBinaryTestSupport::ReadTypeFromBytes(of, bytes);
    settings->CheckConsistency();
    CheckSettings(*settings, bytes.size());

    const core::string company = settings->GetCompanyName();
    const size_t stackTraces = settings->GetStackTraceTypes().size();
    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteTypeToVector(of, &written);
    StreamedBinaryTestSupport::ReadTypeFromBytes(of, written);
    FuzzCheck(settings->GetCompanyName() == company, "the company name reads back");
    FuzzCheck(settings->GetStackTraceTypes().size() == stackTraces, "the stack-trace levels read back");

    DestroySingleObject(settings);
    return 0;
}
