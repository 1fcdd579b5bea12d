#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_ManagedObject.h"

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ArrayOfManagedObjectsTransferer.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectStoredInField.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectTransferer.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferField_LinearCollection.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_String.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

#include <stddef.h>

#include <type_traits>

namespace
{
    template<class TransferFunction>
    constexpr bool IsTypeTree()
    {
        return std::is_same<TransferFunction, GenerateTypeTreeTransfer>::value;
    }

    // Type-tree generation runs from the class alone; every other transfer
    // reads or writes through the instance, so without one (the runtime could
    // not allocate) the commands are skipped.
    template<class TransferFunction>
    bool CanRunOver(const GeneralMonoObject& instance)
    {
        return IsTypeTree<TransferFunction>() || !instance.object.IsNull();
    }

    template<class TransferFunction>
    void RunCommands(SerializationCommandProvider& commands, TransferFunction& transfer, const GeneralMonoObject& instance)
    {
        if (CanRunOver<TransferFunction>(instance))
            ExecuteSerializationCommands(commands, transfer, instance);
    }

    // The instance a nested object's commands run over.
    GeneralMonoObject NestedInstance(const SerializationCommandArguments& arguments, const GeneralMonoObject& container, bool storeBack)
    {
        const StaticTransferFieldInfo& field = arguments.staticTransferFieldInfo;
        GeneralMonoObject nested;
        nested.klass = field.klass;
        if (container.object.IsNull())
        {
            // A struct gets a boxed instance of its own, without a constructor.
            if (arguments.isValueType && field.klass != nullptr)
                nested.object = scripting_object_new(field.klass);
            return nested;
        }
        if (arguments.isValueType)
        {
            nested.isManagedObject = false;
            nested.object = container.object;
            nested.dataOffset = container.isManagedObject ? field.offset : field.offset + container.dataOffset - kManagedObjectHeaderSize;
            return nested;
        }
        return GetOrCreateObjectStoredInField(field.field, container, storeBack);
    }

    template<class TransferFunction>
    void TransferNested(TransferFunction& transfer, const StaticTransferFieldInfo&, SerializationCommandProvider& commands, const GeneralMonoObject& nested)
    {
        // The streamed forms: the nested fields in place, nothing of their own.
        RunCommands(commands, transfer, nested);
    }

    void TransferNested(SafeBinaryRead& transfer, const StaticTransferFieldInfo& field, SerializationCommandProvider& commands, const GeneralMonoObject& nested)
    {
        // Class nodes match whatever their stored type name: the result is
        // never a conversion. A node the data lacks leaves the object as it is.
        const char* typeName = field.typeName != nullptr ? field.typeName : kGenericMonoTypeName;
        if (transfer.BeginTransfer(field.name, typeName, nullptr, true) == SafeBinaryRead::kNotFound)
            return;
        RunCommands(commands, transfer, nested);
        transfer.EndTransfer();
    }

    void TransferNested(GenerateTypeTreeTransfer& transfer, const StaticTransferFieldInfo& field, SerializationCommandProvider& commands,
        const GeneralMonoObject& nested)
    {
        transfer.BeginTransfer(field.name, field.typeName != nullptr ? field.typeName : kGenericMonoTypeName, nullptr, field.metaFlags);
        RunCommands(commands, transfer, nested);
        transfer.EndTransfer();
    }

    void TransferNested(RemapPPtrTransfer& transfer, const StaticTransferFieldInfo& field, SerializationCommandProvider& commands, const GeneralMonoObject& nested)
    {
        if (field.metaFlags != kNoTransferFlags)
            transfer.PushMetaFlag(field.metaFlags);
        RunCommands(commands, transfer, nested);
        if (field.metaFlags != kNoTransferFlags)
            transfer.PopMetaFlag();
    }

    // The field's member, an object whose members are the nested fields; a
    // member the document lacks leaves the object as it is.
    void TransferNested(JSONRead& transfer, const StaticTransferFieldInfo& field, SerializationCommandProvider& commands, const GeneralMonoObject& nested)
    {
        const char* typeName = nested.klass != nullptr ? scripting_class_get_name(nested.klass) : kGenericMonoTypeName;
        transfer.TransferMember(field.name, transfer.GetCurrentTypeName(), typeName, field.metaFlags, [&] { RunCommands(commands, transfer, nested); });
    }

