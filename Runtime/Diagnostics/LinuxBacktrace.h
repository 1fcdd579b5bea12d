#pragma once
// Native stack walking of the Linux platform layer, over libunwind, and the
// crash-time printer. It lives beside the stack traces until the platform
// layer has its own folder.

namespace LinuxBacktrace
{
    // Walks the calling thread's stack under a process-wide lock and stores up
    // to max return addresses of the frames above this call, innermost first.
    // The addresses become the latest capture of the process: only they have
    // names until the next capture of any thread. Returns how many it stored
    // (0 when the walk cannot start).
    int backtrace(void** frames, int max);

    // count texts in one block allocated with malloc (release it with free):
    // for each address the demangled name of its function when the latest
    // capture holds the address and the function has a symbol, else "???".
    // The texts live in the block itself. Null when count is not positive or
    // memory runs out.
    char** backtrace_symbols(void* const* frames, int count);
}

// The calling thread's stack written to the log's descriptor, for a crash
// signal handler: "Obtained <n> stack frames.\n" (n: the frames captured,
// at most maxFrames, minus skipFrames), then per frame after the first
// skipFrames "#<index, left-aligned in 3> 0x<16 hex digits> in <name>\n",
// numbered from 0; a frame without a symbol is named by the managed runtime
// when it generated the code, else "(Unknown)". Async-signal-safe: it
// allocates nothing, names are not demangled (those of earlier captures
// are used when the name table is free), and it never waits for the table's
// lock. A second thread that crashes meanwhile waits for the first to finish;
// a crash inside the printer prints nothing more.
void PrintStackTraceLinux(int skipFrames, int maxFrames);

// Internal to the stack walking, visible for its tests.
namespace LinuxBacktraceInternal
{
    // Distinct addresses recorded by the latest capture.
    int GetCapturedEntryCount();

    // Holds or releases the name table's lock as a capture does.
    void LockTable();
    void UnlockTable();

    // Replaces the crash printer's capture (null restores its own) and its
    // output descriptor (-1 restores the log's). A capture stores up to max
    // addresses and, per address, a name or null; it returns the count.
    typedef int (*CrashCaptureFunction)(void** frames, const char** names, int max);
    void SetCrashCaptureForTests(CrashCaptureFunction capture);
    void SetCrashOutputForTests(int descriptor);
}
