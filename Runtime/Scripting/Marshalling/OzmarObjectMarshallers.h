#pragma once
// The marshallers of engine-object arguments of the generated bindings: out-
// arrays of engine objects (native pointers or object references written
// back as their wrappers, never past the managed array), read-only object
// arguments and object fields of managed structures. On the internal
// call's thread; never shared.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Scripting/Marshalling/ArrayOutMarshaller.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

class GameObject;
class Transform;

namespace Marshalling
{
    // The managed element of an out-array of engine objects of type T.
    template<class T>
    struct OzmarObjectArrayElement
    {
    };

    // The wrapper of a native object, null for null; a reference is resolved
    // by its instance identifier (in memory first, then loaded; 0 is null).
    inline ScriptingObjectPtr WrapperOfNative(Object* object)
    {
        return Scripting::ScriptingWrapperFor(object);
    }

    template<class T>
    ScriptingObjectPtr WrapperOfNative(const PPtr<T>& reference)
    {
        return Scripting::GetScriptingWrapperForInstanceID(reference.GetInstanceID());
    }

    // The native object a wrapper holds, null for null, a detached wrapper or
    // an object of another type.
    template<class T>
    T* NativeOfWrapper(ScriptingObjectPtr wrapper)
    {
        Object* object = Scripting::GetCachedPtrFromScriptingWrapper(wrapper);
        if (object == nullptr || !object->Is<T>())
            return nullptr;
        return static_cast<T*>(object);
    }

    // Managed references and native pointers differ in meaning, so nothing is
    // borrowed: the native function fills an array of its own, and each of
    // its elements, in order, becomes a wrapper in the managed array.
    template<class T, class TNative>
    struct ArrayOutElements<OzmarObjectArrayElement<T>, TNative>
    {
        static void Borrow(ScriptingArrayPtr, intptr_t, dynamic_array<TNative>&)
        {
        }

        static const char* CopyBack(ScriptingArrayPtr managed, const dynamic_array<TNative>& native)
        {
            if (native.empty() || managed.IsNull())
                return nullptr;
            const size_t length = size_t(scripting_array_length(managed));
            const size_t count = native.size() < length ? native.size() : length;
            for (size_t i = 0; i < count; ++i)
                Scripting::SetScriptingArrayObjectElementImpl(managed, int32_t(i), WrapperOfNative(native[i]));
            CountArrayOutCopyBack();
            return nullptr;
        }
    };

    template<class T>
    using OzmarObjectPointerArrayOutMarshaller = ArrayOutMarshaller<OzmarObjectArrayElement<T>, T*>;
    template<class T>
    using OzmarObjectReferenceArrayOutMarshaller = ArrayOutMarshaller<OzmarObjectArrayElement<T>, PPtr<T>>;

    // A managed engine-object argument the native function only reads.
    template<class T>
    class ReadOnlyOzmarObjectMarshaller
    {
    public:
        ReadOnlyOzmarObjectMarshaller& operator=(ScriptingObjectPtr managed)
        {
            // The holder assignment stores through the write barrier.
            m_Managed = managed;
            return *this;
        }

        ScriptingObjectPtr GetScriptingObject() const { return m_Managed; }
        bool IsNull() const { return m_Managed.IsNull(); }
        // Read from the wrapper each time: the object may go away meanwhile.
        T* GetNativePtr() const { return NativeOfWrapper<T>(m_Managed); }

    private:
        ScriptingObjectPtr m_Managed;
    };

    typedef ReadOnlyOzmarObjectMarshaller<GameObject> GameObjectReadOnlyMarshaller;

    // A field of a managed structure holding an engine-object wrapper; the
    // structure lives in managed memory, so stores go through the barrier.
    template<class T>
    struct OzmarObjectStructField
    {
        MonoObject* wrapper;
    };

    template<class T>
    void Marshal(T*& native, const OzmarObjectStructField<T>& field)
    {
        native = NativeOfWrapper<T>(field.wrapper);
    }

    template<class T>
    void Unmarshal(OzmarObjectStructField<T>& field, T* native)
    {
        Scripting::StoreReferenceWithWriteBarrier(reinterpret_cast<void**>(&field.wrapper), Scripting::ScriptingWrapperFor(native).GetBackendPointer());
    }
}
