#include "Generated/ApplicationProxy.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ScriptingInvokeProfiler.h"
#include "Runtime/Scripting/ScriptingThread.h"

namespace
{
    // The table's method, or null while no runtime with the class runs.
    template<ScriptingMethodPtr CoreScriptingClasses::*Member>
    ScriptingMethodPtr FindMethod()
    {
        CoreScriptingClasses* const table = GetCoreScriptingClassesIfBuilt();
        if (table == nullptr || scripting_thread_current() == nullptr)
            return nullptr;
        return table->*Member;
    }

    MonoObject* Invoke(ScriptingMethodPtr method, void** arguments, ScriptingExceptionPtr* exception)
    {
        profiling::Marker* const sample = scripting_invoke_profiler_begin(method, nullptr, nullptr, ScriptingObjectPtr());
        MonoObject* thrown = nullptr;
        MonoObject* const result = mono_runtime_invoke(method, nullptr, arguments, &thrown);
        if (sample != nullptr)
            profiler_end(sample);
        if (thrown == nullptr)
            return result;
        if (exception != nullptr)
            *exception = ScriptingExceptionPtr(reinterpret_cast<MonoException*>(thrown));
        else
            LogManagedException(reinterpret_cast<MonoException*>(thrown));
        return nullptr;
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
            ScriptingMethodPtr const method = FindMethod<&CoreScriptingClasses::Application_InvokeFocusChanged>();
            if (method == nullptr)
                return;
            void* arguments[] = { &focus };
            Invoke(method, arguments, exception);
        }

        bool Internal_ApplicationWantsToQuit(ScriptingExceptionPtr* exception)
        {
            ScriptingMethodPtr const method = FindMethod<&CoreScriptingClasses::Application_Internal_ApplicationWantsToQuit>();
            if (method == nullptr)
                return true;
            MonoObject* const result = Invoke(method, nullptr, exception);
            return result == nullptr || *static_cast<bool*>(mono_object_unbox(result));
        }

        void Internal_ApplicationQuit(ScriptingExceptionPtr* exception)
        {
            ScriptingMethodPtr const method = FindMethod<&CoreScriptingClasses::Application_Internal_ApplicationQuit>();
            if (method != nullptr)
                Invoke(method, nullptr, exception);
        }
    }
}
}
