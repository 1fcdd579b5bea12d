#include "Runtime/Camera/QualitySettings.h"

namespace
{
    QualitySettings* s_QualitySettings = nullptr;
}

QualitySettings::QualitySettings()
    : m_Levels(kMemRenderer)
{
}

void QualitySettings::SetLevels(const dynamic_array<QualitySetting>& levels)
{
    m_Levels = levels;
    SetCurrentIndex(m_CurrentIndex);
}

void QualitySettings::SetCurrentIndex(int index)
{
    if (m_Levels.empty() || index < 0)
        m_CurrentIndex = 0;
    else if (index >= int(m_Levels.size()))
        m_CurrentIndex = int(m_Levels.size()) - 1;
    else
        m_CurrentIndex = index;
}

const QualitySetting& QualitySettings::GetCurrent() const
{
    return m_Levels.empty() ? m_Default : m_Levels[m_CurrentIndex];
}

const core::string& QualitySettings::GetLevelName(int index) const
{
    return index >= 0 && index < int(m_Levels.size()) ? m_Levels[index].name : m_Default.name;
}

QualitySettings* GetQualitySettingsPtr()
{
    return s_QualitySettings;
}

void SetQualitySettings(QualitySettings* settings)
{
    s_QualitySettings = settings;
}

int GetCurrentVSyncCount()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrent().vSyncCount : 0;
}
