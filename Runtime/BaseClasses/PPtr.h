#pragma once
// References between engine objects. A PPtr holds only the target's instance
// identifier and resolves it on every use: the identifier map first, then the
// persistent manager for objects of files not in memory yet. An ImmediatePtr
// holds the pointer itself for links followed every frame; it is resolved
// once, when read, and its holder updates it when the target goes away.
//
// Both are stored as the pair ("m_FileID" int, "m_PathID" SInt64): in a pass
// over a serialized file (kReadWriteFromSerializedFile) the file-local
// identifier of the target, in memory passes the instance identifier and 0.
//
// Resolution takes no lock and makes no thread test: main thread, or callers
// that keep objects from being created or destroyed meanwhile.

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"

#include <type_traits>

class StreamedBinaryRead;
class StreamedBinaryWrite;
class GenerateTypeTreeTransfer;
class SafeBinaryRead;

// The transfer of a reference's two stored fields, one overload per transfer
// function; the remap pass has its own operation for references.
void TransferPPtr(int& instanceID, StreamedBinaryRead& transfer);
void TransferPPtr(int& instanceID, StreamedBinaryWrite& transfer);
void TransferPPtr(int& instanceID, GenerateTypeTreeTransfer& transfer);
void TransferPPtr(int& instanceID, SafeBinaryRead& transfer);

// The object of an identifier, loading it from its file when needed; null for
// 0 and for what can be neither found nor loaded.
Object* PPtrToObjectWithLoading(int instanceID);
// The object of an identifier when it is in memory; never loads.
inline Object* InstanceIDToObjectDontLoad(int instanceID)
{
    return instanceID != 0 ? Object::LookUpInstanceID(instanceID) : nullptr;
}
// "PPtr<" + the class name + ">" into buffer, cut to fit.
void FormatPPtrTypeString(char* buffer, size_t size, const char* className);

template<typename T>
class PPtr
{
public:
    PPtr() : m_InstanceID(0) {}
    PPtr(int instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}
    template<typename U, typename = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
    PPtr(const PPtr<U>& other) : m_InstanceID(other.GetInstanceID())
    {
    }

    PPtr& operator=(const T* object)
    {
        m_InstanceID = object != nullptr ? object->GetInstanceID() : 0;
        return *this;
    }
    template<typename U, typename = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
    PPtr& operator=(const PPtr<U>& other)
    {
        m_InstanceID = other.GetInstanceID();
        return *this;
    }

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    // Looks at the identifier only: a reference to a destroyed object is not null.
    bool IsNull() const { return m_InstanceID == 0; }

    // The target is trusted to be a T; dynamic_pptr_cast tests the class.
    operator T*() const { return static_cast<T*>(PPtrToObjectWithLoading(m_InstanceID)); }
    T* operator->() const { return static_cast<T*>(PPtrToObjectWithLoading(m_InstanceID)); }
    T& operator*() const { return *static_cast<T*>(PPtrToObjectWithLoading(m_InstanceID)); }
    T* ForceLoadPtr() const { return static_cast<T*>(PPtrToObjectWithLoading(m_InstanceID)); }

    template<typename TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferPPtr(m_InstanceID, transfer);
    }

    // The type name the referring field is stored with, e.g. "PPtr<Transform>".
    static const char* GetTypeString()
    {
        struct Text
        {
            char buffer[128];
            Text() { FormatPPtrTypeString(buffer, sizeof(buffer), TypeOf<T>()->GetName()); }
        };
        static const Text text;
        return text.buffer;
    }

private:
    int m_InstanceID;
};

template<typename T, typename U>
inline bool operator==(const PPtr<T>& a, const PPtr<U>& b)
{
    return a.GetInstanceID() == b.GetInstanceID();
}
template<typename T, typename U>
inline bool operator!=(const PPtr<T>& a, const PPtr<U>& b)
{
    return a.GetInstanceID() != b.GetInstanceID();
}
template<typename T, typename U>
inline bool operator<(const PPtr<T>& a, const PPtr<U>& b)
{
    return a.GetInstanceID() < b.GetInstanceID();
}

// The resolved object when it is a U or derives from U, else null.
template<typename UPointer, typename T>
inline UPointer dynamic_pptr_cast(const PPtr<T>& reference)
{
    typedef typename std::remove_pointer<UPointer>::type U;
    Object* object = PPtrToObjectWithLoading(reference.GetInstanceID());
    return object != nullptr && object->Is<U>() ? static_cast<UPointer>(object) : nullptr;
}

// Looks in memory only and never loads; null for 0, unknown identifiers and
// before the identifier map exists.
template<typename T>
inline T* PPtrToObjectDontLoadNoThreadCheck(PPtr<T> reference)
{
    return static_cast<T*>(InstanceIDToObjectDontLoad(reference.GetInstanceID()));
}

template<typename T>
class ImmediatePtr
{
public:
    ImmediatePtr() : m_Target(nullptr) {}
    ImmediatePtr(T* target) : m_Target(target) {}

    ImmediatePtr& operator=(T* target)
    {
        m_Target = target;
        return *this;
    }

    T* Get() const { return m_Target; }
    operator T*() const { return m_Target; }
    T* operator->() const { return m_Target; }
    T& operator*() const { return *m_Target; }
    bool IsNull() const { return m_Target == nullptr; }
    int GetInstanceID() const { return m_Target != nullptr ? m_Target->GetInstanceID() : 0; }

    // The object of instanceID when it is a T (null otherwise), as the read of
    // a stored reference resolves it.
    void AssignResolvedInstanceID(int instanceID, bool threaded)
    {
        Object* object = PreallocateObjectFromPersistentManager(instanceID, threaded);
        m_Target = object != nullptr && object->Is<T>() ? static_cast<T*>(object) : nullptr;
    }

    // Stored exactly as a PPtr of the target's identifier.
    template<typename TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        int instanceID = GetInstanceID();
        TransferPPtr(instanceID, transfer);
        if (transfer.IsReading())
        {
            // Only the loading thread's file reads preallocate threaded.
            const uint32_t flags = transfer.GetFlags();
            const bool threaded = (flags & kReadWriteFromSerializedFile) != 0 && (flags & kThreadedSerialization) != 0;
            AssignResolvedInstanceID(instanceID, threaded);
        }
    }

    static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }

private:
    T* m_Target;
};
