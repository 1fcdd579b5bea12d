#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_Blittable_FixedBufferField.h"

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Misc/AllocatorLabels.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <type_traits>

namespace
{
    // The buffer's elements inside the instance; the generated type's size
    // as an array element gives the capacity, a remainder is never touched.
    template<class T>
    struct FixedBuffer
    {
        FixedBuffer(const SerializationCommandArguments& arguments, const RuntimeSerializationCommandInfo& info)
            : elements(reinterpret_cast<T*>(GetFieldAddress(arguments, info)))
        {
            ScriptingClassPtr klass = arguments.staticTransferFieldInfo.klass;
            const int32_t byteSize = klass != nullptr ? scripting_class_array_element_size(klass) : 0;
            capacity = byteSize > 0 ? size_t(byteSize) / sizeof(T) : 0;
        }

        T* elements;
        size_t capacity;
    };

    template<class TransferFunction, class T>
    void Write(TransferFunction& transfer, const FixedBuffer<T>& buffer, const StaticTransferFieldInfo& field)
    {
        dynamic_array<T> view(kMemTempAlloc);
        view.assign_external(buffer.elements, buffer.elements + buffer.capacity);
        transfer.Transfer(view, field.name, field.metaFlags);
    }

    // Whatever the reader found (nothing when the field is not stored)
    // replaces the elements that fit.
    template<class TransferFunction, class T>
    void Read(TransferFunction& transfer, const FixedBuffer<T>& buffer, const StaticTransferFieldInfo& field)
    {
        dynamic_array<T> read(SetCurrentMemoryOwner(kMemTempAlloc));
        transfer.Transfer(read, field.name, field.metaFlags);
        const size_t count = std::min(read.size(), buffer.capacity);
        if (count != 0)
            memcpy(buffer.elements, read.data(), count * sizeof(T));
    }
}

template<class TransferFunction, class T>
void Transfer_Blittable_FixedBufferField(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    static_assert(std::is_arithmetic<T>::value, "fixed buffers hold numbers");
    if constexpr (std::is_same<TransferFunction, RemapPPtrTransfer>::value)
    {
        (void)arguments;
        (void)info;
    }
    else
    {
        const FixedBuffer<T> buffer(arguments, info);
        TransferFunction& transfer = info.GetTransfer<TransferFunction>();
        if constexpr (std::is_same<TransferFunction, StreamedBinaryRead>::value || std::is_same<TransferFunction, SafeBinaryRead>::value
            || std::is_same<TransferFunction, JSONRead>::value)
            Read(transfer, buffer, arguments.staticTransferFieldInfo);
        else
            Write(transfer, buffer, arguments.staticTransferFieldInfo);
    }
}

#define INSTANTIATE_FIXED_BUFFER_FIELD(TRANSFER, TYPE) \
    template void Transfer_Blittable_FixedBufferField<TRANSFER, TYPE>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);

#define INSTANTIATE_FIXED_BUFFER_FIELDS_FOR(TRANSFER)   \
    INSTANTIATE_FIXED_BUFFER_FIELD(TRANSFER, int8_t)    \
    INSTANTIATE_FIXED_BUFFER_FIELD(TRANSFER, uint8_t)   \
    INSTANTIATE_FIXED_BUFFER_FIELD(TRANSFER, int16_t)   \
    INSTANTIATE_FIXED_BUFFER_FIELD(TRANSFER, uint16_t)  \
    INSTANTIATE_FIXED_BUFFER_FIELD(TRANSFER, int32_t)   \
    INSTANTIATE_FIXED_BUFFER_FIELD(TRANSFER, uint32_t)  \
    INSTANTIATE_FIXED_BUFFER_FIELD(TRANSFER, int64_t)   \
    INSTANTIATE_FIXED_BUFFER_FIELD(TRANSFER, uint64_t)  \
    INSTANTIATE_FIXED_BUFFER_FIELD(TRANSFER, float)     \
    INSTANTIATE_FIXED_BUFFER_FIELD(TRANSFER, double)

INSTANTIATE_FIXED_BUFFER_FIELDS_FOR(StreamedBinaryWrite)
INSTANTIATE_FIXED_BUFFER_FIELDS_FOR(StreamedBinaryRead)
INSTANTIATE_FIXED_BUFFER_FIELDS_FOR(SafeBinaryRead)
INSTANTIATE_FIXED_BUFFER_FIELDS_FOR(GenerateTypeTreeTransfer)
INSTANTIATE_FIXED_BUFFER_FIELDS_FOR(RemapPPtrTransfer)
INSTANTIATE_FIXED_BUFFER_FIELDS_FOR(JSONRead)
INSTANTIATE_FIXED_BUFFER_FIELDS_FOR(JSONWrite)
