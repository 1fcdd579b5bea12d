#include "Runtime/Scripting/ScriptingGCInstrumentation.h"

namespace
{
    bool g_InstrumentationIsSetup = false;
}

void SetupGCInstrumentation()
{
    // The runtime lacks the entry points the validation replaces.
}

void VerifyHeapIfNeeded()
{
    // Nothing was instrumented, so there is nothing to scan.
}

bool GCInstrumentationIsEnabled()
{
    return g_InstrumentationIsSetup;
}
