#pragma once
// The calling thread's record of the object whose script data is being
// transferred (the host and its managed reference), so that code reached
// from a transfer can tell it runs during serialization. Code that runs
// user callbacks from inside a load (awakes) saves, clears and restores it.

class Object;
class SerializableManagedRef;

class ThreadAndSerializationSafeCheck
{
public:
    static void GetObjectBeingTransfered(Object*& host, SerializableManagedRef*& managedReference);
    // Null clears.
    static void SetObjectBeingTransfered(Object* host, SerializableManagedRef* managedReference);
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
