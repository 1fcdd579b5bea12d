#pragma once
// The small platform functions behind Thread and CurrentThread.

#include <stdint.h>

class Thread;

namespace ThreadHelper
{
    // One nanosleep of the whole seconds (taken in single precision; the
    // floor for negative values) and the rest in whole microseconds.
    void SleepInSeconds(double seconds);
    // What SleepInSeconds asks nanosleep for.
    void SecondsToSleepDuration(double seconds, int64_t& wholeSeconds, int64_t& nanoseconds);

    // Gives the calling thread the system name of the thread: the engine's
    // name cut to the 15 bytes the system keeps (never inside a UTF-8
    // sequence). The engine's own name is not changed.
    void SetThreadName(const Thread& thread);
    // The system name SetThreadName gives for a name.
    void GetSystemThreadName(const char* name, char (&systemName)[16]);

    // Nothing on this platform: threads run on any processor.
    void SetThreadAffinity(Thread& thread, int processor);

    void Yield();
}
