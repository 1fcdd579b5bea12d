#pragma once
// Native entries of the static managed methods of OzmarEngine.Application
// the player calls: the focus event, the frame's before-render event, the scripts' say on a quit and the
// quitting event. Without a slot for the exception a thrown exception is
// logged; with one it is handed back unlogged. Without a managed runtime
// there are no scripts: nothing is called and the quit is agreed. Main
// thread.

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

namespace Scripting
{
namespace OzmarEngine
{
    namespace ApplicationProxy
    {
        void InvokeFocusChanged(bool focus, ScriptingExceptionPtr* exception = nullptr);
        void InvokeOnBeforeRender(ScriptingExceptionPtr* exception = nullptr);
        // True when every handler agreed; also true when the call threw.
        bool Internal_ApplicationWantsToQuit(ScriptingExceptionPtr* exception = nullptr);
        void Internal_ApplicationQuit(ScriptingExceptionPtr* exception = nullptr);
    }
}
}
