#include "Runtime/Scripting/CallStaticMonoMethod.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingInvokeProfiler.h"
#include "Runtime/Scripting/ScriptingThread.h"

namespace
{
    // The static method of the class in the engine's namespaces; null
    // without a runtime manager.
    ScriptingMethodPtr FindStaticMethodByName(const char* className, const char* methodName)
    {
        const MonoManager* const manager = GetMonoManagerPtr();
        return manager != nullptr ? manager->FindStaticMonoMethod(className, methodName) : nullptr;
    }
}

ScriptingObjectPtr CallStaticMonoMethod(const char* className, const char* methodName, void** arguments, ScriptingExceptionPtr* exception)
{
    const ScriptingMethodPtr method = FindStaticMethodByName(className, methodName);
    if (method == nullptr)
    {
        DebugStringToFile(Format("Couldn't call method %s because the class %s or method couldn't be found.", methodName, className), __FILE__,
            __LINE__, -1, kError);
        return nullptr;
    }
    return CallStaticMonoMethod(method, arguments, exception);
}

ScriptingObjectPtr CallStaticMonoMethod(const char* className, const char* methodName, void** arguments)
{
    ScriptingExceptionPtr exception;
    return CallStaticMonoMethod(className, methodName, arguments, &exception);
}

ScriptingObjectPtr CallStaticMonoMethod(ScriptingMethodPtr method, void** arguments, ScriptingExceptionPtr* exception)
{
    ScriptingObjectPtr result;
    if (scripting_thread_current() == nullptr)
    {
        DebugStringToFile("Thread is not attached to scripting runtime", __FILE__, __LINE__, -1, kError | kNoStacktrace);
    }
    else
    {
        profiling::Marker* const sample = scripting_invoke_profiler_begin(method, nullptr, nullptr, nullptr);
        MonoObject* thrown = nullptr;
        result = mono_runtime_invoke(method, nullptr, arguments, &thrown);
        if (sample != nullptr)
            profiler_end(sample);
        if (thrown != nullptr)
            *exception = reinterpret_cast<MonoException*>(thrown);
    }
    if (exception->IsNull())
        return result;
    Scripting::LogException(*exception, 0, nullptr, true);
    return nullptr;
}
