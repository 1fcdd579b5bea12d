#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_String.h"

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceAccess.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

#include <type_traits>

namespace
{
    typedef NativeBuffer<Converter_String>::Buffer StringBuffer;

    ScriptingStringPtr ManagedStringOf(const core::string& text)
    {
        return scripting_string_new(text.c_str(), int(text.size()));
    }

    template<class TransferFunction>
    void TransferStringField(TransferFunction& transfer, const StaticTransferFieldInfo& field, char* address)
    {
        core::string text(kMemString);
        if (transfer.IsWriting())
            text = scripting_cpp_string_for(ScriptingStringPtr(LoadManagedReference<MonoString>(address)));
        transfer.Transfer(text, field.name, field.metaFlags);
        if (transfer.IsReading() && transfer.DidReadLastProperty())
            StoreManagedReference(address, ManagedStringOf(text).GetBackendPointer());
    }

    template<class TransferFunction>
    void TransferStringElements(TransferFunction& transfer, const StaticTransferFieldInfo& field, ArrayInfo& info)
    {
        NativeBuffer<Converter_String> buffer;
        StringBuffer& strings = buffer.GetBuffer();
        if (transfer.IsWriting())
        {
            const int32_t count = CollectionElementCount(info);
            strings.resize_initialized(size_t(count));
            for (int32_t i = 0; i < count; ++i)
                strings[i] = scripting_cpp_string_for(ScriptingStringPtr(*Scripting::GetScriptingArrayStringElementImpl(info.array, i)));
        }
        transfer.Transfer(strings, field.name, field.metaFlags);
        if (transfer.IsReading() && transfer.DidReadLastProperty())
            buffer.ProcessAfterReading(info, field.elementClass);
    }
}

void NativeBuffer<Converter_String>::ProcessAfterReading(ArrayInfo& info, ScriptingClassPtr elementClass)
{
    const int32_t count = int32_t(m_Buffer.size());
    if (!PrepareManagedArrayForReading(info, elementClass, count))
        return;
    for (int32_t i = 0; i < count; ++i)
        Scripting::SetScriptingArrayStringElementImpl(info.array, i, ManagedStringOf(m_Buffer[i]));
}

template<class TransferFunction, bool isArray>
void Transfer_String(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    if constexpr (std::is_same<TransferFunction, RemapPPtrTransfer>::value)
    {
        // Strings hold no engine-object references.
        (void)arguments;
        (void)info;
    }
    else if constexpr (isArray)
    {
        if (info.arrayInfo != nullptr)
            TransferStringElements(info.GetTransfer<TransferFunction>(), arguments.staticTransferFieldInfo, *info.arrayInfo);
    }
    else
    {
        TransferStringField(info.GetTransfer<TransferFunction>(), arguments.staticTransferFieldInfo, GetFieldAddress(arguments, info));
    }
}

#define INSTANTIATE_TRANSFER_STRING(TransferFunction)                                                                           \
    template void Transfer_String<TransferFunction, false>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&); \
    template void Transfer_String<TransferFunction, true>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);

INSTANTIATE_TRANSFER_STRING(StreamedBinaryWrite)
INSTANTIATE_TRANSFER_STRING(StreamedBinaryRead)
INSTANTIATE_TRANSFER_STRING(SafeBinaryRead)
INSTANTIATE_TRANSFER_STRING(GenerateTypeTreeTransfer)
INSTANTIATE_TRANSFER_STRING(RemapPPtrTransfer)
INSTANTIATE_TRANSFER_STRING(JSONRead)
INSTANTIATE_TRANSFER_STRING(JSONWrite)

#undef INSTANTIATE_TRANSFER_STRING
