#include "PlatformDependent/LinuxStandalone/PlayerTestGame.h"

#include "Runtime/Testing/Testing.h"
#include "Tools/DataFolderBuilder/DataFolderBuilder.h"

namespace
{
    const char kGame[] = R"({
  "bootConfig": { "player-connection-debug": "0" },
  "appInfo": { "company": "Ozmar Tests", "product": "Player Main" },
  "monoRuntime": true,
  "managed": { "systemAssemblies": true, "assemblies": [ "OzmarEngine.CoreModule.dll", "OzmarEngine.dll" ] },
  "files": [
    { "path": "globalgamemanagers", "objects": [
      { "localId": 1, "class": "PlayerSettings", "fields": [
        { "name": "companyName", "type": "string", "value": "Ozmar Tests" },
        { "name": "productName", "type": "string", "value": "Player Main" },
        { "name": "m_ShowOzmarSplashScreen", "type": "bool", "value": false } ] },
      { "localId": 11, "class": "BuildSettings", "fields": [
        { "name": "scenes", "type": "vector", "element": { "type": "string" }, "value": [ "Assets/First.ozmar" ] },
        { "name": "m_Version", "type": "string", "value": "5.6.0" } ] } ] },
    { "path": "globalgamemanagers.assets", "objects": [ { "localId": 1, "class": "PreloadData" } ] },
    { "path": "level0", "objects": [
      { "localId": 1, "class": "GameObject", "fields": [
        { "name": "m_Component", "type": "vector",
          "element": { "type": "ComponentPair", "fields": [ { "name": "component", "type": "PPtr<Component>" } ] },
          "value": [ { "component": { "fileID": 0, "pathID": 2 } } ] },
        { "name": "m_Name", "type": "string", "value": "First" },
        { "name": "m_IsActive", "type": "bool", "value": true } ] },
      { "localId": 2, "class": "Transform", "fields": [
        { "name": "m_GameObject", "type": "PPtr<GameObject>", "value": { "fileID": 0, "pathID": 1 } } ] } ] },
    { "path": "sharedassets0.assets", "objects": [ { "localId": 1, "class": "PreloadData" } ] }
  ]
})";

}

bool BuildTestDataFolder(const char* description, const std::string& folder)
{
    DataFolderDescription parsed;
    std::string error;
    const bool built = ParseDataFolderDescription(description, parsed, error) && BuildDataFolder(parsed, folder, DefaultDataFolderSources(), error);
    CHECK_EQUAL("", error);
    return built;
}

bool BuildPlayerTestGame(const std::string& folder)
{
    return BuildTestDataFolder(kGame, folder);
}
