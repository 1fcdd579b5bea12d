#pragma once
// The platform a pass writes data for. Only the values the writers act on
// are named; the rest pass through unchanged.

enum BuildTargetPlatform : int
{
    kBuildNoTargetPlatform = -2, // the running player itself
};

struct BuildTargetSelection
{
    BuildTargetSelection() : platform(kBuildNoTargetPlatform), subTarget(0) {}
    BuildTargetSelection(BuildTargetPlatform platform_, int subTarget_) : platform(platform_), subTarget(subTarget_) {}

    static BuildTargetSelection NoTarget() { return BuildTargetSelection(); }

    BuildTargetPlatform platform;
    int subTarget;
};

// Whether data built for the platform loads in this player.
inline bool IsPCStandaloneTargetPlatform(int platform)
{
    switch (platform)
    {
        case 2:
        case 3:
        case 4:
        case 5:
        case 17:
        case 19:
        case 21:
        case 24:
        case 25:
        case 27:
            return true;
        default:
            return false;
    }
}
