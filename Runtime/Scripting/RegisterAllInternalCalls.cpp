#include "Runtime/Scripting/RegisterAllInternalCalls.h"

#include "Modules/IMGUI/GUIStyleBindings.h"
#include "Modules/IMGUI/RectOffsetBindings.h"
#include "Runtime/BaseClasses/ScriptBindings/ComponentBindings.h"
#include "Runtime/Input/ApplicationQuitBindings.h"
#include "Runtime/Jobs/ScriptBindings/JobsBindings.h"
#include "Runtime/Logging/ScriptBindings/DebugLogBindings.h"
#include "Runtime/Math/AnimationCurveBindings.h"
#include "Runtime/Math/GradientBindings.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ScriptableObjectCreation.h"
#include "Runtime/Scripting/ScriptBindings/CoverageBindings.h"
#include "Runtime/Scripting/ScriptBindings/TextAssetBindings.h"
#include "Runtime/Thrax/ThraxCompilerServiceBindings.h"
#include "Runtime/Transform/ScriptBindings/TransformBindings.h"

namespace
{
    // The core binding tables register here, one call each, in table order.
    void RegisterCoreBindings()
    {
        RegisterApplicationQuitBindings();
        RegisterDebugLogBindings();
        RegisterComponentBindings();
        RegisterTransformPositionBindings();
        RegisterScriptableObjectBindings();
        RegisterTextAssetBindings();
        RegisterCoroutineBindings();
        RegisterAnimationCurveBindings();
        RegisterGradientBindings();
        // The GUI module's wrapper classes register with the core ones: the
        // module hooks also run while no runtime is bound.
        RegisterRectOffsetBindings();
        RegisterGUIStyleBindings();
        ExportJobsBindingsNew();
        ExportJobHandleBindingsNew();
        RegisterThraxCompilerServiceBindings();
        ExportCoverageBindingsNew();
    }
}

void RegisterAllInternalCalls()
{
    RegisterCoreBindings();
    ModuleManager& modules = ModuleManager::Get();
    modules.Load();
    modules.GetRegisterICallsCallbacks().Invoke();
}
