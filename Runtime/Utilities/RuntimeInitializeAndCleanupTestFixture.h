#pragma once
// Test support: runs the ordered set-up and tear-down passes over a list of
// the test's own, setting the process's real registrations aside meanwhile.

#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

struct RuntimeInitializeAndCleanupTestAccess
{
    static RegisterRuntimeInitializeAndCleanup*& Head() { return RegisterRuntimeInitializeAndCleanup::s_LastRegistered; }
    static const RegisterRuntimeInitializeAndCleanup* Older(const RegisterRuntimeInitializeAndCleanup& r) { return r.m_Older; }
    static const RegisterRuntimeInitializeAndCleanup* Newer(const RegisterRuntimeInitializeAndCleanup& r) { return r.m_Newer; }
    static bool IsInitialized(const RegisterRuntimeInitializeAndCleanup& r) { return r.m_Initialized; }
};

// Records made by the test body are gone before the fixture puts the real
// list back.
struct IsolatedRuntimeInitializeAndCleanupList
{
    IsolatedRuntimeInitializeAndCleanupList()
        : m_Saved(RuntimeInitializeAndCleanupTestAccess::Head())
    {
        RuntimeInitializeAndCleanupTestAccess::Head() = nullptr;
    }
    ~IsolatedRuntimeInitializeAndCleanupList() { RuntimeInitializeAndCleanupTestAccess::Head() = m_Saved; }

    IsolatedRuntimeInitializeAndCleanupList(const IsolatedRuntimeInitializeAndCleanupList&) = delete;
    IsolatedRuntimeInitializeAndCleanupList& operator=(const IsolatedRuntimeInitializeAndCleanupList&) = delete;

private:
    RegisterRuntimeInitializeAndCleanup* m_Saved;
};
