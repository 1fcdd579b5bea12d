#pragma once
// The recording test runtime (FakeMono) bound for the length of a test: every
// entry point records its call and answers a dummy handle. Tests that need a
// real store or answer swap single pointers afterwards; destruction clears
// every pointer.

#include <string>

class ScopedFakeMonoRuntime
{
public:
    ScopedFakeMonoRuntime();
    ~ScopedFakeMonoRuntime();

    bool IsBound() const { return m_Library != nullptr; }
    // Calls recorded since the last reset, one "name(arguments)" line each.
    std::string Log() const;
    // Clears the record; the comma-separated names answer zero from now on.
    void Reset(const char* nullNames = "");
    // How many recorded calls have this name.
    int CountCalls(const char* name) const;

    ScopedFakeMonoRuntime(const ScopedFakeMonoRuntime&) = delete;
    ScopedFakeMonoRuntime& operator=(const ScopedFakeMonoRuntime&) = delete;

private:
    void* m_Library;
};
