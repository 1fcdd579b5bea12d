#pragma once
// Machine-readable lines of the test protocol: "##vqe:" followed by one
// compact JSON object, so that a driver that only sees the player log can
// read them. The builders only return the line; the caller logs it.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>
#include <utility>

namespace Testing
{
    extern const char* const kPhaseImmediate;

    // Milliseconds since 1970-01-01 00:00:00 UTC.
    uint64_t GetMillisecondsSinceEpochInUTC();
    int GetProcessId();

    // A "MemoryLeaks" line: the total, then one member per label (named by
    // the label's name) with its bytes, in the given order.
    core::string MemoryLeakString(size_t allocatedMemory, dynamic_array<std::pair<MemLabelIdentifier, size_t> >& labels);
}
