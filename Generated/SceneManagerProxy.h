#pragma once
// Native entries of the static managed methods of
// OzmarEngine.SceneManagement.SceneManager the scene manager calls: a scene
// loaded (with its loading mode), unloaded, or made active. Scenes go as
// their handles, 0 for none. Without a slot for the exception a thrown
// exception is logged; with one it is handed back unlogged. Without a
// managed runtime there are no scripts and nothing is called. Main thread.

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

namespace Scripting
{
namespace OzmarEngine
{
namespace SceneManagement
{
    namespace SceneManagerProxy
    {
        void Internal_SceneLoaded(int sceneHandle, int loadingMode, ScriptingExceptionPtr* exception = nullptr);
        void Internal_SceneUnloaded(int sceneHandle, ScriptingExceptionPtr* exception = nullptr);
        void Internal_ActiveSceneChanged(int previousSceneHandle, int newSceneHandle, ScriptingExceptionPtr* exception = nullptr);
    }
}
}
}
