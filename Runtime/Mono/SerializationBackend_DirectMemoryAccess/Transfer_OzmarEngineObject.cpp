#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_OzmarEngineObject.h"

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceAccess.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

#include <type_traits>

namespace
{
    typedef NativeBuffer<Converter_OzmarEngineObject>::Buffer ReferenceBuffer;

    template<class TransferFunction>
    constexpr bool IsPPtrRemapPass()
    {
        return std::is_same<TransferFunction, RemapPPtrTransfer>::value;
    }

    template<class TransferFunction>
    void TransferReferenceField(TransferFunction& transfer, const StaticTransferFieldInfo& field, char* address)
    {
        const TransferInstructionFlags flags = transfer.GetFlags();
        MonoPPtr reference;
        char typeName[kMonoPPtrTypeStringBufferSize];
        if constexpr (std::is_same<TransferFunction, GenerateTypeTreeTransfer>::value)
        {
            reference.m_Buffer = CalculateMonoPPtrTypeString(typeName, field.elementClass);
            reference.m_Class = field.elementClass;
        }
        if (transfer.IsWriting() || IsPPtrRemapPass<TransferFunction>())
            reference.m_InstanceID = Scripting::GetInstanceIDFor(ScriptingObjectPtr(LoadManagedReference<MonoObject>(address)));

        transfer.Transfer(reference, field.name, field.metaFlags);

        // The remap pass always stores back: a wrapper whose object is gone
        // becomes null even when no identifier changed.
        if (IsPPtrRemapPass<TransferFunction>() || (transfer.IsReading() && transfer.DidReadLastProperty()))
            StoreManagedReference(address, TransferPPtrToMonoObject(reference.m_InstanceID, field.elementClass, nullptr, flags).GetBackendPointer());
    }

    // The element type names the class, which a default element cannot.
    void DescribeReferenceElements(GenerateTypeTreeTransfer& transfer, const StaticTransferFieldInfo& field)
    {
        char typeName[kMonoPPtrTypeStringBufferSize];
        MonoPPtr element;
        element.m_Buffer = CalculateMonoPPtrTypeString(typeName, field.elementClass);
        element.m_Class = field.elementClass;
        int32_t size = 0;
        transfer.BeginTransfer(field.name, "vector", nullptr, field.metaFlags);
        transfer.BeginArrayTransfer("Array", "Array", size, kNoTransferFlags);
        transfer.Transfer(element, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }

    template<class TransferFunction>
    void TransferReferenceElements(TransferFunction& transfer, const StaticTransferFieldInfo& field, ArrayInfo& info)
    {
        if constexpr (std::is_same<TransferFunction, GenerateTypeTreeTransfer>::value)
        {
            DescribeReferenceElements(transfer, field);
        }
        else
        {
            Converter_OzmarEngineObject converter;
            converter.elementClass = field.elementClass;
            converter.flags = transfer.GetFlags();
            NativeBuffer<Converter_OzmarEngineObject> buffer(converter);
            ReferenceBuffer& references = buffer.GetBuffer();
            if (transfer.IsWriting() || IsPPtrRemapPass<TransferFunction>())
            {
                const int32_t count = CollectionElementCount(info);
                references.resize_initialized(size_t(count));
                for (int32_t i = 0; i < count; ++i)
                    references[i].m_InstanceID = Scripting::GetInstanceIDFor(ScriptingObjectPtr(*Scripting::GetScriptingArrayObjectElementImpl(info.array, i)));
            }

            transfer.Transfer(references, field.name, field.metaFlags);

            if (IsPPtrRemapPass<TransferFunction>() || (transfer.IsReading() && transfer.DidReadLastProperty()))
                buffer.ProcessAfterReading(info, field.elementClass);
        }
    }
}

void NativeBuffer<Converter_OzmarEngineObject>::ProcessAfterReading(ArrayInfo& info, ScriptingClassPtr elementClass)
{
    const int32_t count = int32_t(m_Buffer.size());
    if (!PrepareManagedArrayForReading(info, elementClass, count))
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        Scripting::SetScriptingArrayObjectElementImpl(info.array, i,
            TransferPPtrToMonoObject(m_Buffer[i].m_InstanceID, m_Converter.elementClass, m_Converter.nullWrapperData, m_Converter.flags));
    }
}

template<class TransferFunction, bool isArray>
void Transfer_OzmarEngineObject(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    TransferFunction& transfer = info.GetTransfer<TransferFunction>();
    if constexpr (isArray)
    {
        if (info.arrayInfo != nullptr)
            TransferReferenceElements(transfer, arguments.staticTransferFieldInfo, *info.arrayInfo);
    }
    else
    {
        TransferReferenceField(transfer, arguments.staticTransferFieldInfo, GetFieldAddress(arguments, info));
    }
}

#define INSTANTIATE_TRANSFER_OZMAR_ENGINE_OBJECT(TransferFunction)                                                                          \
    template void Transfer_OzmarEngineObject<TransferFunction, false>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&); \
    template void Transfer_OzmarEngineObject<TransferFunction, true>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);

INSTANTIATE_TRANSFER_OZMAR_ENGINE_OBJECT(StreamedBinaryWrite)
INSTANTIATE_TRANSFER_OZMAR_ENGINE_OBJECT(StreamedBinaryRead)
INSTANTIATE_TRANSFER_OZMAR_ENGINE_OBJECT(SafeBinaryRead)
INSTANTIATE_TRANSFER_OZMAR_ENGINE_OBJECT(GenerateTypeTreeTransfer)
INSTANTIATE_TRANSFER_OZMAR_ENGINE_OBJECT(RemapPPtrTransfer)
INSTANTIATE_TRANSFER_OZMAR_ENGINE_OBJECT(JSONRead)
INSTANTIATE_TRANSFER_OZMAR_ENGINE_OBJECT(JSONWrite)

#undef INSTANTIATE_TRANSFER_OZMAR_ENGINE_OBJECT
