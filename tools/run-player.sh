#!/usr/bin/env bash
# Runs the player from a build folder on a small game the data-folder
# builder writes into the build folder (the managed runtime, settings, one
# build scene with one game object): batch mode without graphics, the log on
# standard output. Ctrl+C ends it through the normal quit with exit code 0.
set -euo pipefail
build_dir=${1:?usage: run-player.sh <build folder>}
player="$build_dir/PlatformDependent/LinuxStandalone/OzmarPlayer"
builder="$build_dir/PlatformDependent/LinuxStandalone/DataFolderBuilder"
data="$(cd "$build_dir" && pwd)/RunData"
description="$build_dir/RunData.json"
cat > "$description" <<'JSON'
{
  "bootConfig": { "player-connection-debug": "0" },
  "appInfo": { "company": "Ozmar", "product": "Run Player" },
  "monoRuntime": true,
  "managed": { "systemAssemblies": true, "assemblies": [ "OzmarEngine.CoreModule.dll", "OzmarEngine.dll" ] },
  "files": [
    { "path": "globalgamemanagers", "objects": [
      { "localId": 1, "class": "PlayerSettings", "fields": [
        { "name": "companyName", "type": "string", "value": "Ozmar" },
        { "name": "productName", "type": "string", "value": "Run Player" },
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
}
JSON
rm -rf "$data"
"$builder" "$description" "$data"
echo "run-player: $player on $data (Ctrl+C quits)"
exec "$player" -datafolder "$data" -batchmode -nographics -logfile -
