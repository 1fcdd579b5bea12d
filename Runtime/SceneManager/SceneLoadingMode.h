#pragma once
// How a scene load activates. The player produces the first three only.

#include <stdint.h>

enum SceneLoadingMode : int32_t
{
    kSceneLoadSingle = 0, // replaces the loaded scenes
    kSceneLoadAdditive = 1, // adds the scene
    kSceneLoadFirstScene = 2, // the player's first scene: single, plus first-scene steps
    kSceneOpenEditor = 3,
    kSceneOpenEditorPlayMode = 4,
    kSceneOpenAdditiveEditor = 5,
    kSceneLoadPreview = 6, // not listed as a loaded scene, preview callbacks only
};
