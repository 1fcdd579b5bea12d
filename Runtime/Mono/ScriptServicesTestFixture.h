#pragma once
// Test support only: whole player-loop frames with the scripting manager,
// the engine's class tables and the script-services C# fixture; active game
// objects with transforms, script components and script objects of its
// classes, and the calls its scripts note. What a test made is destroyed
// at its end.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/PlayerFrameSystemsTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoTypes.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"

#include <string>
#include <vector>

namespace ScriptServicesTesting
{
    struct ScriptServicesFixture : PlayerFrameTesting::PlayerFrameFixture
    {
        ScriptServicesFixture();
        ~ScriptServicesFixture();

        // Null when the fixture assembly did not load.
        ScriptingClassPtr Class(const char* name, const char* nameSpace = "ScriptServicesFixture") const;

        // Active, with a transform; under the parent when one is given.
        GameObject* NewGameObject(const char* name, GameObject* parent = nullptr);
        // Put on the game object first, so that the script's constructor
        // sees it, then given the class (none for null) and awoken as a
        // load awakes it.
        MonoBehaviour* AddScript(GameObject& gameObject, const char* className, bool enabled = true);
        MonoBehaviour* AddScriptOfClass(GameObject& gameObject, ScriptingClassPtr klass, bool enabled = true);
        // On no game object; not awoken. No class for a name that has none.
        MonoBehaviour* NewScriptObject(const char* className);

        // The calls noted since the last time, cleared.
        std::string Take() const;
        std::string Frames(int count);

        ScriptingManagerTesting::ScopedMonoHandles handles;
        ScriptingManagerTesting::ScopedScriptingManager scope;
        ScriptingManagerTesting::ScopedEngineScriptingClasses classes;
        MonoImage* image;
        std::vector<int> madeIDs;
    };
}
