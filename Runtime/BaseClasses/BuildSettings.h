#pragma once
// BuildSettings: what a build contains: the scenes in build order, the
// native plug-ins to load before the game starts, the enabled VR devices,
// build tags and identifier, build-wide rendering flags, the graphics APIs
// in order of preference and the hashes of the native types and scripts it
// was built with. Object 11 of "globalgamemanagers", kept in manager slot 10.

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/OzmarGUID.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/vector_map.h"

#include <stdint.h>

#include <vector>

class BuildSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(BuildSettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()
public:
    static constexpr int kSerializeVersion = 2;

    // Script identities ordered by their first 64-bit word, then the second.
    struct ScriptHashLess
    {
        bool operator()(const Hash128& a, const Hash128& b) const;
    };
    typedef vector_map<const Ozmar::Type*, Hash128> RuntimeClassHashes;
    typedef vector_map<Hash128, Hash128, ScriptHashLess> ScriptHashes;

    BuildSettings(MemLabelId label, ObjectCreationMode mode);
    ~BuildSettings() override { ThreadedCleanup(); }

    // Names the scene files "level0", "level1", ... after the scene list.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // The build index of a scene given by bare name, display path or full
    // path (case ignored, whole names only); -1 when none matches.
    int GetSceneIndex(const core::string& nameOrPath) const;
    // The scene's file in the data folder; empty for an index out of range.
    core::string GetScenePathName(int index) const;
    int GetSceneCount() const { return int(scenes.size()); }
    const std::vector<core::string>& GetScenes() const { return scenes; }

    // All zero when unknown.
    Hash128 GetHashOfType(const Ozmar::Type* type) const;
    Hash128 GetHashOfScript(const Hash128& script) const;

    const std::vector<core::string>& GetPreloadedPlugins() const { return preloadedPlugins; }
    const std::vector<core::string>& GetEnabledVRDevices() const { return enabledVRDevices; }
    const std::vector<core::string>& GetBuildTags() const { return buildTags; }
    const OzmarGUID& GetBuildGUID() const { return buildGUID; }
    const core::string& GetVersion() const { return m_Version; }
    const dynamic_array<int>& GetGraphicsAPIs() const { return m_GraphicsAPIs; }
    bool GetIsEmbedded() const { return isEmbedded; }
    bool GetHasShadows() const { return hasShadows; }
    bool GetHasSoftShadows() const { return hasSoftShadows; }
    bool GetHasLocalLightShadows() const { return hasLocalLightShadows; }
    bool GetEnableDynamicBatching() const { return enableDynamicBatching; }
    bool GetIsDebugBuild() const { return isDebugBuild; }
    bool GetUsesOnMouseEvents() const { return usesOnMouseEvents; }
    bool GetHasClusterRendering() const { return hasClusterRendering; }

    // For tests and tools that build settings in memory; call AwakeFromLoad
    // after changing the scenes.
    std::vector<core::string>& GetScenes() { return scenes; }
    void SetVersion(const core::string& version) { m_Version = version; }
    std::vector<core::string>& GetPreloadedPlugins() { return preloadedPlugins; }

private:
    void ThreadedCleanup() {}
    // Ends the process when the stored version is older than the oldest
    // this player reads.
    void CheckVersion() const;

    std::vector<core::string> scenes;
    std::vector<core::string> preloadedPlugins;
    std::vector<core::string> enabledVRDevices;
    std::vector<core::string> buildTags;
    OzmarGUID buildGUID;
    bool m_Reserved[7]; // stored flags nothing reads, kept in their places
    bool isEmbedded;
    bool hasShadows;
    bool hasSoftShadows;
    bool hasLocalLightShadows;
    bool enableDynamicBatching;
    bool isDebugBuild;
    bool usesOnMouseEvents;
    bool hasClusterRendering;
    core::string m_Version;
    core::string m_AuthToken;
    RuntimeClassHashes runtimeClassHashes;
    ScriptHashes scriptHashes;
    dynamic_array<int> m_GraphicsAPIs;
    // Not stored: "level%d" per scene, made on awake.
    std::vector<core::string> m_SceneFileNames;
};

// The manager of context slot 10: GetBuildSettings where it must exist,
// GetBuildSettingsPtr (null before it is loaded) where it may not.
BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();

// "Assets/Levels/Main.ozmar" -> "Levels/Main": the extension goes, and a
// leading "Assets/" folder (case ignored); "Other/Main.ozmar" -> "Other/Main".
core::string ConvertScenePathToDisplayScenePath(const core::string& path);
// "Levels/Main" -> "Assets/Levels/Main.ozmar": "Assets/" and ".ozmar" are
// added when missing (case ignored).
core::string ConvertDisplayScenePathToScenePath(const core::string& path);

namespace BuildSettingsClasses
{
    // BuildSettings, module "Core".
    void RegisterClasses();
}
