#include "Generated/SceneManagerProxy.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace
{
    void Invoke(ScriptingInvocation& invocation, ScriptingExceptionPtr* exception)
    {
        ScriptingExceptionPtr local;
        invocation.logException = exception == nullptr;
        invocation.Invoke<void>(exception != nullptr ? exception : &local);
    }
}

namespace Scripting
{
namespace OzmarEngine
{
namespace SceneManagement
{
    namespace SceneManagerProxy
    {
        // A Scene is a value holding its handle alone.
        void Internal_SceneLoaded(int sceneHandle, int loadingMode, ScriptingExceptionPtr* exception)
        {
            ScriptingMethodPtr const method = GetCoreScriptingMethodIfRunning(&CoreScriptingClasses::SceneManager_Internal_SceneLoaded);
            if (method == nullptr)
                return;
            ScriptingInvocation invocation(method);
            invocation.AddStruct(&sceneHandle);
            invocation.AddEnum(loadingMode);
            Invoke(invocation, exception);
        }

        void Internal_SceneUnloaded(int sceneHandle, ScriptingExceptionPtr* exception)
        {
            ScriptingMethodPtr const method = GetCoreScriptingMethodIfRunning(&CoreScriptingClasses::SceneManager_Internal_SceneUnloaded);
            if (method == nullptr)
                return;
            ScriptingInvocation invocation(method);
            invocation.AddStruct(&sceneHandle);
            Invoke(invocation, exception);
        }

        void Internal_ActiveSceneChanged(int previousSceneHandle, int newSceneHandle, ScriptingExceptionPtr* exception)
        {
            ScriptingMethodPtr const method = GetCoreScriptingMethodIfRunning(&CoreScriptingClasses::SceneManager_Internal_ActiveSceneChanged);
            if (method == nullptr)
                return;
            ScriptingInvocation invocation(method);
            invocation.AddStruct(&previousSceneHandle);
            invocation.AddStruct(&newSceneHandle);
            Invoke(invocation, exception);
        }
    }
}
}
}