    // An object member named after the field, holding the nested fields.
    void TransferNested(JSONWrite& transfer, const StaticTransferFieldInfo& field, SerializationCommandProvider& commands, const GeneralMonoObject& nested)
    {
        if (!CanRunOver<JSONWrite>(nested))
            return;
        ManagedObjectTransferer value(commands, nested);
        transfer.Transfer(value, field.name, field.metaFlags);
    }

    template<class TransferFunction>
    void TransferEachElement(TransferFunction& transfer, ArrayOfManagedObjectsTransferer& elements)
    {
        for (ArrayOfManagedObjectsTransferer::iterator element = elements.begin(), end = elements.end(); element != end; ++element)
        {
            if (element.SetupManagedObjectTransferer())
                ExecuteSerializationCommands(element.commands, transfer, element.element);
        }
    }

    void TransferElements(StreamedBinaryWrite& transfer, const SerializationCommandArguments&, ArrayOfManagedObjectsTransferer& elements)
    {
        const int32_t count = elements.size();
        transfer.GetCachedWriter().Write(count);
        TransferEachElement(transfer, elements);
    }

    void TransferElements(StreamedBinaryRead& transfer, const SerializationCommandArguments&, ArrayOfManagedObjectsTransferer& elements)
    {
        transfer.TransferSTLStyleArray(elements);
    }

    void TransferElements(SafeBinaryRead& transfer, const SerializationCommandArguments& arguments, ArrayOfManagedObjectsTransferer& elements)
    {
        const char* typeName = arguments.elementTypeName != nullptr ? arguments.elementTypeName : kGenericMonoTypeName;
        if (transfer.BeginTransfer(arguments.staticTransferFieldInfo.name, typeName, nullptr, true) == SafeBinaryRead::kNotFound)
            return;
        transfer.TransferSTLStyleArray(elements);
        transfer.EndTransfer();
    }

    void TransferElements(GenerateTypeTreeTransfer& transfer, const SerializationCommandArguments& arguments, ArrayOfManagedObjectsTransferer& elements)
    {
        const char* typeName = arguments.elementTypeName != nullptr ? arguments.elementTypeName : kGenericMonoTypeName;
        // Missing class elements are made here as under every other pass;
        // the tree itself comes from the element class alone.
        for (ArrayOfManagedObjectsTransferer::iterator element = elements.begin(), end = elements.end(); element != end; ++element)
            element.SetupManagedObjectTransferer();
        transfer.BeginTransfer(arguments.staticTransferFieldInfo.name, typeName, nullptr, arguments.staticTransferFieldInfo.metaFlags);
        SerializeTraits<ArrayOfManagedObjectsTransferer>::Transfer(elements, transfer);
        transfer.EndTransfer();
    }

    // The field's member, an array of element objects.
    void TransferElements(JSONRead& transfer, const SerializationCommandArguments& arguments, ArrayOfManagedObjectsTransferer& elements)
    {
        const StaticTransferFieldInfo& field = arguments.staticTransferFieldInfo;
        transfer.TransferMember(field.name, transfer.GetCurrentTypeName(), "Array", field.metaFlags, [&] { transfer.TransferSTLStyleArray(elements); });
    }

    // An array member of one object per element; missing class elements
    // are made (and stored into the array) as they are reached.
    void TransferElements(JSONWrite& transfer, const SerializationCommandArguments& arguments, ArrayOfManagedObjectsTransferer& elements)
    {
        transfer.Transfer(elements, arguments.staticTransferFieldInfo.name, arguments.staticTransferFieldInfo.metaFlags);
    }

