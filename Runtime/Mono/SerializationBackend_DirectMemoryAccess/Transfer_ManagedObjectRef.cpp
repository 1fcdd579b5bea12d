#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_ManagedObjectRef.h"

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ArrayOfManagedObjectsTransferer.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceAccess.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceRecords.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferencesRegistry.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

namespace
{
    // Outside a script object's transfer there is no registry: no entry.
    const int32_t kNoEntry = -1;

    // The object in the field; none without an instance (a type tree of a class alone).
    ScriptingObjectPtr FieldValue(const StaticTransferFieldInfo& field, const GeneralMonoObject& instance)
    {
        if (instance.object.IsNull())
            return ScriptingObjectPtr();
        return ScriptingObjectPtr(LoadManagedReference<_MonoObject>(GetFieldAddress(instance, field.offset)));
    }

    ScriptingObjectPtr ElementValue(const ArrayInfo& array, int32_t index)
    {
        return ScriptingObjectPtr(*Scripting::GetScriptingArrayObjectElementImpl(array.array, index));
    }

    int32_t IdentifierOf(ManagedReferencesRegistry* registry, ScriptingObjectPtr object)
    {
        return registry != nullptr ? registry->GetOrAddIdentifier(object) : kNoEntry;
    }

    void RegisterField(ManagedReferencesRegistry* registry, const StaticTransferFieldInfo& field, const GeneralMonoObject& instance, int32_t id)
    {
        if (registry == nullptr || instance.object.IsNull())
            return;
        ManagedReferenceFixup place;
        place.owner = instance;
        place.fieldOffset = field.offset;
        place.declaredClass = field.klass;
        registry->RegisterFixup(id, place);
    }

    const char* CollectionTypeName(const SerializationCommandArguments& arguments)
    {
        if (arguments.elementTypeName != nullptr)
            return arguments.elementTypeName;
        ScriptingClassPtr elementClass = arguments.staticTransferFieldInfo.elementClass;
        return elementClass != nullptr ? scripting_class_get_name(elementClass) : kGenericMonoTypeName;
    }

    void TransferField(StreamedBinaryWrite& transfer, const StaticTransferFieldInfo& field, RuntimeSerializationCommandInfo& info)
    {
        ManagedReference reference;
        reference.id = IdentifierOf(transfer.GetReferencesRegistry(), FieldValue(field, info.instance));
        SerializeTraits<ManagedReference>::Transfer(reference, transfer);
    }

    void TransferField(StreamedBinaryRead& transfer, const StaticTransferFieldInfo& field, RuntimeSerializationCommandInfo& info)
    {
        ManagedReference reference;
        SerializeTraits<ManagedReference>::Transfer(reference, transfer);
        // Past the data every read gives 0, which is no identifier of it.
        if (!transfer.GetCachedReader().IsOutOfBounds())
            RegisterField(transfer.GetReferencesRegistry(), field, info.instance, reference.id);
    }

    void TransferField(SafeBinaryRead& transfer, const StaticTransferFieldInfo& field, RuntimeSerializationCommandInfo& info)
    {
        // A reference node without its identifier waits for nothing.
        int32_t id = 0;
        if (ReadManagedReferenceNode(transfer, field.name, id))
            RegisterField(transfer.GetReferencesRegistry(), field, info.instance, id);
    }

    void TransferField(GenerateTypeTreeTransfer&, const StaticTransferFieldInfo& field, RuntimeSerializationCommandInfo& info)
    {
        TransferManagedReference<GenerateTypeTreeTransfer>(field, info);
    }

    void TransferField(RemapPPtrTransfer& transfer, const StaticTransferFieldInfo& field, RuntimeSerializationCommandInfo& info)
    {
        IdentifierOf(transfer.GetReferencesRegistry(), FieldValue(field, info.instance));
    }

    void TransferField(JSONWrite& transfer, const StaticTransferFieldInfo& field, RuntimeSerializationCommandInfo& info)
    {
        ManagedReference reference;
        reference.id = IdentifierOf(transfer.GetReferencesRegistry(), FieldValue(field, info.instance));
        transfer.Transfer(reference, field.name, field.metaFlags);
    }

    void TransferField(JSONRead& transfer, const StaticTransferFieldInfo& field, RuntimeSerializationCommandInfo& info)
    {
        int32_t id = 0;
        if (ReadJSONManagedReference(transfer, field.name, field.metaFlags, id))
            RegisterField(transfer.GetReferencesRegistry(), field, info.instance, id);
    }

    void TransferElements(JSONRead& transfer, const SerializationCommandArguments& arguments, ArrayInfo& array)
    {
        const StaticTransferFieldInfo& field = arguments.staticTransferFieldInfo;
        ArrayOfManagedReferencesTransferer elements(array, field.elementClass);
        transfer.TransferMember(field.name, transfer.GetCurrentTypeName(), "Array", field.metaFlags, [&] { transfer.TransferSTLStyleArray(elements); });
    }

    void TransferElements(StreamedBinaryWrite& transfer, const SerializationCommandArguments&, ArrayInfo& array)
    {
        const int32_t count = CollectionElementCount(array);
        transfer.GetCachedWriter().Write(count);
        ManagedReferencesRegistry* registry = transfer.GetReferencesRegistry();
        for (int32_t index = 0; index < count; ++index)
        {
            ManagedReference reference;
            reference.id = IdentifierOf(registry, ElementValue(array, index));
            SerializeTraits<ManagedReference>::Transfer(reference, transfer);
        }
    }

