#pragma once
// Whether the calling thread may use the scripting API now: the calling
// thread's state word, its record of the object whose script data is being
// transferred (the host and its managed reference) and the one engine object
// whose managed constructor runs. Checked calls raise an OzmarException
// naming the API, and where known the script and game object, instead of
// running. Code that runs user callbacks from inside a load (awakes) saves,
// clears and restores the transfer record.

#include "Runtime/Threads/ThreadSpecificValue.h"

#include <atomic>

class Object;
class SerializableManagedRef;

// The calling thread's state word: bit 1 the main thread, bit 2 script data
// is being transferred, bit 4 a script constructor runs. 0 on every thread
// until set; checked scripting calls go on only when it is exactly 1.
enum ThreadAndSerializationSafeCheckBits
{
    kThreadSafeCheckMainThread = 1,
    kThreadSafeCheckTransferring = 2,
    kThreadSafeCheckConstructorRunning = 4,
};
extern ThreadSpecificValue<int> g_ThreadAndSerializationSafeCheckBitField;

class ThreadAndSerializationSafeCheck
{
public:
    // Run-time initialisation, on the main thread: its word becomes exactly 1.
    static void InitFromMainThread();

    static void GetObjectBeingTransfered(Object*& host, SerializableManagedRef*& managedReference);
    // Sets the transfer bit when both are non-null, clears it otherwise.
    static void SetObjectBeingTransfered(Object* host, SerializableManagedRef* managedReference);
    // Sets the calling thread's constructor bit and the process-wide object
    // while the engine object's managed constructor runs; null clears both.
    static void SetObjectConstructorBeingCalled(Object* object);
    static Object* GetObjectConstructorBeingCalled();

    // For a checked call whose state word is not the plain main-thread one:
    // raises an OzmarException naming the API into the calling script, with
    // the script constructor's text while one runs on this thread, else the
    // main-thread text.
    static void ReportError(const char* apiName);
    // Whether a checked call may go on: true on the plain main thread,
    // otherwise false after ReportError(apiName).
    static bool MayCallFromHere(const char* apiName);
    // The text is cut at 1,023 characters.
    static void ReportError(int instanceID, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void ReportErrorFormatted(int instanceID, const char* message);

private:
    static ThreadSpecificValue<Object*> s_HostObjectBeingTransferred;
    static ThreadSpecificValue<SerializableManagedRef*> s_ScriptedObjectBeingTransferred;
    // Written by the thread that constructs; atomic since a loading thread
    // may construct too.
    static std::atomic<Object*> s_HostObjectConstructorBeingCalled;
};

// Clears the record for its lifetime and puts the previous one back.
class ScopedClearObjectBeingTransfered
{
public:
    ScopedClearObjectBeingTransfered()
    {
        ThreadAndSerializationSafeCheck::GetObjectBeingTransfered(m_Host, m_ManagedReference);
        ThreadAndSerializationSafeCheck::SetObjectBeingTransfered(nullptr, nullptr);
    }
    ~ScopedClearObjectBeingTransfered() { ThreadAndSerializationSafeCheck::SetObjectBeingTransfered(m_Host, m_ManagedReference); }

    ScopedClearObjectBeingTransfered(const ScopedClearObjectBeingTransfered&) = delete;
    ScopedClearObjectBeingTransfered& operator=(const ScopedClearObjectBeingTransfered&) = delete;

private:
    Object* m_Host;
    SerializableManagedRef* m_ManagedReference;
};