    void TransferElements(RemapPPtrTransfer& transfer, const SerializationCommandArguments& arguments, ArrayOfManagedObjectsTransferer& elements)
    {
        const TransferMetaFlags metaFlags = arguments.staticTransferFieldInfo.metaFlags;
        if (metaFlags != kNoTransferFlags)
            transfer.PushMetaFlag(metaFlags);
        TransferEachElement(transfer, elements);
        if (metaFlags != kNoTransferFlags)
            transfer.PopMetaFlag();
    }
}

size_t MinimumStreamedSizeOfCommands(const SerializationCommandProvider& commands)
{
    const SerializationCommandExecutor nestedObject = &Transfer_ManagedObject<StreamedBinaryRead, false>;
    const SerializationCommandExecutor collection = &TransferField_LinearCollection<StreamedBinaryRead>;
    const SerializationCommandExecutor string = &Transfer_String<StreamedBinaryRead, false>;
    size_t size = 0;
    const SerializationCommand* command = commands.begin;
    // Steps over the commands a command runs for itself, never past the end.
    auto skip = [&](int32_t count) {
        const ptrdiff_t following = commands.end - command - 1;
        if (count > 0)
            command += count < following ? count : following;
    };
    for (; command < commands.end; ++command)
    {
        const SerializationCommandExecutor execute = command->execute;
        const SerializationCommandArguments& arguments = command->arguments;
        if (execute == nullptr || arguments.staticTransferFieldInfo.field == nullptr)
        {
            // Stores nothing; neither do the nested commands it would have run.
            if (execute == nullptr)
                skip(arguments.commandCount);
            continue;
        }
        if (execute == nestedObject)
            continue; // its fields follow inline and count one by one
        if (execute == collection)
        {
            // The count alone: a collection may be empty.
            if (arguments.elementExecutor != nullptr)
                size += sizeof(int32_t);
            skip(arguments.commandCount);
            continue;
        }
        // A string is at least its length; any other value at least a byte.
        size += execute == string ? sizeof(int32_t) : 1;
    }
    return size > 0 ? size : 1;
}

template<class TransferFunction, bool isArray>
void Transfer_ManagedObject(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    TransferFunction& transfer = info.GetTransfer<TransferFunction>();
    SerializationCommandProvider commands = TakeNestedCommands(*info.commandProvider, arguments.commandCount);
    if constexpr (isArray)
    {
        if (info.arrayInfo == nullptr)
            return;
        const size_t minimumSize = std::is_same<TransferFunction, StreamedBinaryRead>::value ? MinimumStreamedSizeOfCommands(commands) : 1;
        ArrayOfManagedObjectsTransferer elements(*info.arrayInfo, arguments.staticTransferFieldInfo.elementClass, commands, minimumSize);
        TransferElements(transfer, arguments, elements);
    }
    else
    {
        // Reading fills the instance in the field; the binary writer and the
        // other passes see a default one there too, and it stays. The JSON
        // writer writes a default instance and leaves a null field null.
        const bool storeBack = !std::is_same<TransferFunction, JSONWrite>::value;
        const GeneralMonoObject nested = NestedInstance(arguments, info.instance, storeBack);
        TransferNested(transfer, arguments.staticTransferFieldInfo, commands, nested);
    }
}

#define INSTANTIATE_TRANSFER_MANAGED_OBJECT(TransferFunction)                                                                           \
    template void Transfer_ManagedObject<TransferFunction, false>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&); \
    template void Transfer_ManagedObject<TransferFunction, true>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);

INSTANTIATE_TRANSFER_MANAGED_OBJECT(StreamedBinaryWrite)
INSTANTIATE_TRANSFER_MANAGED_OBJECT(StreamedBinaryRead)
INSTANTIATE_TRANSFER_MANAGED_OBJECT(SafeBinaryRead)
INSTANTIATE_TRANSFER_MANAGED_OBJECT(GenerateTypeTreeTransfer)
INSTANTIATE_TRANSFER_MANAGED_OBJECT(RemapPPtrTransfer)
INSTANTIATE_TRANSFER_MANAGED_OBJECT(JSONRead)
INSTANTIATE_TRANSFER_MANAGED_OBJECT(JSONWrite)

#undef INSTANTIATE_TRANSFER_MANAGED_OBJECT
