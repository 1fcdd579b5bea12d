#pragma once
// The per-frame work of the player: an ordered tree of systems, stored
// flattened in pre-order so that a subtree is a contiguous run of entries.
// The default loop (a root, the seven phases, the 110 systems) calls native
// update functions through the slots of gPlayerLoopCallbacks; scripts may
// install a loop of their own, which becomes current at the start of the next
// frame, so the loop that is executing is never modified. Also the per-frame
// flags the frame systems query. Everything here is main-thread only.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingGCHandle.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

// One entry of a flattened loop.
struct NativePlayerLoopSystem
{
    typedef void (*UpdateFunction)();
    typedef bool (*LoopConditionFunction)();

    NativePlayerLoopSystem()
        : name(kMemString)
    {
    }

    core::string name; // profiler name of a managed system; empty in the default loop
    uint64_t numSubSystems = 0; // entries of the whole subtree, the entry itself not counted
    ScriptingClassPtr type = nullptr; // default loop only
    ScriptingGCHandle updateDelegate; // strong handle on a script system's delegate
    ScriptingMethodPtr updateMethod = nullptr; // the delegate's "Invoke"
    UpdateFunction* updateFunction = nullptr; // a slot of the callback table, not its content
    LoopConditionFunction loopConditionFunction = nullptr; // repeats the entry while true
};

typedef dynamic_array<NativePlayerLoopSystem> NativePlayerLoopSystems;

enum PlayerPause
{
    kPlayerRunning = 0,
    kPlayerPausing = 1, // pause requested
    kPlayerPaused = 2,
};

// Default loop layout: the root, then each phase followed by its systems.
const size_t kDefaultPlayerLoopEntryCount = 118;

// One frame. Refused (with an error) when called from inside a frame.
void PlayerLoop();
// Runs an entry's subtree, repeating it while its loop condition holds.
void ExecutePlayerLoop(const NativePlayerLoopSystem* entry);

// Builds the default loop and makes it current.
void InitDefaultPlayerLoop();
// Refills types, slot addresses, counts and the condition of the default loop.
void UpdateDefaultPlayerLoop();
// The default loop, built when it does not exist yet, else refreshed: what
// scripts read as the default loop.
const NativePlayerLoopSystems& GetDefaultPlayerLoopInternal();
// A script loop in pre-order, its delegates already held, to become current
// at the next frame; the list is taken over (left empty). An empty list
// leaves no loop waiting. A list whose sub-system counts are negative or
// reach past its end or past the group that holds them is refused before
// anything changes: *exception gets an argument exception, the list's
// handles are released and false is returned.
bool SetPlayerLoopInternal(NativePlayerLoopSystems& systems, ScriptingExceptionPtr* exception);
// Frees both script loops and makes the default loop the next loop (at quit).
void ResetDefaultPlayerLoop();
// Frees every loop; the next frame builds the default loop again.
void PlayerLoopCleanup();

// The FixedUpdate phase's condition: whether another fixed step is due
// (advancing the fixed time when it is).
bool FixedUpdateCondition();

// Per-frame flags.
bool IsWorldPlayingThisFrame();
bool IsFirstFrame();
void SetIsFirstFrame(bool firstFrame);
bool HasFrameToPresent();
void SetHasFrameToPresent(bool hasFrame);
// Always true: nothing in the player skips rendering a frame.
bool NeedToPerformRendering();
PlayerPause GetPlayerPause();
// Only stores the state; pausing itself is the caller's business.
void SetPlayerPauseDirect(PlayerPause pause);
