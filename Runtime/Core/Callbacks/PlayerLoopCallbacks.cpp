#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"

PlayerLoopCallbacks gPlayerLoopCallbacks;

void PlayerLoopCallbacks::InitializeScriptingClasses()
{
    // No core scripting class table is looked up in this build: no type is
    // known, so none is kept from an earlier domain either.
    for (_MonoClass*& type : phaseTypes)
        type = nullptr;
    for (_MonoClass*& type : systemTypes)
        type = nullptr;
}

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
