#pragma once
// The out-array marshaller of the generated bindings: lives on the binding's
// stack for one managed array argument. Before the native function runs, the
// temporary native array borrows the managed array's storage (no copy for a
// function that writes in place); when the binding ends, what the native
// function left in memory of its own is copied back (never past the managed
// array: elements not written keep their values), then the temporary array
// is released. On the internal call's thread; never shared.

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

    template<class TManaged, class TNative>
    class ArrayOutMarshaller
    {
        static_assert(sizeof(TManaged) == sizeof(TNative), "a blittable element has one size on both sides");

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
            {
                TNative* storage = ManagedStorage();
                m_Native->assign_external(storage, storage + length);
            }
            m_CopyBack = &ArrayOutMarshaller::UnmarshalTempArray;
            m_Release = &ArrayOutMarshaller::DeleteTempArray;
            return *m_Native;
        }

        // Copies what the native function left in memory of its own into the
        // managed array, at most its length.
        void UnmarshalTempArray()
        {
            if (ManagedElementClass<TManaged>::Get() == nullptr)
            {
                // The raise unwinds past this frame: release first.
                DeleteTempArray();
                m_Release = nullptr;
                Scripting::RaiseArgumentException("Cannot unmarshal. No scripting class type for element!");
                return;
            }
            if (m_Native == nullptr || m_Native->empty() || m_Array.IsNull())
                return;
            TNative* storage = ManagedStorage();
            if (m_Native->data() == storage)
                return;
            const size_t length = size_t(scripting_array_length(m_Array));
            const size_t count = m_Native->size() < length ? m_Native->size() : length;
            memcpy(static_cast<void*>(storage), m_Native->data(), count * sizeof(TNative));
            CountArrayOutCopyBack();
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
        TNative* ManagedStorage() const { return static_cast<TNative*>(scripting_array_element_ptr(m_Array, 0, int(sizeof(TNative)))); }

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
