#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_Blittable.h"

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/BlittableElementTransfer.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_Blittable_ArrayField.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

#include <type_traits>

namespace
{
    using namespace BlittableElement;

    template<class T>
    void TransferField(StreamedBinaryWrite& transfer, char* address, const StaticTransferFieldInfo&) { TransferStreamed<T>(transfer, address); }
    template<class T>
    void TransferField(StreamedBinaryRead& transfer, char* address, const StaticTransferFieldInfo&) { TransferStreamed<T>(transfer, address); }
    // The field's meta flags play no part in reading.
    template<class T>
    void TransferField(SafeBinaryRead& transfer, char* address, const StaticTransferFieldInfo& field) { TransferSafe<T>(transfer, address, field.name); }
    template<class T>
    void TransferField(GenerateTypeTreeTransfer& transfer, char* address, const StaticTransferFieldInfo& field)
    {
        TransferTypeTree<T>(transfer, address, field.name, field.metaFlags);
    }
    // The reader's named-field frame over the field's own bytes: a member the
    // document lacks leaves them, one of another kind converts leniently.
    template<class T>
    void TransferField(JSONRead& transfer, char* address, const StaticTransferFieldInfo& field)
    {
        transfer.Transfer(*reinterpret_cast<T*>(address), field.name, field.metaFlags, false);
    }
    // The writer's own form of T: a number, a boolean for a byte marked
    // 0x100, an object of the components for a struct.
    template<class T>
    void TransferField(JSONWrite& transfer, char* address, const StaticTransferFieldInfo& field)
    {
        transfer.Transfer(*reinterpret_cast<T*>(address), field.name, field.metaFlags);
    }
}

template<class TransferFunction, bool isArray, class T>
void Transfer_Blittable(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    // A blittable value holds no engine object reference: nothing to remap.
    if constexpr (std::is_same<TransferFunction, RemapPPtrTransfer>::value)
    {
        (void)arguments;
        (void)info;
    }
    else if constexpr (isArray)
    {
        if (info.arrayInfo != nullptr)
            Transfer_Blittable_ArrayField<TransferFunction, T>(info.GetTransfer<TransferFunction>(), *info.arrayInfo, arguments.staticTransferFieldInfo);
    }
    else
    {
        TransferField<T>(info.GetTransfer<TransferFunction>(), GetFieldAddress(arguments, info), arguments.staticTransferFieldInfo);
    }
}

// Every single-field and element executor the traits tables point at.
#define INSTANTIATE_BLITTABLE_FIELD(TRANSFER, TYPE)                                                                            \
    template void Transfer_Blittable<TRANSFER, false, TYPE>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&); \
    template void Transfer_Blittable<TRANSFER, true, TYPE>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);

#define INSTANTIATE_BLITTABLE_FIELDS_FOR(TRANSFER)                  \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, int32_t)                  \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, uint32_t)                 \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, int16_t)                  \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, uint16_t)                 \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, int8_t)                   \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, uint8_t)                  \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, int64_t)                  \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, uint64_t)                 \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, float)                    \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, double)                   \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, Vector2f)                 \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, Vector3f)                 \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, Vector4f)                 \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, Quaternionf)              \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, ColorRGBAf)               \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, ColorRGBA32)              \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, RectT<float>)             \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, RectT<int>)               \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, AABB)                     \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, BoundsInt)                \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, math::int2_storage)       \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, math::int3_storage)       \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, Matrix4x4f)               \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, BitField)                 \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, PropertyName)             \
    INSTANTIATE_BLITTABLE_FIELD(TRANSFER, SphericalHarmonicsL2)

INSTANTIATE_BLITTABLE_FIELDS_FOR(StreamedBinaryWrite)
INSTANTIATE_BLITTABLE_FIELDS_FOR(StreamedBinaryRead)
INSTANTIATE_BLITTABLE_FIELDS_FOR(SafeBinaryRead)
INSTANTIATE_BLITTABLE_FIELDS_FOR(GenerateTypeTreeTransfer)
INSTANTIATE_BLITTABLE_FIELDS_FOR(RemapPPtrTransfer)
INSTANTIATE_BLITTABLE_FIELDS_FOR(JSONRead)
INSTANTIATE_BLITTABLE_FIELDS_FOR(JSONWrite)
