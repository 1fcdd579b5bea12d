#pragma once
// Write-barrier validation, asked for by the boot key
// "validate-write-barriers": every collector allocation and every write
// barrier is recorded, and at runtime clean-up the recorded heap is scanned
// for reference-like words that were stored without a barrier, or changed
// since the barrier last saw them.
//
// The collector's six entry points are patched with a jump to the engine's
// replacements. That is done only when all of them and the kind-taking
// allocation are bound and each function's symbol is at least as long as the
// jump; code pages are writable or executable, never both at once. Debian's
// collector lacks two of them, so there the validation stays off.

#include <stddef.h>

// The recorded kind of an allocation, as the collector's kind-taking
// allocation takes it.
enum AllocationKind
{
    kAllocPointerFree = 0,
    kAllocNormal = 1,
    kAllocUncollectable = 2,
    kAllocTyped = 3, // the first word points to a type descriptor
};

// Before the runtime is initialised; the caller switches the collector off
// whether or not the instrumentation could be installed.
void SetupGCInstrumentation();
// Early in the runtime clean-up; nothing unless the instrumentation is
// installed. Both records are empty afterwards.
void VerifyHeapIfNeeded();
bool GCInstrumentationIsEnabled();

// The recording steps the replacements run, for the collector's blocks.
void TrackAllocation(void* pointer, size_t size, AllocationKind kind);
void TrackWBarrier(void* slot);
