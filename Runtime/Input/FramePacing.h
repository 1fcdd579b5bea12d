#pragma once
// The process-wide frame-pacing settings and the display values pacing is
// decided from: the target frame rate, the vertical-sync count wanted by the
// current quality level and the one the device supports, and the refresh
// rate. The time manager carries the pacing out (TimeManager::Sync).

// The target frame rate; -1 (no target) at start. Stored unchecked.
int GetTargetFrameRate();
void SetTargetFrameRate(int frameRate);
void SetTargetFrameRateDirect(int frameRate);

// Where the quality settings and the screen manager hand pacing their values:
// the current quality level's vertical-sync count (0 off, 1 every refresh, 2
// every second ...) and the current resolution's refresh rate in hertz (0 or
// less when the system reports none). Without a source the value is 0.
typedef int FramePacingValueSource();
void SetQualityVSyncCountSource(FramePacingValueSource* source);
void SetScreenRefreshRateSource(FramePacingValueSource* source);

// 0 in batch mode and when a VR device asks for vertical sync to be off;
// else the current quality level's count.
int GetWantedVSyncCount();
// The largest vertical-sync count the graphics device supports.
int GetMaxSupportedVSyncCount();
// With a wanted vertical-sync count n: the refresh rate (60 when unknown)
// divided by n; otherwise the target frame rate. 0 or less gives -1.
int GetActualTargetFrameRate();

// 1 / dt, or 1 for a step too short to invert.
float CalcInvDeltaTime(float dt);
