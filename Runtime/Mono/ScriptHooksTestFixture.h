#pragma once
// Test support only: script components of the hook and coroutine fixture
// scripts on one game object, driven through whole frames of the player
// loop on the real runtime, with the scripts' shared call log.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/PlayerFrameSystemsTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"

#include <string>

namespace ScriptHooksTesting
{
    struct ScriptHooksFixture : PlayerFrameTesting::PlayerFrameFixture
    {
        ScriptHooksFixture();
        ~ScriptHooksFixture();

        ScriptingClassPtr Class(const char* name) const;
        ScriptingMethodPtr Method(const char* className, const char* methodName) const;
        // On the fixture's game object, awoken as a load awakes it.
        MonoBehaviour* Load(const char* className, bool enabled = true);
        // The calls noted since the last time, cleared.
        std::string Take() const;
        // The calls of each frame, "|" after each one.
        std::string Frames(int count);

        ScriptingManagerTesting::ScopedMonoHandles handles;
        ScriptingManagerTesting::ScopedScriptingManager scope;
        ScriptingManagerTesting::ScopedEngineScriptingClasses classes;
        MonoImage* image;
        GameObject* gameObject;
        int gameObjectID;
    };
}
