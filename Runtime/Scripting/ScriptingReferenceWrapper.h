#pragma once
// Holders of managed references in native memory (locals, results,
// out-parameters, members of native structures). Every store of a reference
// into a holder goes through the runtime's field write barrier with no
// containing object, so a collector that tracks such stores sees each one.

#include <cstddef>

// The runtime's records (MonoTypes.h), by their tags only: engine headers
// that hold references need not see the runtime's type names.
struct _MonoObject;
struct _MonoString;
struct _MonoArray;
struct _MonoException;
struct _MonoReflectionType;

namespace Scripting
{
    // *slot = value through mono_gc_wbarrier_set_field(NULL, slot, value);
    // a plain store while no runtime is bound (then no collector exists).
    void StoreReferenceWithWriteBarrier(void** slot, void* value);
}

template<typename T>
class ScriptingReferenceWrapper
{
public:
    typedef T ReferencedType;

    ScriptingReferenceWrapper()
        : m_Reference(nullptr)
    {
    }

    ScriptingReferenceWrapper(std::nullptr_t)
        : m_Reference(nullptr)
    {
    }

    ScriptingReferenceWrapper(T* reference)
        : m_Reference(nullptr)
    {
        Store(reference);
    }

    ScriptingReferenceWrapper(const ScriptingReferenceWrapper& other)
        : m_Reference(nullptr)
    {
        Store(other.m_Reference);
    }

    ScriptingReferenceWrapper& operator=(const ScriptingReferenceWrapper& other)
    {
        Store(other.m_Reference);
        return *this;
    }

    ScriptingReferenceWrapper& operator=(T* reference)
    {
        Store(reference);
        return *this;
    }

    T* GetBackendPointer() const { return m_Reference; }
    operator T*() const { return m_Reference; }
    bool IsNull() const { return m_Reference == nullptr; }

    // The same reference re-typed (one barrier store, no check).
    ScriptingReferenceWrapper<_MonoObject> ToScriptingObject() const
    {
        return ScriptingReferenceWrapper<_MonoObject>(reinterpret_cast<_MonoObject*>(m_Reference));
    }
    ScriptingReferenceWrapper<_MonoString> ToScriptingString() const
    {
        return ScriptingReferenceWrapper<_MonoString>(reinterpret_cast<_MonoString*>(m_Reference));
    }

private:
    void Store(T* reference)
    {
        Scripting::StoreReferenceWithWriteBarrier(reinterpret_cast<void**>(&m_Reference), reference);
    }

    T* m_Reference;
};

typedef ScriptingReferenceWrapper<_MonoObject> ScriptingObjectPtr;
typedef ScriptingReferenceWrapper<_MonoString> ScriptingStringPtr;
typedef ScriptingReferenceWrapper<_MonoArray> ScriptingArrayPtr;
typedef ScriptingReferenceWrapper<_MonoException> ScriptingExceptionPtr;
typedef ScriptingReferenceWrapper<_MonoReflectionType> ScriptingSystemTypeObjectPtr;
