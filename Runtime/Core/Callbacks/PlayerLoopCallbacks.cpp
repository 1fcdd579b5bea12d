#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"

#include "Generated/CoreScriptingClasses.h"

PlayerLoopCallbacks gPlayerLoopCallbacks;

// The first and last slot of every phase; owners and the managed side both
// rely on these numbers.
static_assert(kPlayerLoopInitializationPlayerUpdateTime == 0 && kPlayerLoopInitializationXREarlyUpdate == 4, "");
static_assert(kPlayerLoopEarlyUpdatePollPlayerConnection == 5 && kPlayerLoopEarlyUpdatePerformanceAnalyticsUpdate == 35, "");
static_assert(kPlayerLoopFixedUpdateClearLines == 36 && kPlayerLoopFixedUpdateScriptRunDelayedFixedFrameRate == 47, "");
static_assert(kPlayerLoopPreUpdatePhysicsUpdate == 48 && kPlayerLoopPreUpdateUpdateVideo == 56, "");
static_assert(kPlayerLoopUpdateScriptRunBehaviourUpdate == 57 && kPlayerLoopUpdateDirectorUpdate == 60, "");
static_assert(kPlayerLoopPreLateUpdateAIUpdatePostScript == 61 && kPlayerLoopPreLateUpdateScriptRunBehaviourLateUpdate == 69, "");
static_assert(kPlayerLoopPostLateUpdatePlayerSendFrameStarted == 70 && kPlayerLoopPostLateUpdateProfilerEndFrame == 109, "");
static_assert(kPlayerLoopSystemCount == 110, "");

void PlayerLoopCallbacks::InitializeScriptingClasses()
{
    // The table the runtime's start-up built; the loop never builds it
    // itself (without the engine's assemblies every lookup would fail).
    const CoreScriptingClasses* core = GetCoreScriptingClassesIfBuilt();
    if (core == nullptr)
    {
        for (ScriptingClassPtr& type : phaseTypes)
            type = nullptr;
        for (ScriptingClassPtr& type : managedTypes)
            type = nullptr;
        return;
    }
    const ScriptingClassPtr phases[kPlayerLoopPhaseCount] = { core->Initialization, core->EarlyUpdate, core->FixedUpdate, core->PreUpdate,
        core->Update, core->PreLateUpdate, core->PostLateUpdate };
    for (int i = 0; i < kPlayerLoopPhaseCount; ++i)
        phaseTypes[i] = phases[i];
#define PLAYER_LOOP_SYSTEM(phase, system) managedTypes[kPlayerLoop##phase##system] = core->phase##_##system;
#include "Runtime/Core/Callbacks/PlayerLoopSystemList.h"
#undef PLAYER_LOOP_SYSTEM
}
