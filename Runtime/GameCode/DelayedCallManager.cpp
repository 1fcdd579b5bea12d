#include "Runtime/GameCode/DelayedCallManager.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"

#include <cfloat>
#include <cmath>
#include <iterator>

OZMAR_CLASS_TRAITS_WITH_HOOKS(DelayedCallManager, "", "DelayedCallManager", 180, kTypeFlagSealed,
    &DelayedCallManager::InitializeClass, nullptr, &DelayedCallManager::CleanupClass)

namespace
{
    profiling::Marker gDelayedCallsMarker(profiling::kOther, "CoroutinesDelayedCalls", 0);
    profiling::Marker gDelayedCallsCleanupMarker(profiling::kLoading, "CoroutinesDelayedCallsCleanup", 0);

    double TimeManagerFixedTime()
    {
        const TimeManager* timeManager = GetTimeManagerPtr();
        return timeManager != nullptr ? timeManager->GetFixedTime() : 0.0;
    }

    double TimeManagerFrameTime()
    {
        const TimeManager* timeManager = GetTimeManagerPtr();
        return timeManager != nullptr ? timeManager->GetDynamicTimeHolder().m_CurFrameTime : 0.0;
    }

    double TimeManagerActiveTime()
    {
        const TimeManager* timeManager = GetTimeManagerPtr();
        return timeManager != nullptr ? timeManager->GetCurTime() : 0.0;
    }

    int32_t TimeManagerFrameCount()
    {
        const TimeManager* timeManager = GetTimeManagerPtr();
        return timeManager != nullptr ? timeManager->GetFrameCount() : 0;
    }

    const DelayedCallTimeSource kTimeManagerSource = {
        &TimeManagerFixedTime, &TimeManagerFrameTime, &TimeManagerActiveTime, &TimeManagerFrameCount
    };
    const DelayedCallTimeSource* gTimeSource = &kTimeManagerSource;

    void RunPass(int modeMask)
    {
        DelayedCallManager* manager = GetDelayedCallManagerPtr();
        if (manager != nullptr)
            manager->Update(modeMask);
    }

    void RunStartupFramePass() { RunPass(DelayedCallManager::kRunStartupFrame); }
    void RunDynamicFrameRatePass() { RunPass(DelayedCallManager::kRunDynamicFrameRate); }
    void RunEndOfFramePass() { RunPass(DelayedCallManager::kEndOfFrame); }

    void RunFixedFrameRatePass()
    {
        if (IsWorldPlayingThisFrame())
            RunPass(DelayedCallManager::kRunFixedFrameRate);
    }

    // The slots hung by the class and the pass each runs.
    struct PassSlot
    {
        int slot;
        PlayerLoopCallbacks::UpdateFunction function;
    };
    const PassSlot kPassSlots[] = {
        { kPlayerLoopEarlyUpdateScriptRunDelayedStartupFrame, &RunStartupFramePass },
        { kPlayerLoopFixedUpdateScriptRunDelayedFixedFrameRate, &RunFixedFrameRatePass },
        { kPlayerLoopUpdateScriptRunDelayedDynamicFrameRate, &RunDynamicFrameRatePass },
        { kPlayerLoopPostLateUpdateScriptRunDelayedDynamicFrameRate, &RunDynamicFrameRatePass },
        { kPlayerLoopPostLateUpdatePlayerSendFrameComplete, &RunEndOfFramePass },
    };
}

bool DelayedCallManager::CallbackLess::operator()(const Callback& a, const Callback& b) const
{
    const bool aNaN = std::isnan(a.time);
    const bool bNaN = std::isnan(b.time);
    if (aNaN || bNaN)
        return !aNaN && bNaN;
    return a.time < b.time;
}

DelayedCallManager::DelayedCallManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_CallObjects()
    , m_NextIterator(m_CallObjects.end())
    , m_UpdateCounter(0)
{
}

DelayedCallManager::~DelayedCallManager()
{
}

void DelayedCallManager::MainThreadCleanup()
{
    ClearAll();
    Super::MainThreadCleanup();
}

void DelayedCallManager::CallDelayed(CallFunction call, PPtr<Object> object, float delay, void* userData, float repeatRate,
    CleanupFunction cleanup, DelayedCallMode mode)
{
    double base = DBL_MAX;
    if ((mode & kRunFixedFrameRate) != 0)
        base = gTimeSource->fixedTime();
    if ((mode & kRunDynamicFrameRate) != 0)
    {
        const double frameTime = gTimeSource->frameTime();
        if (frameTime < base)
            base = frameTime;
    }
    if ((mode & (kRunFixedFrameRate | kRunDynamicFrameRate)) == 0)
        base = gTimeSource->activeTime();

    Callback callback;
    callback.time = base + double(delay);
    callback.frame = (mode & kWaitForNextFrame) != 0 ? gTimeSource->frameCount() + 1 : -1;
    callback.repeatRate = repeatRate;
    callback.repeat = repeatRate != 0.0f;
    callback.userData = userData;
    callback.call = call;
    callback.cleanup = cleanup;
    callback.object = object;
    callback.mode = mode;
    callback.timeStamp = m_UpdateCounter;
    // A multiset inserts after the entries it compares equal to.
    m_CallObjects.insert(callback);
}

