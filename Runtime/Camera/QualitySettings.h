#pragma once
// The quality levels and the current one. So far only what the screen
// manager reads (the current level's vertical-sync count); the levels come
// from the loaded settings, which install themselves here.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"

struct QualitySetting
{
    core::string name;
    int vSyncCount = 1;
    int antiAliasing = 0;
};

class QualitySettings
{
public:
    QualitySettings();

    void SetLevels(const dynamic_array<QualitySetting>& levels);
    int GetLevelCount() const { return int(m_Levels.size()); }
    // The level's name; empty outside the levels.
    const core::string& GetLevelName(int index) const;
    // Clamped into the levels; 0 while there are none.
    void SetCurrentIndex(int index);
    int GetCurrentIndex() const { return m_CurrentIndex; }
    // The current level; a default level while there are none.
    const QualitySetting& GetCurrent() const;

private:
    dynamic_array<QualitySetting> m_Levels;
    int m_CurrentIndex = 0;
    QualitySetting m_Default;
};

// The loaded settings, null before they exist.
QualitySettings* GetQualitySettingsPtr();
void SetQualitySettings(QualitySettings* settings);
// The current level's vertical-sync count; 0 (no sync) without settings.
int GetCurrentVSyncCount();
