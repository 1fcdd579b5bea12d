#pragma once
// Ordered set-up and tear-down of global state. A record pairs a set-up and a
// tear-down function with an order number; records are usually static objects
// that register themselves while the program's statics are constructed, and
// the run-time start-up and shutdown run them instead of the language's static
// constructors and destructors.

#include <stddef.h>
#include <stdint.h>

struct MemLabelId;

class RegisterRuntimeInitializeAndCleanup
{
public:
    typedef void CallbackFunction(void* userData);

    // Registers at once; either function may be null.
    RegisterRuntimeInitializeAndCleanup(CallbackFunction* init, CallbackFunction* cleanup, int order = 0, void* userData = nullptr);
    // Only leaves the list: nothing runs at process exit.
    ~RegisterRuntimeInitializeAndCleanup();

    // Makes this record the newest one, not yet initialized.
    void Register(CallbackFunction* init, CallbackFunction* cleanup, int order, void* userData);
    // Leaves the list; a record that is not in it is left alone.
    void Unregister();

    // Set-up order: ascending order number, then ascending record address.
    static bool Sort(const RegisterRuntimeInitializeAndCleanup* a, const RegisterRuntimeInitializeAndCleanup* b);

    // Runs, in set-up order, the set-up of every record not yet initialized.
    static void ExecuteInitializations();
    // Runs, in reverse set-up order, the tear-down of every initialized record.
    static void ExecuteCleanup();

    RegisterRuntimeInitializeAndCleanup(const RegisterRuntimeInitializeAndCleanup&) = delete;
    RegisterRuntimeInitializeAndCleanup& operator=(const RegisterRuntimeInitializeAndCleanup&) = delete;

private:
    friend struct RuntimeInitializeAndCleanupTestAccess;

    bool IsLinked() const { return m_Newer != nullptr || s_LastRegistered == this; }

    // The records in the list now, in set-up order, in a block allocated
    // under the label (null when the list is empty).
    static RegisterRuntimeInitializeAndCleanup** CollectSorted(const MemLabelId& label, size_t& count);

    int32_t m_Order;
    void* m_UserData;
    CallbackFunction* m_Init;
    CallbackFunction* m_Cleanup;
    bool m_Initialized; // set by the set-up pass, cleared by the tear-down pass
    RegisterRuntimeInitializeAndCleanup* m_Older;
    RegisterRuntimeInitializeAndCleanup* m_Newer;

    // Newest record. Constant-initialised, so records can register from any
    // static constructor. Used from one thread only (static construction and
    // the main thread).
    static RegisterRuntimeInitializeAndCleanup* s_LastRegistered;
};
