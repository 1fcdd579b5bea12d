#pragma once
// Native stack traces: capturing the calling thread's return addresses, a
// small hash that identifies a stack, and the text form, one line per frame
// (" #<index> <name>\n").

#include "Runtime/Core/Containers/StringFwd.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

struct ManagedStackFrame;

// Frame addresses kept for later reporting, and the hash of the last capture.
struct SavedStacktrace
{
    explicit SavedStacktrace(const MemLabelId& label)
        : frames(label)
        , hash(0)
    {
    }

    dynamic_array<void*> frames;
    uint32_t hash;
};

// The calling thread's stack as text (at most 128 frames, the first skip left
// out), labelled kMemString. With skip 0 this function's own frame is the first.
core::string GetStacktrace(int skip);

// Appends the text form of count frames to out, the first skip left out (they
// keep their index numbers). Names are those of the latest capture of the
// process; other addresses print as "???" unless the managed runtime knows them.
void StringifyPosixBacktrace(const void* const* frames, int count, int skip, core::string& out);

// Captures the calling thread's stack into frames (room for maxFrames), the
// first skip left out, ends the list with null and returns the hash of the
// stored frames. At most maxFrames - 1 frames are stored. The bool is unused.
uint32_t GetStacktracetNativeOption(void** frames, int maxFrames, int skip, bool unused);

// Captures like GetStacktracetNativeOption and appends the frames to the saved
// trace (existing frames are kept); the hash becomes that of this capture.
void GetStacktrace(SavedStacktrace& saved, int maxFrames, int skip);

// The text form of a saved trace, labelled kMemTempAlloc.
core::string GetReadableStackTrace(const SavedStacktrace& saved);

// Internal to the stack traces, visible for their tests: the text form with
// the managed-frame lookup given.
namespace StacktraceInternal
{
    typedef bool (*ManagedFrameLookup)(void* address, ManagedStackFrame& frame);
    void StringifyBacktrace(const void* const* frames, int count, int skip, core::string& out, ManagedFrameLookup lookup);

    // Scratch lists of up to this many addresses live on the caller's stack.
    const int kMaxStackScratchFrames = 249;
}
