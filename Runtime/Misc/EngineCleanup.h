#pragma once
// The reverse of the start-up spine. CleanupEngine tears the engine down
// inside the player clean-up; its heart, CleanupAllObjects, destroys every
// object in an order that lets scripts see their destruction while the world
// still exists, keeps the global managers until the ordinary objects are
// gone and deletes the player settings last. Also the step the scene manager
// runs after a scene load, and the scene manager's hooks that the player
// answers with nothing. Main thread.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"

class OzmarScene;

// Once per process, from the player clean-up.
void CleanupEngine();
// Object creation stays locked from the deletion passes to the end (the lock
// lets this thread in again): what a destruction callback creates meanwhile
// is deleted by the later passes.
void CleanupAllObjects();
// The script pass of CleanupAllObjects: the script components the root
// passes did not take out of their managers (disabled, inactive, free
// script objects) are told they will be destroyed, in execution order.
void TellRemainingScriptsOfDestruction();
// Whether a's script runs before b's (false without the execution-order
// manager, which keeps a stable sort's order).
bool SortBehaviourByExecutionOrder(int instanceIDa, int instanceIDb);
// True; without the graphics stage it touches nothing.
bool CleanupEngineGraphics();

// Run by the scene manager after a loaded scene is integrated.
void CleanupAfterLoad();
// Appends every game object in memory that is neither persistent nor editor-only.
void CollectSceneGameObjects(dynamic_array<int>& instanceIDs);

// Scene-manager hooks with nothing to do in the player.
void PostprocessScene(OzmarScene& scene);
void VerifyNothingIsPersistentInLoadedScene(const core::string& path);
void ValidateNoSceneObjectsAreLoaded(bool report);