DelayedCallManager::Container::iterator DelayedCallManager::Remove(Container::iterator it)
{
    Container::iterator next = std::next(it);
    if (m_NextIterator == it)
        m_NextIterator = next;
    m_CallObjects.erase(it);
    return next;
}

void DelayedCallManager::Update(int modeMask)
{
    PROFILER_AUTO(gDelayedCallsMarker);

    const double now = gTimeSource->activeTime();
    const int32_t frame = gTimeSource->frameCount();
    ++m_UpdateCounter;

    Container::iterator it = m_CallObjects.begin();
    while (it != m_CallObjects.end() && now >= it->time)
    {
        m_NextIterator = std::next(it);
        const Callback& callback = *it;
        if ((uint32_t(callback.mode) & uint32_t(modeMask)) != 0 && callback.timeStamp != m_UpdateCounter && frame >= callback.frame)
        {
            void* const userData = callback.userData;
            const CleanupFunction cleanup = callback.cleanup;
            const CallFunction call = callback.call;
            Object* object = Object::LookUpInstanceID(callback.object.GetInstanceID());
            if (object == nullptr)
            {
                Remove(it);
                if (cleanup != nullptr)
                    cleanup(userData);
            }
            else if (callback.repeat)
            {
                Callback copy = callback;
                copy.time += double(copy.repeatRate);
                if ((copy.mode & kWaitForNextFrame) != 0)
                    copy.frame = frame + 1;
                m_CallObjects.insert(copy);
                Remove(it);
                call(object, userData);
            }
            else
            {
                Remove(it);
                if (call(object, userData) == kCallObjectStateFinished && cleanup != nullptr)
                    cleanup(userData);
            }
        }
        it = m_NextIterator;
    }
    m_NextIterator = m_CallObjects.end();
}

void DelayedCallManager::CancelMatching(PPtr<Object> object, CallFunction call, CallFunction otherCall, MatchFunction match, void* argument)
{
    Container::iterator it = m_CallObjects.begin();
    while (it != m_CallObjects.end())
    {
        Container::iterator next = std::next(it);
        const Callback& callback = *it;
        const bool callMatches = callback.call == call || (otherCall != nullptr && callback.call == otherCall);
        if (callback.object == object && callMatches && (match == nullptr || match(callback.userData, argument)))
        {
            void* const userData = callback.userData;
            const CleanupFunction cleanup = callback.cleanup;
            Remove(it);
            if (cleanup != nullptr)
                cleanup(userData);
        }
        it = next;
    }
}

void DelayedCallManager::CancelCallDelayed(PPtr<Object> object, CallFunction call, MatchFunction match, void* argument)
{
    CancelMatching(object, call, nullptr, match, argument);
}

void DelayedCallManager::CancelCallDelayed2(PPtr<Object> object, CallFunction call, CallFunction otherCall)
{
    CancelMatching(object, call, otherCall, nullptr, nullptr);
}

bool DelayedCallManager::HasDelayedCall(PPtr<Object> object, CallFunction call, MatchFunction match, void* argument) const
{
    for (const Callback& callback : m_CallObjects)
    {
        if (callback.object == object && callback.call == call && (match == nullptr || match(callback.userData, argument)))
            return true;
    }
    return false;
}

void DelayedCallManager::ClearAll()
{
    PROFILER_AUTO(gDelayedCallsCleanupMarker);
    while (!m_CallObjects.empty())
    {
        // Out of the set before its call, so the call may cancel or schedule.
        const Callback callback = *m_CallObjects.begin();
        Remove(m_CallObjects.begin());
        if ((callback.mode & kRunOnClearAll) != 0)
        {
            Object* object = Object::LookUpInstanceID(callback.object.GetInstanceID());
            if (object != nullptr)
                callback.call(object, callback.userData);
        }
        if (callback.cleanup != nullptr)
            callback.cleanup(callback.userData);
    }
    m_NextIterator = m_CallObjects.end();
}

void DelayedCallManager::InitializeClass()
{
    for (const PassSlot& pass : kPassSlots)
        gPlayerLoopCallbacks.systems[pass.slot] = pass.function;
}

void DelayedCallManager::CleanupClass()
{
    for (const PassSlot& pass : kPassSlots)
    {
        if (gPlayerLoopCallbacks.systems[pass.slot] == pass.function)
            gPlayerLoopCallbacks.systems[pass.slot] = nullptr;
    }
}

DelayedCallManager& GetDelayedCallManager()
{
    return *static_cast<DelayedCallManager*>(GetManagerFromContext(ManagerContext::kDelayedCallManager));
}

DelayedCallManager* GetDelayedCallManagerPtr()
{
    return static_cast<DelayedCallManager*>(GetManagerPtrFromContext(ManagerContext::kDelayedCallManager));
}

void SetDelayedCallTimeSource(const DelayedCallTimeSource* source)
{
    gTimeSource = source != nullptr ? source : &kTimeManagerSource;
}

CallObjectState DelayedDestroyCallback(Object* object, void*)
{
    DestroyObjectHighLevel(object, false);
    return kCallObjectStateContinue;
}

void DestroyObjectDelayed(Object* object, float delay)
{
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (manager == nullptr)
        return;
    manager->CallDelayed(&DelayedDestroyCallback, PPtr<Object>(object), delay, nullptr, 0.0f, nullptr,
        DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunOnClearAll);
}

void DelayedCallManagerClasses::RegisterClasses()
{
    RegisterOzmarClass<DelayedCallManager>("Core");
}
