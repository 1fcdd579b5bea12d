#pragma once
// The out-array marshaller of the generated bindings: lives on the binding's
// stack for one managed array argument. Before the native function runs, the
// temporary native array borrows the managed array's storage (no copy for a
// function that writes in place); when the binding ends, what the native
// function left in memory of its own is copied back (never past the managed
// array: elements not written keep their values), then the temporary array
// is released. Engine-object elements (OzmarObjectMarshallers.h) borrow
// nothing and are written back as wrappers. On the internal call's thread;
// never shared.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/Marshalling/BlittableElementClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string.h>

#include <new>

namespace Marshalling
{
    // Copy-backs that moved bytes, process-wide; for tests and diagnostics.
    uint64_t GetArrayOutCopyBackCount();
    void CountArrayOutCopyBack();

    // How one kind of element crosses: blittable elements by default, whose
    // native array borrows the managed storage and which are copied back as
    // one block. Engine-object elements specialise this.
    template<class TManaged, class TNative>
    struct ArrayOutElements
    {
        static_assert(sizeof(TManaged) == sizeof(TNative), "a blittable element has one size on both sides");

        static TNative* ManagedStorage(ScriptingArrayPtr managed)
        {
            return static_cast<TNative*>(scripting_array_element_ptr(managed, 0, int(sizeof(TNative))));
        }

        static void Borrow(ScriptingArrayPtr managed, intptr_t length, dynamic_array<TNative>& native)
        {
            TNative* storage = ManagedStorage(managed);
            native.assign_external(storage, storage + length);
        }

        // Null when done, else the message of the argument exception to raise.
        static const char* CopyBack(ScriptingArrayPtr managed, const dynamic_array<TNative>& native)
        {
            if (ManagedElementClass<TManaged>::Get() == nullptr)
                return "Cannot unmarshal. No scripting class type for element!";
            if (native.empty() || managed.IsNull())
                return nullptr;
            TNative* storage = ManagedStorage(managed);
            if (native.data() == storage)
                return nullptr;
            const size_t length = size_t(scripting_array_length(managed));
            const size_t count = native.size() < length ? native.size() : length;
            memcpy(static_cast<void*>(storage), native.data(), count * sizeof(TNative));
            CountArrayOutCopyBack();
            return nullptr;
        }
    };

    template<class TManaged, class TNative>
    class ArrayOutMarshaller
    {
    public:
        typedef dynamic_array<TNative> NativeArray;

        explicit ArrayOutMarshaller(ScriptingArrayPtr managed = nullptr)
            : m_Array(managed)
            , m_Native(nullptr)
            , m_CopyBack(nullptr)
            , m_Release(nullptr)
        {
        }

        ~ArrayOutMarshaller()
        {
            if (m_CopyBack != nullptr)
                (this->*m_CopyBack)();
            if (m_Release != nullptr)
                (this->*m_Release)();
            m_CopyBack = nullptr;
            m_Release = nullptr;
        }

        ArrayOutMarshaller& operator=(ScriptingArrayPtr managed)
        {
            m_Array = managed;
            return *this;
        }

        // The temporary native array the binding hands to the native
        // function, made on first use: over the managed array's own storage
        // (not owned, the managed length as its size) when there is one.
        NativeArray& GetNativeArray()
        {
            if (m_Native != nullptr)
                return *m_Native;
            void* memory = malloc_internal(sizeof(NativeArray), alignof(NativeArray), kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
            m_Native = new (memory) NativeArray(kMemTempAlloc);
            const intptr_t length = m_Array.IsNull() ? 0 : scripting_array_length(m_Array);
            if (length > 0)
                ArrayOutElements<TManaged, TNative>::Borrow(m_Array, length, *m_Native);
            m_CopyBack = &ArrayOutMarshaller::UnmarshalTempArray;
            m_Release = &ArrayOutMarshaller::DeleteTempArray;
            return *m_Native;
        }

        // Copies what the native function left into the managed array, at
        // most its length.
        void UnmarshalTempArray()
        {
            if (m_Native == nullptr)
                return;
            const char* error = ArrayOutElements<TManaged, TNative>::CopyBack(m_Array, *m_Native);
            if (error == nullptr)
                return;
            // The raise unwinds past this frame: release first.
            DeleteTempArray();
            m_Release = nullptr;
            Scripting::RaiseArgumentException("%s", error);
        }

        void DeleteTempArray()
        {
            if (m_Native == nullptr)
                return;
            m_Native->~NativeArray();
            free_alloc_internal(m_Native, kMemTempAlloc);
            m_Native = nullptr;
        }

        ArrayOutMarshaller(const ArrayOutMarshaller&) = delete;
        ArrayOutMarshaller& operator=(const ArrayOutMarshaller&) = delete;

    private:
        ScriptingArrayPtr m_Array;
        NativeArray* m_Native;
        void (ArrayOutMarshaller::*m_CopyBack)();
        void (ArrayOutMarshaller::*m_Release)();
    };

    typedef ArrayOutMarshaller<float, float> FloatArrayOutMarshaller;
    typedef ArrayOutMarshaller<int, unsigned int> IntArrayOutMarshaller;
    typedef ArrayOutMarshaller<uint8_t, unsigned char> ByteArrayOutMarshaller;
    typedef ArrayOutMarshaller<Plane, Plane> PlaneArrayOutMarshaller;
    typedef ArrayOutMarshaller<Vector3f, Vector3f> Vector3ArrayOutMarshaller;
    typedef ArrayOutMarshaller<Vector4f, Vector4f> Vector4ArrayOutMarshaller;
    typedef ArrayOutMarshaller<Matrix4x4f, Matrix4x4f> Matrix4x4ArrayOutMarshaller;
    typedef ArrayOutMarshaller<ColorRGBAf, ColorRGBAf> ColorArrayOutMarshaller;
    typedef ArrayOutMarshaller<RectT<float>, RectT<float>> RectArrayOutMarshaller;
    typedef ArrayOutMarshaller<BoneWeights4, BoneWeights4> BoneWeightArrayOutMarshaller;
}
