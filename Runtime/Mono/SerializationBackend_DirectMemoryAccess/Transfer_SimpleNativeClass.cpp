#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_SimpleNativeClass.h"

#include "Modules/IMGUI/RectOffset.h"
#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferField_NonArray.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

template<class TransferFunction, class T, bool isArray>
void Transfer_SimpleNativeClass(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    const StaticTransferFieldInfo& field = arguments.staticTransferFieldInfo;
    if constexpr (isArray)
        TransferField_SimpleNativeClassArray<TransferFunction, T>(field, info);
    else
        TransferField_NonArray<TransferFunction>(field, info, Converter_SimpleNativeClass<T>(field.elementClass));
}

#define INSTANTIATE_TRANSFER_SIMPLE_NATIVE_CLASS_OF(TransferFunction, T)                                                                  \
    template void Transfer_SimpleNativeClass<TransferFunction, T, false>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&); \
    template void Transfer_SimpleNativeClass<TransferFunction, T, true>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);

#define INSTANTIATE_TRANSFER_SIMPLE_NATIVE_CLASS(TransferFunction)                          \
    INSTANTIATE_TRANSFER_SIMPLE_NATIVE_CLASS_OF(TransferFunction, AnimationCurveTpl<float>) \
    INSTANTIATE_TRANSFER_SIMPLE_NATIVE_CLASS_OF(TransferFunction, Gradient)                 \
    INSTANTIATE_TRANSFER_SIMPLE_NATIVE_CLASS_OF(TransferFunction, RectOffset)

INSTANTIATE_TRANSFER_SIMPLE_NATIVE_CLASS(StreamedBinaryWrite)
INSTANTIATE_TRANSFER_SIMPLE_NATIVE_CLASS(StreamedBinaryRead)
INSTANTIATE_TRANSFER_SIMPLE_NATIVE_CLASS(SafeBinaryRead)
INSTANTIATE_TRANSFER_SIMPLE_NATIVE_CLASS(GenerateTypeTreeTransfer)
INSTANTIATE_TRANSFER_SIMPLE_NATIVE_CLASS(RemapPPtrTransfer)
INSTANTIATE_TRANSFER_SIMPLE_NATIVE_CLASS(JSONWrite)
INSTANTIATE_TRANSFER_SIMPLE_NATIVE_CLASS(JSONRead)

#undef INSTANTIATE_TRANSFER_SIMPLE_NATIVE_CLASS
#undef INSTANTIATE_TRANSFER_SIMPLE_NATIVE_CLASS_OF
