#include "Runtime/Scripting/ScriptingInvokeProfiler.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingProfiler.h"
#include "Runtime/Threads/CurrentThread.h"

int scripting_invoke_profiler_instance_id(ScriptingObjectPtr target)
{
    if (target.IsNull() || !CurrentThread::IsMainThread())
        return 0;
    const CoreScriptingClasses* const core = GetCoreScriptingClassesIfBuilt();
    if (core == nullptr || core->Object == nullptr)
        return 0;
    ScriptingClassPtr const klass = scripting_object_get_class(target);
    if (klass == nullptr || !scripting_class_is_subclass_of(klass, core->Object))
        return 0;
    return Scripting::GetInstanceIDFor(target);
}

profiling::Marker* scripting_invoke_profiler_begin(ScriptingMethodPtr method, ScriptingClassPtr klass, ScriptingMethodPtr contextMethod,
    ScriptingObjectPtr target)
{
    if (!profiler_is_enabled())
        return nullptr;
    const int instanceID = scripting_invoke_profiler_instance_id(target);
    profiling::ScriptingProfiler* const profiler = profiling::GetScriptingProfiler();
    if (profiler == nullptr || method == nullptr)
        return nullptr;
    profiling::Marker* const sampler =
        profiler->GetOrCreateSampler(method, scripting_method_get_name(method), klass, contextMethod, profiling::Marker::kFlagScriptInvoke);
    if (sampler == nullptr)
        return nullptr;
    profiler_begin_instance_id(sampler, instanceID);
    return sampler;
}
