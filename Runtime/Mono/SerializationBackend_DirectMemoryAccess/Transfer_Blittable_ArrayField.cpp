#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_Blittable_ArrayField.h"

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AllocatorLabels.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/BlittableElementTransfer.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceAccess.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <string.h>

#include <type_traits>

using namespace BlittableElement;

namespace
{
    // An element the readers by name (the type-tree-driven one, JSON) read
    // component by component under the element type's name; zero until
    // read, so a component the data lacks is 0, never earlier memory. Same
    // bytes as T.
    template<class T>
    struct NamedReadElement
    {
        T value;

        NamedReadElement() { memset(static_cast<void*>(&value), 0, sizeof(value)); }
        static const char* GetTypeString() { return TypeName<T>(); }
        static bool MightContainPPtr() { return false; }

        void Transfer(SafeBinaryRead& reader) { SafeReadMembers<T>(reader, reinterpret_cast<char*>(&value)); }
        void Transfer(JSONRead& reader) { JSONSerializeTraits<T>::Transfer(value, reader); }
    };

    // Numbers are read by the reader's own array transfer (one run of
    // bytes, or value by value with conversion); value types element by
    // element by name.
    template<class T>
    using NamedReadArray = typename std::conditional<IsPrimitive<T>(), dynamic_array<T>, dynamic_array<NamedReadElement<T>>>::type;

    template<class T>
    T* ManagedElements(const ArrayInfo& info)
    {
        return static_cast<T*>(scripting_array_element_ptr(info.array, 0, int(sizeof(T))));
    }

    // Into the collection's array in one block copy: the same array when
    // the count is unchanged, else a new one of the element class.
    template<class T>
    void StoreElements(ArrayInfo& info, const StaticTransferFieldInfo& field, const void* elements, size_t count)
    {
        // A command whose element class is not T's size would copy past the elements.
        if (field.elementClass == nullptr || scripting_class_array_element_size(field.elementClass) != int32_t(sizeof(T)))
        {
            AssertMsg(false, "The element class of field '%s' does not match its native element type.", field.name);
            return;
        }
        if (!PrepareManagedArrayForReading(info, field.elementClass, int32_t(count)))
            return;
        if (count != 0)
            memcpy(ManagedElements<T>(info), elements, count * sizeof(T));
    }

    // The collection's elements, not copied.
    template<class T>
    void ViewElements(const ArrayInfo& info, dynamic_array<T>& view)
    {
        const int32_t count = CollectionElementCount(info);
        if (count > 0)
        {
            T* first = ManagedElements<T>(info);
            view.assign_external(first, first + count);
        }
    }

    template<class T>
    void TransferElements(StreamedBinaryWrite& writer, ArrayInfo& info, const StaticTransferFieldInfo&)
    {
        dynamic_array<T> view(kMemTempAlloc);
        ViewElements(info, view);
        int32_t count = int32_t(view.size());
        writer.TransferBasicData(count);
        if constexpr (StreamsAsMemory<T>())
        {
            if (count != 0)
                writer.GetCachedWriter().Write(view.data(), view.size() * sizeof(T));
        }
        else
        {
            for (T& element : view)
                TransferStreamed<T>(writer, reinterpret_cast<char*>(&element));
        }
        writer.Align();
    }

    // The writer's array of T over the view: one value per element in the
    // element's own form, empty for a missing or empty collection.
    template<class T>
    void TransferElements(JSONWrite& writer, ArrayInfo& info, const StaticTransferFieldInfo& field)
    {
        dynamic_array<T> view(kMemTempAlloc);
        ViewElements(info, view);
        writer.Transfer(view, field.name, field.metaFlags);
    }

    template<class T>
    void TransferElements(StreamedBinaryRead& reader, ArrayInfo& info, const StaticTransferFieldInfo& field)
    {
        // Every element type streams at least its own size: a count that
        // cannot fit the bytes left reads nothing and changes nothing.
        int32_t count = 0;
        if (!reader.ReadStoredCount(count, sizeof(T)))
            return;
        dynamic_array<T> elements(SetCurrentMemoryOwner(kMemTempAlloc));
        elements.resize_uninitialized(size_t(count));
        if (count != 0)
        {
            memset(static_cast<void*>(elements.data()), 0, elements.size() * sizeof(T));
            if constexpr (StreamsAsMemory<T>())
            {
                reader.GetCachedReader().Read(elements.data(), elements.size() * sizeof(T));
            }
            else
            {
                for (T& element : elements)
                    TransferStreamed<T>(reader, reinterpret_cast<char*>(&element));
            }
        }
        reader.Align();
        StoreElements<T>(info, field, elements.data(), elements.size());
    }

