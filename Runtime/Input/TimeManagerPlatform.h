#pragma once
// What time keeping and frame pacing ask of the machine: the clock, sleeping
// and yielding the processor. The time manager reaches them only through
// this table, so tests run every timing path on a clock of their own.

struct TimeManagerPlatform
{
    double (*clock)(); // seconds since start-up
    void (*sleep)(double seconds);
    void (*yield)();
};

// The machine's: GetTimeSinceStartup, CurrentThread::SleepForSeconds and
// CurrentThread::Yield, unless a table is installed.
const TimeManagerPlatform& GetTimeManagerPlatform();
// The table must outlive its use; null restores the machine's. Main thread.
void SetTimeManagerPlatform(const TimeManagerPlatform* platform);
