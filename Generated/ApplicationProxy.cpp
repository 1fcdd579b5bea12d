#include "Generated/ApplicationProxy.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace
{
    // Without a slot of the caller's, what the handlers throw is logged.
    template<typename T>
    T Invoke(ScriptingInvocation& invocation, ScriptingExceptionPtr* exception)
    {
        ScriptingExceptionPtr local;
        invocation.logException = exception == nullptr;
        return invocation.Invoke<T>(exception != nullptr ? exception : &local);
    }
}

namespace Scripting
{
namespace OzmarEngine
{
    namespace ApplicationProxy
    {
        void InvokeFocusChanged(bool focus, ScriptingExceptionPtr* exception)
        {
            ScriptingMethodPtr const method = GetCoreScriptingMethodIfRunning(&CoreScriptingClasses::Application_InvokeFocusChanged);
            if (method == nullptr)
                return;
            ScriptingInvocation invocation(method);
            invocation.AddBoolean(focus);
            Invoke<void>(invocation, exception);
        }

        void InvokeOnBeforeRender(ScriptingExceptionPtr* exception)
        {
            ScriptingMethodPtr const method = GetCoreScriptingMethodIfRunning(&CoreScriptingClasses::Application_InvokeOnBeforeRender);
            if (method == nullptr)
                return;
            ScriptingInvocation invocation(method);
            Invoke<void>(invocation, exception);
        }

        bool Internal_ApplicationWantsToQuit(ScriptingExceptionPtr* exception)
        {
            ScriptingMethodPtr const method = GetCoreScriptingMethodIfRunning(&CoreScriptingClasses::Application_Internal_ApplicationWantsToQuit);
            if (method == nullptr)
                return true;
            ScriptingInvocation invocation(method);
            ScriptingExceptionPtr local;
            ScriptingExceptionPtr* const slot = exception != nullptr ? exception : &local;
            invocation.logException = exception == nullptr;
            const bool wantsToQuit = invocation.Invoke<bool>(slot);
            // A handler that threw does not hold the player back.
            return wantsToQuit || *slot != nullptr;
        }

        void Internal_ApplicationQuit(ScriptingExceptionPtr* exception)
        {
            ScriptingMethodPtr const method = GetCoreScriptingMethodIfRunning(&CoreScriptingClasses::Application_Internal_ApplicationQuit);
            if (method == nullptr)
                return;
            ScriptingInvocation invocation(method);
            Invoke<void>(invocation, exception);
        }
    }
}
}
