#include "PlatformDependent/LinuxStandalone/PlayerScreenOverrides.h"

#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Core/Format/NumberConversion.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const char* const kQualityLevelNames[] = { "fastest", "fast", "simple", "good", "beautiful", "fantastic" };
}

int ParseScreenQuality(const core::string& text)
{
    const core::string lower = ToLower(text);
    for (int level = 0; level < int(sizeof(kQualityLevelNames) / sizeof(kQualityLevelNames[0])); ++level)
    {
        if (lower == kQualityLevelNames[level])
            return level;
    }
    const int number = StringToInt(text);
    return number >= 0 ? number : -1;
}

PlayerScreenOverrides ReadPlayerScreenOverrides(SwitchValueFunction firstValue)
{
    PlayerScreenOverrides overrides;

    const core::string fullscreen = firstValue(core::string("screen-fullscreen"));
    if (!fullscreen.empty())
    {
        overrides.fullscreen = StringToInt(fullscreen);
        overrides.fullscreenPreference = overrides.fullscreen == 0 ? 3 : 1;
    }

    const core::string width = firstValue(core::string("screen-width"));
    if (!width.empty() && StringToInt(width) > 299)
        overrides.width = StringToInt(width);
    const core::string height = firstValue(core::string("screen-height"));
    if (!height.empty() && StringToInt(height) > 199)
        overrides.height = StringToInt(height);

    const core::string quality = firstValue(core::string("screen-quality"));
    if (!quality.empty())
        overrides.quality = ParseScreenQuality(quality);

    const core::string monitor = firstValue(core::string("monitor"));
    if (!monitor.empty())
        overrides.displayIndex = StringToInt(monitor) - 1;
    return overrides;
}

void ApplyScreenQualityOverride(int level)
{
    if (level < 0)
        return;
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->SetCurrentIndex(level, true);
}
