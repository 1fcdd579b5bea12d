#pragma once
// Native stack walking of the Linux platform layer, over libunwind. It lives
// beside the stack traces until the platform layer has its own folder.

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
