#pragma once
// The native side of the script-facing collector control: enabling and
// disabling collection, the incremental collector's time slice, and
// incremental collection within a time budget (called by the frame-rate
// synchronisation at the end of a frame). Main thread.

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

#include <stdint.h>

class GarbageCollector
{
public:
    enum Mode
    {
        Disabled = 0,
        Enabled = 1,
    };

    // Another value stores the argument exception "Invalid mode %d." and
    // changes nothing.
    static void SetMode(int mode, ScriptingExceptionPtr* exception);
    static Mode GetMode();
    static bool GetIncrementalEnabled();
    static void SetIncrementalTimeSliceNanoseconds(int64_t nanoseconds);
    static int64_t GetIncrementalTimeSliceNanoseconds();
    // True when the budget ran out with work left; false when the collector
    // is not incremental or finished. The time slice is restored.
    static bool CollectIncremental(int64_t nanoseconds);
    static bool CollectIncrementalWrapper(int64_t nanoseconds, ScriptingExceptionPtr* exception);
    // The time slice less what collections took already this frame.
    static bool CollectIncrementalForRemainingTimeSliceBudget();
};
