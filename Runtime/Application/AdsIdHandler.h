#pragma once
// AdsIdHandler: requests for the device's advertising identifier. An
// identifier, once obtained, is cached for 120 seconds of time since
// start-up. This platform never obtains one: every request starts a fetch
// that delivers nothing and stays pending until shut-down.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingGCHandle.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <atomic>

class IAdsIdListener
{
public:
    virtual ~IAdsIdListener() {}
    virtual void OnAdsIdRequestDone(const core::string& advertisingId, bool trackingEnabled, const core::string& errorMessage) = 0;
};

class AdsIdHandler
{
public:
    static const int kRequestStateFetching = 1;
    static constexpr double kCacheLifetimeSeconds = 120.0;

    AdsIdHandler();
    // Pending listeners are dropped unanswered; they belong to their callers.
    // Pending delegates lose their handles while the scripting runtime is
    // still up; once it is gone its handles went with it.
    ~AdsIdHandler();

    // Script request, main thread: the delegate is held by a strong handle
    // until it is answered. With a valid cached identifier every pending
    // delegate is answered at once. The result is as for a native request.
    bool RequestAdsIdAsync(ScriptingObjectPtr delegate);

    // Native request, from any thread. With a valid cached identifier every
    // pending listener is answered at once. The result is whether no fetch
    // is running (false here: the fetch this request starts never ends).
    bool RequestAdsIdAsync(IAdsIdListener* listener);

    // True when nothing is cached; an identifier older than 120 seconds is
    // dropped first.
    bool IsCachedAdsIdExpired();
    // Whether a valid identifier is cached; otherwise starts a fetch.
    bool FetchCachedAdsId();
    // Starts the platform's fetch; this platform obtains nothing.
    bool FetchAdsId();

    // Stores what a platform delivered, cached as of timeSinceStartup.
    void SetAdsId(const core::string& advertisingId, bool trackingEnabled, const core::string& errorMessage, double timeSinceStartup);

    int GetRequestState() const { return m_RequestState.load(std::memory_order_relaxed); }
    size_t GetPendingListenersCount() const;
    size_t GetPendingDelegatesCount() const { return m_Delegates.size(); }

    AdsIdHandler(const AdsIdHandler&) = delete;
    AdsIdHandler& operator=(const AdsIdHandler&) = delete;

private:
    // Calls each pending delegate's "Invoke" with the identifier, the flag
    // and the error, in request order, and releases its handle; a handle
    // that no longer resolves is passed over, and what a delegate throws is
    // logged. The list is taken first, so a delegate may request again.
    void InvokeAllAdsIdDelegate();
    // Takes the pending list under the lock and answers it outside, so a
    // listener may request again from its callback.
    void InvokeAllAdsIdListeners();

    core::string m_AdvertisingId;
    bool m_TrackingEnabled;
    core::string m_ErrorMessage;
    double m_CacheTime;
    bool m_Cached;
    std::atomic<int> m_RequestState;

    // Guards the cache and the listener list: native listeners may ask from
    // any thread.
    mutable Mutex m_Lock;
    dynamic_array<IAdsIdListener*> m_Listeners;
    // Main thread only, where scripts run.
    dynamic_array<ScriptingGCHandle> m_Delegates;
};

// The process's handler (a run-time static).
AdsIdHandler& GetAdsIdHandler();
