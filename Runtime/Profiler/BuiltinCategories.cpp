#include "Runtime/Profiler/BuiltinCategories.h"

namespace profiling
{
    namespace
    {
        struct CategoryEntry
        {
            const char* name;
            ColorRGBA32 color;
        };

        // Most categories share the neutral colour; only the busy ones stand out.
        constexpr ColorRGBA32 kNeutral(122, 123, 30, 255);

        constexpr CategoryEntry kCategories[kCategoriesCount] = {
            { "Render", ColorRGBA32(123, 158, 5, 255) },
            { "Scripts", ColorRGBA32(52, 136, 167, 255) },
            { "Managed Jobs", ColorRGBA32(52, 136, 167, 255) },
            { "Thrax Jobs", ColorRGBA32(52, 136, 167, 255) },
            { "GUI", kNeutral },
            { "Physics", ColorRGBA32(204, 112, 0, 255) },
            { "Animation", ColorRGBA32(90, 178, 188, 255) },
            { "AI", kNeutral },
            { "Audio", ColorRGBA32(80, 160, 93, 255) },
            { "Audio Job", ColorRGBA32(113, 66, 183, 255) },
            { "Audio Update Job", ColorRGBA32(162, 66, 183, 255) },
            { "Video", kNeutral },
            { "Particles", kNeutral },
            { "Gi", ColorRGBA32(136, 40, 7, 255) },
            { "Network", kNeutral },
            { "Loading", kNeutral },
            { "Other", kNeutral },
            { "GC", ColorRGBA32(114, 104, 12, 255) },
            { "VSync", ColorRGBA32(197, 162, 6, 255) },
            { "Overhead", kNeutral },
            { "PlayerLoop", kNeutral },
            { "Director", kNeutral },
            { "VR", kNeutral },
            { "NativeMem", ColorRGBA32(178, 25, 76, 255) },
            { "Internal", ColorRGBA32(100, 100, 100, 191) },
            { "FileIO", kNeutral },
            { "UI Layout", ColorRGBA32(97, 73, 133, 255) },
            { "UI Render", ColorRGBA32(97, 73, 133, 255) },
            { "VFX", kNeutral },
            { "Reserved 29", kNeutral },
            { "Reserved 30", kNeutral },
        };

        const CategoryEntry& Entry(uint16_t category)
        {
            return kCategories[category < kCategoriesCount ? category : uint16_t(kOther)];
        }
    }

    const char* GetBuiltinCategoryName(uint16_t category)
    {
        return Entry(category).name;
    }

    ColorRGBA32 GetBuiltinCategoryRgbaColor(uint16_t category)
    {
        return Entry(category).color;
    }
}
