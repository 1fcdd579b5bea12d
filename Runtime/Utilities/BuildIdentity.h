#pragma once
// Which build of the engine is running. The values are stamped in when the
// player is built; the texts are static and never freed.

#include <stdint.h>

const char* GetOzmarBuildBranchName();
// The engine's version text alone: "0.1.0".
const char* GetOzmarBuildVersion();
// Version and source revision, with spaces: "0.1.0 (1a2b3c4d5e6f)".
const char* GetOzmarBuildFullVersion();
const char* GetOzmarBuildFullVersionNoSpaces();
// Seconds since 1970-01-01 00:00 UTC.
uint32_t GetOzmarBuildTimeSinceEpoch();
uint32_t GetOzmarBuildNumericRevision();
