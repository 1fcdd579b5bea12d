#pragma once
// Calls on engine objects made later: after a delay in seconds, no earlier
// than the next frame, in particular passes of the player loop, once or
// repeatedly. A call names its object by instance identifier, so a call whose
// object has died in the meantime is dropped (its clean-up runs) instead of
// run. Calls are kept ordered by due time, equal times in schedule order; an
// entry leaves the set before its call runs, so callbacks may schedule and
// cancel freely. Main thread only; the set has no lock.

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Misc/CallObjectState.h"

#include <stdint.h>
#include <set>

// Where scheduling and passes read the clocks and the frame count; the
// default reads the time manager (all zero while there is none).
struct DelayedCallTimeSource
{
    double (*fixedTime)();
    double (*frameTime)();
    double (*activeTime)(); // the fixed-step time during a fixed step, otherwise the frame time
    int32_t (*frameCount)();
};

class DelayedCallManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(DelayedCallManager, GlobalGameManager)
public:
    enum DelayedCallMode : uint32_t
    {
        kRunFixedFrameRate = 1,
        kRunDynamicFrameRate = 2,
        kRunStartupFrame = 4,
        kWaitForNextFrame = 8,
        kAfterLoadingCompleted = 16,
        kEndOfFrame = 32,
        kRunOnClearAll = 64,
    };

    typedef CallObjectState (*CallFunction)(Object* object, void* userData);
    typedef CallObjectState (*CleanupFunction)(void* userData);
    typedef bool (*MatchFunction)(void* callUserData, void* argument);

    struct Callback
    {
        double time;
        int32_t frame; // -1: no frame condition
        float repeatRate;
        bool repeat;
        void* userData;
        CallFunction call;
        CleanupFunction cleanup;
        PPtr<Object> object;
        DelayedCallMode mode;
        int32_t timeStamp;
    };

    DelayedCallManager(MemLabelId label, ObjectCreationMode mode);
    // Frees the remaining entries without running calls or clean-ups.
    ~DelayedCallManager() override;

    void MainThreadCleanup() override;

    // Runs the due calls whose mode shares a bit with modeMask.
    virtual void Update(int modeMask);

    void CallDelayed(CallFunction call, PPtr<Object> object, float delay, void* userData, float repeatRate,
        CleanupFunction cleanup, DelayedCallMode mode);
    void CancelCallDelayed(PPtr<Object> object, CallFunction call, MatchFunction match, void* argument);
    void CancelCallDelayed2(PPtr<Object> object, CallFunction call, CallFunction otherCall);
    bool HasDelayedCall(PPtr<Object> object, CallFunction call, MatchFunction match, void* argument) const;
    // Runs the calls marked kRunOnClearAll whose object lives, drops the rest;
    // clean-ups run for every entry.
    void ClearAll();

    size_t GetCallCount() const { return m_CallObjects.size(); }

    // Hangs the passes into their player-loop slots; the clean-up unhangs them.
    static void InitializeClass();
    static void CleanupClass();

private:
    // Ascending due time; a NaN time after every other, so it is never due.
    struct CallbackLess
    {
        bool operator()(const Callback& a, const Callback& b) const;
    };
    typedef std::multiset<Callback, CallbackLess, stl_allocator<Callback, kMemScriptManagerId> > Container;

    // Removes the entry, stepping the next position past it first.
    Container::iterator Remove(Container::iterator it);
    void CancelMatching(PPtr<Object> object, CallFunction call, CallFunction otherCall, MatchFunction match, void* argument);

    Container m_CallObjects;
    Container::iterator m_NextIterator;
    int32_t m_UpdateCounter;
};

inline DelayedCallManager::DelayedCallMode operator|(DelayedCallManager::DelayedCallMode a, DelayedCallManager::DelayedCallMode b)
{
    return DelayedCallManager::DelayedCallMode(uint32_t(a) | uint32_t(b));
}

// The manager of slot 8; null while there is none.
DelayedCallManager& GetDelayedCallManager();
DelayedCallManager* GetDelayedCallManagerPtr();

// Null restores the time manager's clocks.
void SetDelayedCallTimeSource(const DelayedCallTimeSource* source);

// Destroys the object after delay seconds, or at the manager's ClearAll
// when still pending; null schedules a call that is dropped when due.
void DestroyObjectDelayed(Object* object, float delay);
CallObjectState DelayedDestroyCallback(Object* object, void* userData);

namespace DelayedCallManagerClasses
{
    void RegisterClasses();
}
