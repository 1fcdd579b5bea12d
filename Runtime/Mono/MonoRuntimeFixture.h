#pragma once
// The real runtime for tests, started once per process through the engine's
// start-up over the layer (it cannot restart in a process) and driven
// through the entry-point pointers.

#include "Runtime/Mono/MonoTypes.h"

struct StartedMonoRuntime
{
    void* layer = nullptr;
    MonoDomain* domain = nullptr;
    MonoImage* probe = nullptr;
};

// Null members when the runtime did not start or the probe did not load.
// Binds every pointer the layer resolves, again on each call, since the
// binding tests of the same process clear the pointers.
const StartedMonoRuntime& MonoLayerRuntime();

// For the end of the test process, after every test: stops the runtime, if
// it was started here, as the player's quit does, and closes the player
// connection its start-up opened.
void StopMonoLayerRuntime();

// The image of the assembly at the path, loaded into the root domain on
// first use; null when the runtime did not start or the file does not load.
MonoImage* LoadTestAssembly(const char* path);