    void TransferElements(StreamedBinaryRead& transfer, const SerializationCommandArguments& arguments, ArrayInfo& array)
    {
        ArrayOfManagedReferencesTransferer elements(array, arguments.staticTransferFieldInfo.elementClass);
        transfer.TransferSTLStyleArray(elements);
    }

    void TransferElements(SafeBinaryRead& transfer, const SerializationCommandArguments& arguments, ArrayInfo& array)
    {
        if (transfer.BeginTransfer(arguments.staticTransferFieldInfo.name, CollectionTypeName(arguments), nullptr, true) == SafeBinaryRead::kNotFound)
            return;
        ArrayOfManagedReferencesTransferer elements(array, arguments.staticTransferFieldInfo.elementClass);
        transfer.TransferSTLStyleArray(elements);
        transfer.EndTransfer();
    }

    void TransferElements(GenerateTypeTreeTransfer& transfer, const SerializationCommandArguments& arguments, ArrayInfo& array)
    {
        transfer.BeginTransfer(arguments.staticTransferFieldInfo.name, CollectionTypeName(arguments), nullptr, arguments.staticTransferFieldInfo.metaFlags);
        ArrayOfManagedReferencesTransferer elements(array, arguments.staticTransferFieldInfo.elementClass);
        SerializeTraits<ArrayOfManagedReferencesTransferer>::Transfer(elements, transfer);
        // An empty collection still needs the registry node in the tree.
        ManagedReferencesRegistry* registry = transfer.GetReferencesRegistry();
        if (registry != nullptr && registry->GetObjectCount() == 0)
            registry->GetOrAddIdentifier(ScriptingObjectPtr());
        transfer.EndTransfer();
    }

    void TransferElements(JSONWrite& transfer, const SerializationCommandArguments& arguments, ArrayInfo& array)
    {
        ArrayOfManagedReferencesTransferer elements(array, arguments.staticTransferFieldInfo.elementClass);
        transfer.Transfer(elements, arguments.staticTransferFieldInfo.name, arguments.staticTransferFieldInfo.metaFlags);
    }

    void TransferElements(RemapPPtrTransfer& transfer, const SerializationCommandArguments& arguments, ArrayInfo& array)
    {
        const TransferMetaFlags metaFlags = arguments.staticTransferFieldInfo.metaFlags;
        if (metaFlags != kNoTransferFlags)
            transfer.PushMetaFlag(metaFlags);
        ManagedReferencesRegistry* registry = transfer.GetReferencesRegistry();
        const int32_t count = CollectionElementCount(array);
        for (int32_t index = 0; index < count; ++index)
            IdentifierOf(registry, ElementValue(array, index));
        if (metaFlags != kNoTransferFlags)
            transfer.PopMetaFlag();
    }
}

template<class TransferFunction>
void TransferManagedReference(const StaticTransferFieldInfo& field, RuntimeSerializationCommandInfo& info)
{
    TransferFunction& transfer = info.GetTransfer<TransferFunction>();
    IdentifierOf(transfer.GetReferencesRegistry(), FieldValue(field, info.instance));
    transfer.BeginTransfer(field.name, SerializeReferenceLabels::kManagedReferenceLabel, nullptr, field.metaFlags);
    ManagedReference reference;
    SerializeTraits<ManagedReference>::Transfer(reference, transfer);
    transfer.EndTransfer();
}

template<class TransferFunction, bool isArray>
void Transfer_ManagedObjectRef(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    TransferFunction& transfer = info.GetTransfer<TransferFunction>();
    if constexpr (isArray)
    {
        if (info.arrayInfo != nullptr)
            TransferElements(transfer, arguments, *info.arrayInfo);
    }
    else
    {
        TransferField(transfer, arguments.staticTransferFieldInfo, info);
    }
}

template void TransferManagedReference<GenerateTypeTreeTransfer>(const StaticTransferFieldInfo&, RuntimeSerializationCommandInfo&);

#define INSTANTIATE_TRANSFER_MANAGED_OBJECT_REF(TransferFunction)                                                                           \
    template void Transfer_ManagedObjectRef<TransferFunction, false>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&); \
    template void Transfer_ManagedObjectRef<TransferFunction, true>(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&);

INSTANTIATE_TRANSFER_MANAGED_OBJECT_REF(StreamedBinaryWrite)
INSTANTIATE_TRANSFER_MANAGED_OBJECT_REF(StreamedBinaryRead)
INSTANTIATE_TRANSFER_MANAGED_OBJECT_REF(SafeBinaryRead)
INSTANTIATE_TRANSFER_MANAGED_OBJECT_REF(GenerateTypeTreeTransfer)
INSTANTIATE_TRANSFER_MANAGED_OBJECT_REF(RemapPPtrTransfer)
INSTANTIATE_TRANSFER_MANAGED_OBJECT_REF(JSONWrite)
INSTANTIATE_TRANSFER_MANAGED_OBJECT_REF(JSONRead)

#undef INSTANTIATE_TRANSFER_MANAGED_OBJECT_REF
