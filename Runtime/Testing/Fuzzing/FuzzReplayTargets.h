#pragma once
// The fuzz targets linked into the corpus replay program of the sanitizer
// build. Each target's LLVMFuzzerTestOneInput is compiled there under its own
// name; the build generates the table, sorted by name.

#include <stddef.h>
#include <stdint.h>

struct FuzzReplayTarget
{
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
};

extern const FuzzReplayTarget kFuzzReplayTargets[];
extern const size_t kFuzzReplayTargetCount;
