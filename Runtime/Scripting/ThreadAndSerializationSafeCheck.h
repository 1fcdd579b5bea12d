#pragma once
// The calling thread's record of the object whose script data is being
// transferred (the host and its managed reference), so that code reached
// from a transfer can tell it runs during serialization. Code that runs
// user callbacks from inside a load (awakes) saves, clears and restores it.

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
extern thread_local int g_ThreadAndSerializationSafeCheckBitField;

class ThreadAndSerializationSafeCheck
{
public:
    // Run-time initialisation, on the main thread: its word becomes exactly 1.
    static void InitFromMainThread();

    static void GetObjectBeingTransfered(Object*& host, SerializableManagedRef*& managedReference);
    // Sets the transfer bit when both are non-null, clears it otherwise.
    static void SetObjectBeingTransfered(Object* host, SerializableManagedRef* managedReference);
    // Sets the constructor bit while the engine object's managed constructor
    // runs; null clears it.
    static void SetObjectConstructorBeingCalled(Object* object);
    static Object* GetObjectConstructorBeingCalled();

    // For a checked call whose state word is not the plain main-thread one:
    // raises an OzmarException naming the API into the calling script.
    static void ReportError(const char* apiName);
    // The text is cut at 1,023 characters.
    static void ReportError(int instanceID, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void ReportErrorFormatted(int instanceID, const char* message);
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
