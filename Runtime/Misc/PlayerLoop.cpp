#include "Runtime/Misc/PlayerLoop.h"

#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/FrameDebugger.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ManagedTempMemScope.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace
{
    const char kRecursivePlayerLoopMessage[] =
        "An abnormal situation has occurred: the PlayerLoop internal function has been called recursively. "
        "Please contact Customer Support with a sample project so that we can reproduce the problem and troubleshoot it.";

    struct PlayerLoopState
    {
        NativePlayerLoopSystems defaultLoop{ kMemDefault };
        // Scripts write the active one; the current script loop, if any, is in the other.
        NativePlayerLoopSystems scriptLoops[2]{ NativePlayerLoopSystems(kMemDefault), NativePlayerLoopSystems(kMemDefault) };
        int activeScriptLoop = 0;
        const NativePlayerLoopSystem* currentLoop = nullptr;
        const NativePlayerLoopSystem* nextLoop = nullptr;
        bool insidePlayerLoop = false;

        bool worldPlayingThisFrame = false;
        bool firstFrame = true;
        bool frameToPresent = true;
        PlayerPause pause = kPlayerRunning;
    };

    PlayerLoopState gState;

    profiling::Marker gInitializeDefaultPlayerLoopMarker(profiling::kPlayerLoop, "InitializeDefaultPlayerLoop", 0);

    // Releases every entry's delegate and name, and the storage.
    void FreeLoop(NativePlayerLoopSystems& loop)
    {
        for (NativePlayerLoopSystem& entry : loop)
            entry.updateDelegate.ReleaseAndClear();
        loop.clear_dealloc();
    }

    // The delegate's "Invoke" inside a sample named after the system's
    // class, with temporary managed memory of its own that is freed when the
    // call returns; what it throws is logged there and the frame goes on. A
    // handle that holds no delegate (any more) calls nothing.
    void InvokeScriptSystem(const NativePlayerLoopSystem& system)
    {
        const ScriptingObjectPtr target = system.updateDelegate.Resolve();
        if (target.IsNull())
            return;
        ManagedTempMemScope tempMemory(true);
        profiling::Marker* const marker = profiler_create_marker(system.name.c_str(), profiling::kOther, 0);
        profiler_begin(marker);
        ScriptingInvocation invocation(target, system.updateMethod);
        invocation.Invoke();
        profiler_end(marker);
    }

    void SyncTime(TimeManager::SyncPosition position)
    {
        if (TimeManager* timeManager = GetTimeManagerPtr())
            timeManager->Sync(position);
    }

    constexpr int CountPhaseSystems(PlayerLoopPhase phase)
    {
        int count = 0;
        for (const PlayerLoopSystemInfo& system : kPlayerLoopSystems)
            count += system.phase == phase ? 1 : 0;
        return count;
    }

    static_assert(1 + kPlayerLoopPhaseCount + kPlayerLoopSystemCount == kDefaultPlayerLoopEntryCount,
        "the default loop is the root, the phases and the systems");

    // Walking an entry's children stays inside its subtree only when every
    // count fits into the list and into the group around it. Negative
    // counts arrive sign-extended, so they look huge.
    bool SubSystemCountsAreValid(const NativePlayerLoopSystems& systems, ScriptingExceptionPtr* exception)
    {
        const size_t count = systems.size();
        dynamic_array<size_t> groupEnds(kMemTempAlloc); // last index of each enclosing group, innermost last
        for (size_t i = 0; i < count; ++i)
        {
            while (!groupEnds.empty() && groupEnds.back() < i)
                groupEnds.resize_uninitialized(groupEnds.size() - 1);

            const uint64_t subSystems = systems[i].numSubSystems;
            if (int64_t(subSystems) < 0)
            {
                if (exception != nullptr)
                    *exception = Scripting::CreateArgumentException(
                        "The player loop system at index %zu has a negative number of sub-systems (%lld).", i, (long long)int64_t(subSystems));
                return false;
            }
            if (subSystems > count - 1 - i)
            {
                if (exception != nullptr)
                    *exception = Scripting::CreateArgumentException(
                        "The %llu sub-systems of the player loop system at index %zu reach past the end of the list of %zu systems.",
                        (unsigned long long)subSystems, i, count);
                return false;
            }
            if (!groupEnds.empty() && i + subSystems > groupEnds.back())
            {
                if (exception != nullptr)
                    *exception = Scripting::CreateArgumentException(
                        "The %llu sub-systems of the player loop system at index %zu reach past the end of the group that holds them, which ends at index %zu.",
                        (unsigned long long)subSystems, i, groupEnds.back());
                return false;
            }
            if (subSystems > 0)
                groupEnds.push_back(i + size_t(subSystems));
        }
        return true;
    }
}

void PlayerLoop()
{
    if (gState.insidePlayerLoop)
    {
        // The flag stays set: it belongs to the frame in progress.
        DebugStringToFile(kRecursivePlayerLoopMessage, __FILE__, __LINE__, -1, kError);
        return;
    }
    gState.insidePlayerLoop = true;
    SyncTime(TimeManager::kSyncPlayerLoopStart);

    if (FrameDebugger::IsLocalEnabled())
    {
        FrameDebugger::PlayerLoop();
        gState.insidePlayerLoop = false;
        return;
    }

    gState.worldPlayingThisFrame = IsWorldPlaying();

    // The waiting loop becomes current only here, so a loop never changes
    // while it runs. The buffer freed is the one whose loop stops being
    // current now (or an empty one).
    if (gState.nextLoop != nullptr)
    {
        gState.activeScriptLoop ^= 1;
        FreeLoop(gState.scriptLoops[gState.activeScriptLoop]);
        gState.currentLoop = gState.nextLoop;
        gState.nextLoop = nullptr;
    }

    if (gState.defaultLoop.empty())
        InitDefaultPlayerLoop();

    ExecutePlayerLoop(gState.currentLoop);

    SyncTime(TimeManager::kSyncPlayerLoopEnd);
    gState.insidePlayerLoop = false;
}

