#pragma once
// A test run fails when it ends with more engine memory allocated than a run
// of no test at all: the memory report at exit becomes a gate. The empty run
// is this executable again, started with a selection that matches nothing.

#include <stdint.h>

namespace NativeTestsLeakGate
{
    // True in the empty run itself, which must not measure again.
    bool IsEmptyRun();

    // What an empty run reports at exit; false when it could not be run or
    // printed no report.
    bool MeasureEmptyRun(uint64_t& allocatedMemory);

    // Compares the report of this run with the empty run's; prints why and
    // returns false when this run left memory behind.
    bool Check(uint64_t allocatedMemory);
}