    template<class T>
    void TransferElements(SafeBinaryRead& reader, ArrayInfo& info, const StaticTransferFieldInfo& field)
    {
        ConversionFunction* converter = nullptr;
        if (reader.BeginTransfer(field.name, "vector", &converter, true) == SafeBinaryRead::kNotFound)
            return;
        const bool wasOutOfBounds = reader.GetCachedReader().IsOutOfBounds();
        NamedReadArray<T> elements(SetCurrentMemoryOwner(kMemTempAlloc));
        // A stored field that holds no array leaves it empty.
        reader.TransferSTLStyleArray(elements);
        reader.EndTransfer();
        // A refused count (reported as corrupt data) changes nothing.
        if (!reader.DidReadLastProperty() || (!wasOutOfBounds && reader.GetCachedReader().IsOutOfBounds()))
            return;
        static_assert(sizeof(typename NamedReadArray<T>::value_type) == sizeof(T), "the read elements are T's bytes");
        StoreElements<T>(info, field, elements.data(), elements.size());
    }

    template<class T>
    void TransferElements(GenerateTypeTreeTransfer& transfer, ArrayInfo&, const StaticTransferFieldInfo& field)
    {
        // Only the field's address and one element's shape are described.
        dynamic_array<T> elements(kMemTempAlloc);
        NamedReadElement<T> element;
        transfer.BeginTransfer(field.name, "vector", reinterpret_cast<char*>(&elements), field.metaFlags);
        int32_t size = 0;
        transfer.BeginArrayTransfer("Array", "Array", size, kNoTransferFlags);
        GenerateArrayElement<T>(transfer, reinterpret_cast<char*>(&element.value));
        transfer.EndArrayTransfer();
        transfer.Align();
        transfer.EndTransfer();
        // A run of one- or two-byte numbers also pads the field itself.
        if constexpr (IsPrimitive<T>() && sizeof(T) <= 2)
            transfer.Align();
    }

    // The field's JSON array into a fresh temporary array: null and a
    // member of another kind (logged by the reader) give no elements; a
    // member the document lacks leaves the field as it is.
    template<class T>
    void TransferElements(JSONRead& reader, ArrayInfo& info, const StaticTransferFieldInfo& field)
    {
        NamedReadArray<T> elements(SetCurrentMemoryOwner(kMemTempAlloc));
        reader.Transfer(elements, field.name, field.metaFlags);
        if (!reader.DidReadLastProperty())
            return;
        static_assert(sizeof(typename NamedReadArray<T>::value_type) == sizeof(T), "the read elements are T's bytes");
        StoreElements<T>(info, field, elements.data(), elements.size());
    }
}

template<class TransferFunction, class T>
void Transfer_Blittable_ArrayField(TransferFunction& transfer, ArrayInfo& arrayInfo, const StaticTransferFieldInfo& field)
{
    TransferElements<T>(transfer, arrayInfo, field);
}

#define INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, TYPE) \
    template void Transfer_Blittable_ArrayField<TRANSFER, TYPE>(TRANSFER&, ArrayInfo&, const StaticTransferFieldInfo&);

#define INSTANTIATE_BLITTABLE_ARRAY_FIELDS_FOR(TRANSFER)                \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, int32_t)                \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, uint32_t)               \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, int16_t)                \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, uint16_t)               \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, int8_t)                 \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, uint8_t)                \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, int64_t)                \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, uint64_t)               \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, float)                  \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, double)                 \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, Vector2f)               \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, Vector3f)               \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, Vector4f)               \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, Quaternionf)            \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, ColorRGBAf)             \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, ColorRGBA32)            \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, RectT<float>)           \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, RectT<int>)             \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, AABB)                   \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, BoundsInt)              \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, math::int2_storage)     \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, math::int3_storage)     \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, Matrix4x4f)             \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, BitField)               \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, PropertyName)           \
    INSTANTIATE_BLITTABLE_ARRAY_FIELD(TRANSFER, SphericalHarmonicsL2)

INSTANTIATE_BLITTABLE_ARRAY_FIELDS_FOR(StreamedBinaryWrite)
INSTANTIATE_BLITTABLE_ARRAY_FIELDS_FOR(StreamedBinaryRead)
INSTANTIATE_BLITTABLE_ARRAY_FIELDS_FOR(SafeBinaryRead)
INSTANTIATE_BLITTABLE_ARRAY_FIELDS_FOR(GenerateTypeTreeTransfer)
INSTANTIATE_BLITTABLE_ARRAY_FIELDS_FOR(JSONRead)
INSTANTIATE_BLITTABLE_ARRAY_FIELDS_FOR(JSONWrite)
