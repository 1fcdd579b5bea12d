#include "Runtime/Application/AdsIdHandler.h"

#include "Runtime/Profiler/TimeHelper.h"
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
{
}

AdsIdHandler::~AdsIdHandler()
{
    Mutex::AutoLock lock(m_Lock);
    m_Listeners.clear_dealloc();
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
