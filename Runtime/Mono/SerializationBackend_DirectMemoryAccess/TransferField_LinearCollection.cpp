#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferField_LinearCollection.h"

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/LinearCollectionField.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectStoredInField.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

#include <type_traits>

namespace
{
    template<class TransferFunction>
    constexpr bool IsRemapPass()
    {
        return std::is_same<TransferFunction, RemapPPtrTransfer>::value;
    }

    template<class TransferFunction>
    constexpr bool MakesMissingCollection()
    {
        return std::is_same<TransferFunction, StreamedBinaryWrite>::value || std::is_same<TransferFunction, JSONWrite>::value || IsRemapPass<TransferFunction>();
    }

    template<class TransferFunction>
    bool StoresBack(const TransferFunction& transfer)
    {
        (void)transfer;
        if constexpr (std::is_same<TransferFunction, StreamedBinaryRead>::value || std::is_same<TransferFunction, SafeBinaryRead>::value
            || std::is_same<TransferFunction, JSONRead>::value)
            return true;
        else if constexpr (IsRemapPass<TransferFunction>())
            return transfer.IsReadingPPtr();
        else
            return false;
    }

    ArrayInfo EmptyCollection(const StaticTransferFieldInfo& field, ScriptingClassPtr elementClass)
    {
        ArrayInfo empty;
        if (elementClass == nullptr)
            return empty;
        const int elementSize = field.isManagedReference ? int(sizeof(void*)) : scripting_class_array_element_size(elementClass);
        empty.array = scripting_array_new(elementClass, elementSize, 0);
        empty.count = empty.array.IsNull() ? -1 : 0;
        return empty;
    }
}

template<class TransferFunction>
void TransferField_LinearCollection(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    const StaticTransferFieldInfo& field = arguments.staticTransferFieldInfo;
    LinearCollectionField collection(info.instance, field);
    if (arguments.elementExecutor == nullptr || !collection.IsTransferable())
    {
        // Nothing runs for the elements, nor their commands over this instance.
        TakeNestedCommands(*info.commandProvider, arguments.commandCount);
        return;
    }

    ArrayInfo array;
    const bool hasObject = !info.instance.object.IsNull();
    if (hasObject)
        array = collection.GetArray();
    if constexpr (MakesMissingCollection<TransferFunction>())
    {
        if (!hasObject || array.count == -1)
            array = EmptyCollection(field, collection.GetElementClass());
    }

    RuntimeSerializationCommandInfo elementInfo = info;
    elementInfo.arrayInfo = &array;
    arguments.elementExecutor(arguments, elementInfo);

    TransferFunction& transfer = info.GetTransfer<TransferFunction>();
    if (hasObject && array.count != -1 && StoresBack(transfer))
        collection.SetArray(array);
}

template void TransferField_LinearCollection<StreamedBinaryWrite>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);
template void TransferField_LinearCollection<StreamedBinaryRead>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);
template void TransferField_LinearCollection<SafeBinaryRead>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);
template void TransferField_LinearCollection<GenerateTypeTreeTransfer>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);
template void TransferField_LinearCollection<RemapPPtrTransfer>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);
template void TransferField_LinearCollection<JSONRead>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);
template void TransferField_LinearCollection<JSONWrite>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);
