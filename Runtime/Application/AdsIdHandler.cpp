#include "Runtime/Application/AdsIdHandler.h"

#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    RuntimeStatic<AdsIdHandler> gAdsIdHandler(kMemManager, "Application", "AdsIdHandler");
}

AdsIdHandler& GetAdsIdHandler()
{
    return *gAdsIdHandler;
}

AdsIdHandler::AdsIdHandler()
    : m_AdvertisingId(kMemManager)
    , m_TrackingEnabled(false)
    , m_ErrorMessage(kMemManager)
    , m_CacheTime(0.0)
    , m_Cached(false)
    , m_RequestState(0)
    , m_Listeners(kMemManager)
    , m_Delegates(kMemManager)
{
}

AdsIdHandler::~AdsIdHandler()
{
    // A handle releases itself only while the runtime's handle functions
    // are installed: after the runtime's clean-up this frees the list alone.
    for (ScriptingGCHandle& handle : m_Delegates)
        handle.ReleaseAndClear();
    m_Delegates.clear_dealloc();
    Mutex::AutoLock lock(m_Lock);
    m_Listeners.clear_dealloc();
}

bool AdsIdHandler::RequestAdsIdAsync(ScriptingObjectPtr delegate)
{
    ScriptingGCHandle handle;
    handle.AcquireStrong(delegate);
    m_Delegates.push_back(handle);
    if (FetchCachedAdsId())
        InvokeAllAdsIdDelegate();
    return m_RequestState.load(std::memory_order_relaxed) != kRequestStateFetching;
}

bool AdsIdHandler::RequestAdsIdAsync(IAdsIdListener* listener)
{
    if (listener != nullptr)
    {
        Mutex::AutoLock lock(m_Lock);
        m_Listeners.push_back(listener);
    }
    if (FetchCachedAdsId())
        InvokeAllAdsIdListeners();
    return m_RequestState.load(std::memory_order_relaxed) != kRequestStateFetching;
}

bool AdsIdHandler::IsCachedAdsIdExpired()
{
    Mutex::AutoLock lock(m_Lock);
    if (!m_Cached)
        return true;
    if (GetTimeSinceStartup() - m_CacheTime > kCacheLifetimeSeconds)
    {
        m_Cached = false;
        m_AdvertisingId.clear();
        m_ErrorMessage.clear();
        return true;
    }
    return false;
}

bool AdsIdHandler::FetchCachedAdsId()
{
    if (!IsCachedAdsIdExpired())
        return true;
    return FetchAdsId();
}

bool AdsIdHandler::FetchAdsId()
{
    m_RequestState.store(kRequestStateFetching, std::memory_order_relaxed);
    return false;
}

void AdsIdHandler::SetAdsId(const core::string& advertisingId, bool trackingEnabled, const core::string& errorMessage, double timeSinceStartup)
{
    Mutex::AutoLock lock(m_Lock);
    m_AdvertisingId = advertisingId;
    m_TrackingEnabled = trackingEnabled;
    m_ErrorMessage = errorMessage;
    m_CacheTime = timeSinceStartup;
    m_Cached = true;
    m_RequestState.store(0, std::memory_order_relaxed);
}

size_t AdsIdHandler::GetPendingListenersCount() const
{
    Mutex::AutoLock lock(m_Lock);
    return m_Listeners.size();
}

void AdsIdHandler::InvokeAllAdsIdListeners()
{
    dynamic_array<IAdsIdListener*> pending(kMemManager);
    core::string advertisingId(kMemManager);
    core::string errorMessage(kMemManager);
    bool trackingEnabled;
    {
        Mutex::AutoLock lock(m_Lock);
        pending.swap(m_Listeners);
        advertisingId = m_AdvertisingId;
        errorMessage = m_ErrorMessage;
        trackingEnabled = m_TrackingEnabled;
    }
    for (IAdsIdListener* listener : pending)
        listener->OnAdsIdRequestDone(advertisingId, trackingEnabled, errorMessage);
}

void AdsIdHandler::InvokeAllAdsIdDelegate()
{
    dynamic_array<ScriptingGCHandle> pending(kMemManager);
    pending.swap(m_Delegates);
    core::string advertisingId(kMemManager);
    core::string errorMessage(kMemManager);
    bool trackingEnabled;
    {
        Mutex::AutoLock lock(m_Lock);
        advertisingId = m_AdvertisingId;
        errorMessage = m_ErrorMessage;
        trackingEnabled = m_TrackingEnabled;
    }
    for (ScriptingGCHandle& handle : pending)
    {
        const ScriptingObjectPtr delegate = handle.Resolve();
        if (!delegate.IsNull())
        {
            ScriptingInvocation invocation(delegate, "Invoke");
            invocation.AddString(advertisingId.c_str());
            invocation.AddBoolean(trackingEnabled);
            invocation.AddString(errorMessage.c_str());
            // Checked: an object without a fitting "Invoke" is logged, not called.
            ScriptingExceptionPtr exception;
            invocation.InvokeChecked(&exception);
        }
        handle.ReleaseAndClear();
    }
}