void ExecutePlayerLoop(const NativePlayerLoopSystem* entry)
{
    // The condition is asked before every pass, the first included.
    while (entry->loopConditionFunction == nullptr || entry->loopConditionFunction())
    {
        const NativePlayerLoopSystem* child = entry + 1;
        for (uint64_t walked = 0; walked < entry->numSubSystems;)
        {
            if (child->updateFunction != nullptr)
            {
                // A native system is a leaf even with sub-systems: those are
                // walked as its siblings. An empty slot costs one read.
                if (*child->updateFunction != nullptr)
                    (*child->updateFunction)();
                ++walked;
                ++child;
            }
            else if (child->updateMethod != nullptr)
            {
                // A script system is a leaf as well.
                InvokeScriptSystem(*child);
                ++walked;
                ++child;
            }
            else
            {
                ExecutePlayerLoop(child);
                walked += child->numSubSystems + 1;
                child += child->numSubSystems + 1;
            }
        }
        if (entry->loopConditionFunction == nullptr)
            break;
    }
}

void InitDefaultPlayerLoop()
{
    PROFILER_AUTO(gInitializeDefaultPlayerLoopMarker);

    gState.defaultLoop.resize_initialized(kDefaultPlayerLoopEntryCount);
    UpdateDefaultPlayerLoop();
    gState.currentLoop = gState.defaultLoop.data();
    REGISTER_GLOBAL_CALLBACK(playerQuit, ResetDefaultPlayerLoop);
}

void UpdateDefaultPlayerLoop()
{
    gPlayerLoopCallbacks.InitializeScriptingClasses();

    NativePlayerLoopSystem* entry = gState.defaultLoop.data();
    NativePlayerLoopSystem& root = *entry++;
    root.numSubSystems = kDefaultPlayerLoopEntryCount - 1;

    int system = 0;
    for (int phase = 0; phase < kPlayerLoopPhaseCount; ++phase)
    {
        const int systemCount = CountPhaseSystems(PlayerLoopPhase(phase));
        NativePlayerLoopSystem& phaseEntry = *entry++;
        phaseEntry.type = gPlayerLoopCallbacks.phaseTypes[phase];
        phaseEntry.numSubSystems = uint64_t(systemCount);
        phaseEntry.loopConditionFunction = phase == kPlayerLoopFixedUpdate ? &FixedUpdateCondition : nullptr;
        for (int i = 0; i < systemCount; ++i, ++system)
        {
            NativePlayerLoopSystem& systemEntry = *entry++;
            systemEntry.type = gPlayerLoopCallbacks.managedTypes[system];
            systemEntry.updateFunction = &gPlayerLoopCallbacks.systems[system];
        }
    }
}

const NativePlayerLoopSystems& GetDefaultPlayerLoopInternal()
{
    if (gState.defaultLoop.empty())
        InitDefaultPlayerLoop();
    else
        UpdateDefaultPlayerLoop();
    return gState.defaultLoop;
}

bool SetPlayerLoopInternal(NativePlayerLoopSystems& systems, ScriptingExceptionPtr* exception)
{
    if (!SubSystemCountsAreValid(systems, exception))
    {
        FreeLoop(systems);
        return false;
    }

    // The active buffer never holds the loop that is executing.
    NativePlayerLoopSystems& buffer = gState.scriptLoops[gState.activeScriptLoop];
    FreeLoop(buffer);
    buffer.swap(systems);
    gState.nextLoop = buffer.empty() ? nullptr : buffer.data();
    return true;
}

void ResetDefaultPlayerLoop()
{
    FreeLoop(gState.scriptLoops[0]);
    FreeLoop(gState.scriptLoops[1]);
    gState.nextLoop = gState.defaultLoop.empty() ? nullptr : gState.defaultLoop.data();
}

void PlayerLoopCleanup()
{
    FreeLoop(gState.defaultLoop);
    FreeLoop(gState.scriptLoops[0]);
    FreeLoop(gState.scriptLoops[1]);
    gState.currentLoop = nullptr;
    gState.nextLoop = nullptr;
    gState.activeScriptLoop = 0;
}

bool FixedUpdateCondition()
{
    TimeManager* timeManager = GetTimeManagerPtr();
    return timeManager != nullptr && timeManager->StepFixedTime();
}

bool IsWorldPlayingThisFrame()
{
    return gState.worldPlayingThisFrame;
}

bool IsFirstFrame()
{
    return gState.firstFrame;
}

void SetIsFirstFrame(bool firstFrame)
{
    gState.firstFrame = firstFrame;
}

bool HasFrameToPresent()
{
    return gState.frameToPresent;
}

void SetHasFrameToPresent(bool hasFrame)
{
    gState.frameToPresent = hasFrame;
}

bool NeedToPerformRendering()
{
    return true;
}

PlayerPause GetPlayerPause()
{
    return gState.pause;
}

void SetPlayerPauseDirect(PlayerPause pause)
{
    gState.pause = pause;
}
