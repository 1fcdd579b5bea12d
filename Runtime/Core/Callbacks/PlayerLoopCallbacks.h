#pragma once
// The table under the player loop: for every system of the loop a slot for
// its native update function, plus the slots of the frame and UI events that
// the frame code calls at fixed points. The subsystem that owns a system
// installs its function during its own initialisation and may clear it at its
// clean-up; the loop holds slot addresses, not contents, and skips a slot
// that is empty, so either change takes effect at the next frame.
// Slots are written and read on the main thread only.

#include "Runtime/Core/Callbacks/CallbacksProfiler.h"
#include "Runtime/Scripting/ScriptingTypes.h"

enum PlayerLoopPhase
{
    kPlayerLoopInitialization,
    kPlayerLoopEarlyUpdate,
    kPlayerLoopFixedUpdate,
    kPlayerLoopPreUpdate,
    kPlayerLoopUpdate,
    kPlayerLoopPreLateUpdate,
    kPlayerLoopPostLateUpdate,
    kPlayerLoopPhaseCount
};

// Slot numbers: kPlayerLoop + phase + system (kPlayerLoopEarlyUpdatePollPlayerConnection).
enum PlayerLoopSystemSlot
{
#define PLAYER_LOOP_SYSTEM(phase, system) kPlayerLoop##phase##system,
#include "Runtime/Core/Callbacks/PlayerLoopSystemList.h"
#undef PLAYER_LOOP_SYSTEM
    kPlayerLoopSystemCount
};

// Managed types of the loop live in this namespace: each phase is a type
// named after it ("EarlyUpdate"), each system a type nested in its phase.
inline constexpr const char* kPlayerLoopManagedNamespace = "OzmarEngine.Experimental.PlayerLoop";

inline constexpr const char* kPlayerLoopPhaseNames[kPlayerLoopPhaseCount] = {
    "Initialization", "EarlyUpdate", "FixedUpdate", "PreUpdate", "Update", "PreLateUpdate", "PostLateUpdate",
};

struct PlayerLoopSystemInfo
{
    PlayerLoopPhase phase;
    const char* systemName; // "PollPlayerConnection"
    const char* managedTypeName; // nested name: "EarlyUpdate/PollPlayerConnection"
    const char* sampleName; // profiler sample: "EarlyUpdate.PollPlayerConnection"
};

inline constexpr PlayerLoopSystemInfo kPlayerLoopSystems[kPlayerLoopSystemCount] = {
#define PLAYER_LOOP_SYSTEM(phase, system) { kPlayerLoop##phase, #system, #phase "/" #system, #phase "." #system },
#include "Runtime/Core/Callbacks/PlayerLoopSystemList.h"
#undef PLAYER_LOOP_SYSTEM
};

struct PlayerLoopCallbacks
{
    typedef void (*UpdateFunction)();
    typedef void (*DisplayEventFunction)(int displayIndex);
    typedef void (*FlagEventFunction)(bool flag);

    // The managed types of the phases and of system n (its type nested in
    // its phase type); null until the scripting runtime's classes are looked up.
    ScriptingClassPtr phaseTypes[kPlayerLoopPhaseCount] = {};
    ScriptingClassPtr managedTypes[kPlayerLoopSystemCount] = {};

    // Slot n runs system n of kPlayerLoopSystems; null when empty.
    UpdateFunction systems[kPlayerLoopSystemCount] = {};

    // Event slots, in slot order from 110. The two left unnamed are never
    // installed on this platform.
    UpdateFunction Unused110 = nullptr; // never called
    UpdateFunction UIEventsAlignCanvasRectTransformWithCamera = nullptr;
    UpdateFunction UIEventsWillRenderCanvases = nullptr;
    UpdateFunction UIEventsCanvasmanagerEmitOnScreenGeometry = nullptr;
    UpdateFunction UIEventsCanvasManagerEmitOffScreenGeometry = nullptr;
    DisplayEventFunction UIEventsCanvasManagerRenderOverlays = nullptr;
    DisplayEventFunction UIEventsIMGUIRenderOverlays = nullptr;
    UpdateFunction FrameEventsXRBeginFrame = nullptr;
    UpdateFunction FrameEventsXREndFrame = nullptr;
    FlagEventFunction FrameEventsXRPostPresent = nullptr;
    UpdateFunction FrameEventsNewInputBeforeRenderUpdate = nullptr;
    UpdateFunction FrameEventsOnBeforeRenderCallback = nullptr;
    UpdateFunction FrameEventsUnused122 = nullptr; // called by the frame-started step
    UpdateFunction CleanUpTextRenderingGarbageCollect = nullptr;

    // Takes the 7 phase and 110 system types from the core class table once
    // the scripting runtime's start-up has built it (all null before); called
    // whenever the default loop is refreshed.
    void InitializeScriptingClasses();
};

// Constant-initialised: every slot is empty before any static constructor runs.
extern PlayerLoopCallbacks gPlayerLoopCallbacks;

// A system's installed function: calls Target inside the sample named by
// phase and system ("EarlyUpdate.PollPlayerConnection").
template<int Slot, auto Target>
struct PlayerLoopSystemRegistrator
    : profiling::CallbackForward<PlayerLoopSystemRegistrator<Slot, Target>, decltype(Target), Target>
{
    typedef profiling::CallbackForward<PlayerLoopSystemRegistrator<Slot, Target>, decltype(Target), Target> Forwarder;

    static inline const char* const s_SampleName = kPlayerLoopSystems[Slot].sampleName;

    static void Install() { gPlayerLoopCallbacks.systems[Slot] = &Forwarder::Forward; }
};

// An event's installed function, sampled as group and event ("UIEvents.WillRenderCanvases").
template<auto Slot, auto Target>
struct PlayerLoopEventRegistrator
    : profiling::CallbackForward<PlayerLoopEventRegistrator<Slot, Target>, decltype(Target), Target>
{
    typedef profiling::CallbackForward<PlayerLoopEventRegistrator<Slot, Target>, decltype(Target), Target> Forwarder;

    static inline const char* s_SampleName = "";

    static void Install(const char* sampleName)
    {
        s_SampleName = sampleName;
        gPlayerLoopCallbacks.*Slot = &Forwarder::Forward;
    }
};

// REGISTER_PLAYERLOOP_CALL(EarlyUpdate, PollPlayerConnection, PlayerConnection::PollMain)
#define REGISTER_PLAYERLOOP_CALL(phase, system, target)                                                 \
    do                                                                                                  \
    {                                                                                                   \
        typedef PlayerLoopSystemRegistrator<kPlayerLoop##phase##system, &target> phase##system##Registrator; \
        phase##system##Registrator::Install();                                                          \
    } while (0)

#define UNREGISTER_PLAYERLOOP_CALL(phase, system) (gPlayerLoopCallbacks.systems[kPlayerLoop##phase##system] = nullptr)

// REGISTER_PLAYERLOOP_EVENT(UIEvents, WillRenderCanvases, CanvasManager::WillRenderCanvases)
#define REGISTER_PLAYERLOOP_EVENT(group, event, target)                                                      \
    do                                                                                                       \
    {                                                                                                        \
        typedef PlayerLoopEventRegistrator<&PlayerLoopCallbacks::group##event, &target> group##event##Registrator; \
        group##event##Registrator::Install(#group "." #event);                                               \
    } while (0)

#define UNREGISTER_PLAYERLOOP_EVENT(group, event) (gPlayerLoopCallbacks.group##event = nullptr)
