#include "Runtime/Graphics/ScreenManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"

#include <stdlib.h>

namespace
{
    ScreenManager* s_ScreenManager = nullptr;
}

ScreenManager::ScreenManager() {}

ScreenManager::~ScreenManager() {}

void ScreenManager::RequestResolution(int width, int height, FullscreenMode mode, int refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullscreenMode = mode;
    m_RequestedRefreshRate = refreshRate;
}

bool ScreenManager::SetRequestedResolution()
{
    if (m_RequestedWidth == -1 && m_RequestedHeight == -1 && m_RequestedFullscreenMode == -1 && m_RequestedRefreshRate == -1)
        return false;

    const int width = m_RequestedWidth != -1 ? m_RequestedWidth : GetWidth();
    const int height = m_RequestedHeight != -1 ? m_RequestedHeight : GetHeight();
    const FullscreenMode mode = m_RequestedFullscreenMode != -1 ? FullscreenMode(m_RequestedFullscreenMode) : GetFullscreenMode();
    const int refreshRate = m_RequestedRefreshRate != -1 ? m_RequestedRefreshRate : 0;
    m_RequestedWidth = -1;
    m_RequestedHeight = -1;
    m_RequestedFullscreenMode = -1;
    m_RequestedRefreshRate = -1;
    return SetResolutionImmediate(width, height, mode, refreshRate);
}

void ScreenManager::GetResolutions(dynamic_array<Resolution>& resolutions)
{
    resolutions.resize_uninitialized(0);
    resolutions.push_back(GetCurrentResolution());
}

Resolution ScreenManager::GetCurrentResolution()
{
    Resolution current;
    current.width = GetWidth();
    current.height = GetHeight();
    return current;
}

Rectf ScreenManager::GetSafeArea() const
{
    return Rectf(0.0f, 0.0f, float(GetWidth()), float(GetHeight()));
}

void ScreenManager::SetIsOrientationEnabled(ScreenOrientation orientation, bool enabled)
{
    const uint32_t bit = 1u << orientation;
    m_EnabledOrientations = enabled ? (m_EnabledOrientations | bit) : (m_EnabledOrientations & ~bit);
}

void ScreenManager::SetLockCursor(CursorLockMode mode)
{
    m_DesiredCursorLock = mode;
    ApplyCursorLock();
}

void ScreenManager::SetAllowCursorLock(bool allow, CursorLockDisallowReason reason)
{
    if (allow)
        m_CursorLockDisallowReasons &= ~uint32_t(reason);
    else
        m_CursorLockDisallowReasons |= uint32_t(reason);
    ApplyCursorLock();
}

void ScreenManager::ApplyCursorLock()
{
    const CursorLockMode mode = GetAllowCursorLock() ? m_DesiredCursorLock : kCursorLockNone;
    if (mode == m_CommittedCursorLock)
        return;
    m_CommittedCursorLock = mode;
    SetLockCursorInternal(mode);
}

int ScreenManager::FindClosestResolution(const dynamic_array<Resolution>& resolutions, int width, int height)
{
    int best = -1;
    long bestDistance = 0;
    for (size_t i = 0; i < resolutions.size(); ++i)
    {
        const long distance = labs(long(resolutions[i].width) - width) + labs(long(resolutions[i].height) - height);
        if (best == -1 || distance < bestDistance)
        {
            best = int(i);
            bestDistance = distance;
        }
    }
    return best;
}

void InitScreenManager()
{
    if (s_ScreenManager == nullptr)
        s_ScreenManager = CreatePlatformScreenManager();
}

ScreenManager& GetScreenManager()
{
    AssertMsg(s_ScreenManager != nullptr, "No screen manager. Was InitScreenManager called?");
    return *s_ScreenManager;
}

ScreenManager* GetScreenManagerPtr()
{
    return s_ScreenManager;
}

void ReleaseScreenManager()
{
    if (s_ScreenManager != nullptr)
        OZMAR_DELETE(s_ScreenManager, kMemManager);
}

ScreenManager* ExchangeScreenManager(ScreenManager* manager)
{
    ScreenManager* previous = s_ScreenManager;
    s_ScreenManager = manager;
    return previous;
}
