// The build settings read by the streamed reader from outside data, as the
// global managers file gives them. Data older than the oldest readable
// version ends the process by design, so the fields up to the version are
// looked at first and such inputs are passed over. Every scene path is then
// found again by itself, and the settings write and read back alike.

#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"
#include "Runtime/Utilities/OzmarVersion.h"

#include <stdlib.h>

#include <vector>

namespace
{
    // The stored fields in front of the version: four string lists, the
    // build identifier and fifteen flags.
    struct FieldsUpToVersion
    {
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            for (std::vector<core::string>& list : lists)
                transfer.Transfer(list, "list");
            transfer.Transfer(guid, "guid");
            for (bool& flag : flags)
                transfer.Transfer(flag, "flag");
            transfer.Align();
            transfer.Transfer(version, "m_Version");
        }

        std::vector<core::string> lists[4];
        OzmarGUID guid;
        bool flags[15] = {};
        core::string version;
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    FuzzInput input(data, size);

    // Exactly the object's size, so a read past its end is seen.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(input.Rest(), input.Rest() + input.RestSize());
    FieldsUpToVersion head;
    StreamedBinaryTestSupport::ReadTypeFromBytes(head, bytes);
    if (OzmarVersion(head.version.c_str()) < OzmarVersion("5.0.0a1"))
        return 0;

    BuildSettings* settings = CreateObjectFromCode<BuildSettings>();
    StreamedBinaryTestSupport::ObjectAsValue<BuildSettings> of { *settings };
    StreamedBinaryTestSupport::ReadTypeFromBytes(of, bytes);
    settings->AwakeFromLoad(kDidLoadFromDisk);
    const int sceneCount = settings->GetSceneCount();
    FuzzCheck(size_t(sceneCount) <= bytes.size(), "no more scenes than bytes");
    for (int i = 0; i < sceneCount; ++i)
    {
        const core::string& scene = settings->GetScenes()[i];
        if (scene.find('/') == core::string::npos)
            continue;
        const int found = settings->GetSceneIndex(scene);
        FuzzCheck(found >= 0 && found <= i, "a scene path finds itself or an equal earlier one");
    }
    FuzzCheck(settings->GetScenePathName(sceneCount).empty(), "no file name past the last scene");

    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteTypeToVector(of, &written);
    BuildSettings* copy = CreateObjectFromCode<BuildSettings>();
    StreamedBinaryTestSupport::ObjectAsValue<BuildSettings> copyOf { *copy };
    StreamedBinaryTestSupport::ReadTypeFromBytes(copyOf, written);
    FuzzCheck(copy->GetSceneCount() == sceneCount, "the scenes read back");
    FuzzCheck(copy->GetGraphicsAPIs().size() == settings->GetGraphicsAPIs().size(), "the graphics APIs read back");
    FuzzCheck(copy->GetVersion() == settings->GetVersion(), "the version reads back");

    DestroySingleObject(copy);
    DestroySingleObject(settings);
    return 0;
}
