#include "Runtime/SceneManager/SceneManager.h"

#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/Core/Format/PrintfFormat.h"

bool GetSceneBuildInfo(const core::string& name, int buildIndex, SceneBuildInfo& info)
{
    info.buildIndex = -1;
    const BuildSettings* settings = GetBuildSettingsPtr();
    if (buildIndex == -1)
        buildIndex = settings != nullptr ? settings->GetSceneIndex(name) : -1;
    if (buildIndex < 0 || settings == nullptr || buildIndex >= settings->GetSceneCount())
        return false;
    info.path = settings->GetScenes()[size_t(buildIndex)];
    info.sceneFilePath = settings->GetScenePathName(buildIndex);
    if (info.path.empty() && info.sceneFilePath.empty())
        return false;
    info.buildIndex = buildIndex;
    info.sharedAssetsPath = FormatString("sharedassets%d.assets", buildIndex);
    return true;
}
