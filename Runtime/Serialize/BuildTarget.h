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
