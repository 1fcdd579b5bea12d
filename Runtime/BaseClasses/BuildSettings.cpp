#include "Runtime/BaseClasses/BuildSettings.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/NativePlugins.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsTypePointer.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Utilities/OzmarVersion.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

#include <stdlib.h>

#include <algorithm>

OZMAR_CLASS_TRAITS(BuildSettings, "", "BuildSettings", 141, kTypeFlagSealed)

namespace
{
    // Data of older builds is laid out differently throughout.
    const char kOldestReadableVersion[] = "5.0.0a1";
    const char kDefaultVersion[] = "1.6.0";
    const char kAssetsFolder[] = "Assets/";
    const char kSceneExtension[] = ".ozmar";
    const char* const kReservedFlagNames[] = {
        "m_Reserved1", "m_Reserved2", "m_Reserved3", "m_Reserved4", "m_Reserved5", "m_Reserved6", "m_Reserved7",
    };

    // The start-up loads the listed plug-ins once the first settings managers
    // are in; whichever build settings object comes first registers it.
    typedef GlobalCallbackRegistrator<&GlobalCallbacks::initializedPreloadedPlugins, &PluginsInitializePreloadedPlugins>
        PreloadPluginsInitialize;

    // Whole names only: equal lengths, ASCII case ignored.
    bool SameNameIgnoringCase(const core::string& a, const core::string& b)
    {
        return a.size() == b.size() && StrIEquals(a.c_str(), b.c_str());
    }

    // "Assets/" as the whole first folder, case ignored.
    bool BeginsWithAssetsFolder(const core::string& path)
    {
        return BeginsWithCaseInsensitive(path.c_str(), kAssetsFolder);
    }
}

bool BuildSettings::ScriptHashLess::operator()(const Hash128& a, const Hash128& b) const
{
    if (a.hashData.u64[0] != b.hashData.u64[0])
        return a.hashData.u64[0] < b.hashData.u64[0];
    return a.hashData.u64[1] < b.hashData.u64[1];
}

BuildSettings::BuildSettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , isEmbedded(false)
    , hasShadows(true)
    , hasSoftShadows(true)
    , hasLocalLightShadows(true)
    , enableDynamicBatching(true)
    , isDebugBuild(true)
    , usesOnMouseEvents(true)
    , hasClusterRendering(false)
    , m_Version(kDefaultVersion)
    , m_GraphicsAPIs(kMemDynamicArray)
{
    for (bool& flag : m_Reserved)
        flag = false;
    PreloadPluginsInitialize::Register("PreloadPlugins.Initialize");
}

void BuildSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    m_SceneFileNames.resize(scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i)
        m_SceneFileNames[i] = Format("level%d", int(i));
}

core::string BuildSettings::GetScenePathName(int index) const
{
    if (index < 0 || size_t(index) >= m_SceneFileNames.size())
        return core::string();
    return m_SceneFileNames[index];
}

int BuildSettings::GetSceneIndex(const core::string& nameOrPath) const
{
    if (scenes.empty())
        return -1;
    if (nameOrPath.find('/') != core::string::npos)
    {
        for (size_t i = 0; i < scenes.size(); ++i)
        {
            if (SameNameIgnoringCase(nameOrPath, scenes[i]))
                return int(i);
        }
        for (size_t i = 0; i < scenes.size(); ++i)
        {
            if (SameNameIgnoringCase(nameOrPath, ConvertScenePathToDisplayScenePath(scenes[i])))
                return int(i);
        }
        return -1;
    }
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        if (SameNameIgnoringCase(nameOrPath, DeletePathNameExtension(GetLastPathNameComponent(scenes[i]))))
            return int(i);
    }
    return -1;
}

Hash128 BuildSettings::GetHashOfType(const Ozmar::Type* type) const
{
    const RuntimeClassHashes::const_iterator found = runtimeClassHashes.find(type);
    return found != runtimeClassHashes.end() ? found->second : Hash128();
}

Hash128 BuildSettings::GetHashOfScript(const Hash128& script) const
{
    const ScriptHashes::const_iterator found = scriptHashes.find(script);
    return found != scriptHashes.end() ? found->second : Hash128();
}

void BuildSettings::CheckVersion() const
{
    if (OzmarVersion(m_Version.c_str()) >= OzmarVersion(kOldestReadableVersion))
        return;
    DebugStringToFile("Incompatible build settings.", __FILE__, __LINE__, -1, kError, GetInstanceID());
    exit(1);
}

template<typename TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializeVersion);
    // Nothing below refers to another object.
    if (transfer.IsRemapPPtrTransfer())
        return;
    TRANSFER(scenes);
    TRANSFER(preloadedPlugins);
    TRANSFER(enabledVRDevices);
    TRANSFER(buildTags);
    TRANSFER(buildGUID);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(m_Reserved[i], kReservedFlagNames[i]);
    TRANSFER(isEmbedded);
    transfer.Transfer(m_Reserved[4], kReservedFlagNames[4]);
    transfer.Transfer(m_Reserved[5], kReservedFlagNames[5]);
    TRANSFER(hasShadows);
    TRANSFER(hasSoftShadows);
    TRANSFER(hasLocalLightShadows);
    transfer.Transfer(m_Reserved[6], kReservedFlagNames[6]);
    TRANSFER(enableDynamicBatching);
    TRANSFER(isDebugBuild);
    TRANSFER(usesOnMouseEvents);
    TRANSFER(hasClusterRendering);
    transfer.Align();
    TRANSFER(m_Version);
    TRANSFER(m_AuthToken);
    if (transfer.IsReading())
        CheckVersion();
    TRANSFER(runtimeClassHashes);
    TRANSFER(scriptHashes);
    TRANSFER(m_GraphicsAPIs);
    if (transfer.IsReading())
    {
        // Lookups search by type pointer, which the stored order knows nothing of.
        std::sort(runtimeClassHashes.get_vector().begin(), runtimeClassHashes.get_vector().end(),
            [](const RuntimeClassHashes::value_type& a, const RuntimeClassHashes::value_type& b) { return a.first < b.first; });
    }
}

IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

core::string ConvertScenePathToDisplayScenePath(const core::string& path)
{
    core::string display = DeletePathNameExtension(path);
    if (BeginsWithAssetsFolder(display))
        display = DeleteFirstPathNameComponent(display);
    return display;
}

core::string ConvertDisplayScenePathToScenePath(const core::string& path)
{
    core::string scenePath = path;
    if (!BeginsWithAssetsFolder(scenePath))
        scenePath = core::string(kAssetsFolder) + scenePath;
    if (!EndsWithCaseInsensitive(scenePath.c_str(), kSceneExtension))
        scenePath += kSceneExtension;
    return scenePath;
}

BuildSettings& GetBuildSettings()
{
    return *static_cast<BuildSettings*>(GetManagerFromContext(ManagerContext::kBuildSettings));
}

BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(GetManagerPtrFromContext(ManagerContext::kBuildSettings));
}

void BuildSettingsClasses::RegisterClasses()
{
    RegisterOzmarClass<BuildSettings>("Core");
}
