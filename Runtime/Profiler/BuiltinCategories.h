#pragma once
// The profiler's built-in categories: a marker's category number is an index
// into this fixed table of names and display colours.

#include "Runtime/Math/Color.h"

#include <stdint.h>

namespace profiling
{
    enum BuiltinCategory : uint16_t
    {
        kRender = 0,
        kScripts = 1,
        kManagedJobs = 2,
        kThraxJobs = 3,
        kGUI = 4,
        kPhysics = 5,
        kAnimation = 6,
        kAI = 7,
        kAudio = 8,
        kAudioJob = 9,
        kAudioUpdateJob = 10,
        kVideo = 11,
        kParticles = 12,
        kGi = 13,
        kNetwork = 14,
        kLoading = 15,
        kOther = 16,
        kGC = 17,
        kVSync = 18,
        kOverhead = 19,
        kPlayerLoop = 20,
        kDirector = 21,
        kVR = 22,
        kNativeMem = 23,
        kInternal = 24,
        kFileIO = 25,
        kUILayout = 26,
        kUIRender = 27,
        kVFX = 28,
        kReserved29 = 29,
        kReserved30 = 30,
        kCategoriesCount = 31,
    };

    // Name and colour of a built-in category; an id outside the table gives
    // the name and colour of "Other".
    const char* GetBuiltinCategoryName(uint16_t category);
    ColorRGBA32 GetBuiltinCategoryRgbaColor(uint16_t category);
}
