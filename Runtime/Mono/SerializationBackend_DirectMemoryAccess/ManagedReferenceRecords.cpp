#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceRecords.h"

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceAccess.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferencesRegistry.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScopedDomainAllocationRoot.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueueBuilder.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/UInt32HexStringGenerator.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TypeTreeCache.h"

namespace
{
    const TransferMetaFlags kTypeRecordMetaFlags = TransferMetaFlags(0x200000);

    GeneralMonoObject EntryInstance(ScriptingObjectPtr object)
    {
        GeneralMonoObject instance;
        instance.isManagedObject = true;
        instance.object = object;
        instance.klass = object.IsNull() ? nullptr : scripting_object_get_class(object);
        instance.dataOffset = -1;
        return instance;
    }

    // The entry's fields through its class's queue; references met go to
    // the registry in place.
    template<class TransferFunction>
    void TransferEntryFields(TransferFunction& transfer, ScriptingObjectPtr object)
    {
        SerializationCache::Data* slot = nullptr;
        ExecuteClassSerializationCommands(transfer, EntryInstance(object), slot);
    }

    // An entry's fields as the members of the node the JSON writer made for
    // them; none without an object.
    struct EntryFields
    {
        ScriptingObjectPtr object;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            if (!object.IsNull())
                TransferEntryFields(transfer, object);
        }
    };

    bool IsEmptyIdentity(const ScriptingClassConverter& identity)
    {
        return identity.className.empty() && identity.namespaceName.empty() && identity.assemblyName.empty();
    }

    // What a type record read allows: the class, or why there is no entry.
    ReferencedObjectReadResult ClassifyReadType(const ReferencedManagedType& type)
    {
        if (type.klass == EndOfTypeListClassHandle())
            return kReferencedObjectEndOfList;
        if (type.klass == nullptr)
            return IsEmptyIdentity(type.identity) ? kReferencedObjectNull : kReferencedObjectUnknownClass;
        // A file may name any class: only what a nested object may be is made.
        if (!CanTransferTypeAsNestedObject(type.klass, kTransferTypeAsNestedObjectByValue))
            return kReferencedObjectRefusedClass;
        return kReferencedObjectRead;
    }

    // A new object without a constructor, accounted to the domain.
    ScriptingObjectPtr NewEntryObject(ScriptingClassPtr klass)
    {
        ScopedDomainAllocationRoot domainRoot;
        ScriptingObjectPtr object = scripting_object_new(klass);
        CallManagedReferenceEntryCreatedHook();
        return object;
    }

    void WarnUnknownClass(const ReferencedManagedType& type, bool laterEntriesToo)
    {
        DebugStringToFile(core::string("The managed reference class ") + type.Describe() + " was not found: its entry"
                + (laterEntriesToo ? " and the later ones stay null." : " stays null."),
            __FILE__, __LINE__, -1, kScriptingWarning);
    }

    void WarnRefusedClass(const ReferencedManagedType& type, bool laterEntriesToo)
    {
        DebugStringToFile(core::string("The managed reference class ") + type.Describe()
                + " is not a serializable class of the game's scripts: no object is made for its entry"
                + (laterEntriesToo ? ", and the later entries stay null." : "."),
            __FILE__, __LINE__, -1, kScriptingWarning);
    }

    void WarnEndedEarly(int32_t read, int32_t count)
    {
        DebugStringToFile(Format("The stored managed references end after %d of %d entries: the others stay null.", read, count), __FILE__, __LINE__, -1,
            kScriptingWarning);
    }
}

bool ReadManagedReferenceNode(SafeBinaryRead& transfer, const char* name, int32_t& id)
{
    ConversionFunction* converter = nullptr;
    const int found = transfer.BeginTransfer(name, SerializeReferenceLabels::kManagedReferenceLabel, &converter, true);
    if (found == SafeBinaryRead::kNotFound)
        return false;
    ManagedReference reference;
    bool read = false;
    if (found > 0)
    {
        transfer.TransferWithTypeString(reference.id, SerializeReferenceLabels::kReferencedObjectIdLabel, "int");
        read = transfer.DidReadLastProperty();
    }
    else if (converter != nullptr)
    {
        converter(&reference, transfer);
        read = transfer.DidReadLastProperty();
    }
    transfer.EndTransfer();
    id = reference.id;
    return read;
}

core::string ReferencedManagedType::Describe() const
{
    return "'" + identity.assemblyName + ":" + (identity.namespaceName.empty() ? core::string() : identity.namespaceName + ".") + identity.className + "'";
}

int32_t ArrayOfManagedReferencesTransferer::size() const
{
    return CollectionElementCount(*m_ArrayInfo);
}

bool ArrayOfManagedReferencesTransferer::ResizeForReading(int32_t count)
{
    if (m_ElementClass == nullptr || count < 0)
        return false;
    return PrepareManagedArrayForReading(*m_ArrayInfo, m_ElementClass, count);
}

void ArrayOfManagedReferencesTransferer::RegisterElement(ManagedReferencesRegistry* registry, int32_t index, int32_t id) const
{
    if (registry == nullptr)
        return;
    ManagedReferenceFixup place;
    place.owner.isManagedObject = true;
    place.owner.dataOffset = -1;
    place.array = m_ArrayInfo->array;
    place.index = index;
    place.declaredClass = m_ElementClass;
    registry->RegisterFixup(id, place);
}

void SerializeTraits<ManagedReference>::Transfer(ManagedReference& data, GenerateTypeTreeTransfer& transfer)
{
    transfer.AddTypeFlag(TypeTreeNode::kFlagIsManagedReference);
    transfer.Transfer(data.id, SerializeReferenceLabels::kReferencedObjectIdLabel);
}

void SerializeTraits<ManagedRefArrayItemTransferer>::Transfer(ManagedRefArrayItemTransferer& data, SafeBinaryRead& transfer)
{
    int32_t id = 0;
    if (!ReadManagedReferenceNode(transfer, SerializeReferenceLabels::kManagedRefArrayItemLabel, id) || data.arrayInfo == nullptr)
        return;
    ArrayOfManagedReferencesTransferer(*data.arrayInfo, data.elementClass).RegisterElement(transfer.GetReferencesRegistry(), data.index, id);
}

void SerializeTraits<ManagedRefArrayItemTransferer>::Transfer(ManagedRefArrayItemTransferer& data, JSONWrite& transfer)
{
    ManagedReference reference;
    reference.id = -1; // no registry: outside a script object's transfer
    ManagedReferencesRegistry* registry = transfer.GetReferencesRegistry();
    if (registry != nullptr && data.arrayInfo != nullptr)
        reference.id = registry->GetOrAddIdentifier(ScriptingObjectPtr(*Scripting::GetScriptingArrayObjectElementImpl(data.arrayInfo->array, data.index)));
    transfer.Transfer(reference, SerializeReferenceLabels::kManagedRefArrayItemLabel);
}

void SerializeTraits<ArrayOfManagedReferencesTransferer>::Transfer(ArrayOfManagedReferencesTransferer& data, JSONWrite& transfer)
{
    transfer.TransferSTLStyleArray(data);
}

void SerializeTraits<ArrayOfManagedReferencesTransferer>::Transfer(ArrayOfManagedReferencesTransferer&, GenerateTypeTreeTransfer& transfer)
{
    int32_t size = 0;
    transfer.BeginArrayTransfer("Array", "Array", size, kNoTransferFlags);
    transfer.BeginTransfer("data", SerializeReferenceLabels::kManagedRefArrayItemTypeLabel, nullptr, kNoTransferFlags);
    ManagedReference reference;
    transfer.BeginTransfer(SerializeReferenceLabels::kManagedRefArrayItemLabel, SerializeReferenceLabels::kManagedReferenceLabel, nullptr, kNoTransferFlags);
    SerializeTraits<ManagedReference>::Transfer(reference, transfer);
    transfer.EndTransfer();
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.AddTypeFlag(TypeTreeNode::kFlagIsArrayOfRefs);
}

template<class TransferFunction>
void SerializeTraits<ReferencedManagedType>::Transfer(ReferencedManagedType& data, TransferFunction& transfer)
{
    if (!data.isReading)
        data.identity.ToNative(data.klass);
    transfer.Transfer(data.identity.className, SerializeReferenceLabels::kClassNameLabel);
    transfer.Transfer(data.identity.namespaceName, SerializeReferenceLabels::kNameSpaceLabel);
    transfer.Transfer(data.identity.assemblyName, SerializeReferenceLabels::kAssemblyLabel);
    if (data.isReading)
        data.klass = IsEmptyIdentity(data.identity) ? nullptr : data.identity.ToManaged();
}

void SerializeTraits<ReferencedManagedType>::Transfer(ReferencedManagedType& data, JSONWrite& transfer)
{
    transfer.AddMetaFlag(kTypeRecordMetaFlags);
    Transfer<JSONWrite>(data, transfer);
}

void SerializeTraits<ReferencedObject<false>>::Transfer(ReferencedObject<false>& data, StreamedBinaryWrite& transfer)
{
    ReferencedManagedType type;
    type.klass = !data.object.IsNull() ? scripting_object_get_class(data.object) : (data.isEndMarker ? EndOfTypeListClassHandle() : nullptr);
    SerializeTraits<ReferencedManagedType>::Transfer(type, transfer);
    if (!data.object.IsNull())
        TransferEntryFields(transfer, data.object);
}

void SerializeTraits<ReferencedObject<false>>::Transfer(ReferencedObject<false>& data, RemapPPtrTransfer& transfer)
{
    if (data.object.IsNull())
        return;
    if (ManagedObjectVisitor* visitor = transfer.GetManagedObjectVisitor())
        visitor->VisitManagedObject(data.object, transfer.GetMetaFlags());
    TransferEntryFields(transfer, data.object);
}

void SerializeTraits<ReferencedObject<false>>::Transfer(ReferencedObject<false>& data, JSONWrite& transfer)
{
    ReferencedManagedType type;
    type.klass = !data.object.IsNull() ? scripting_object_get_class(data.object) : (data.isEndMarker ? EndOfTypeListClassHandle() : nullptr);
    transfer.Transfer(type, SerializeReferenceLabels::kReferencedTypeLabel);
    EntryFields fields;
    fields.object = data.object;
    transfer.Transfer(fields, SerializeReferenceLabels::kReferencedObjDataLabel, kNoTransferFlags);
}

void SerializeTraits<ReferencedObject<false>>::Transfer(ReferencedObject<false>&, GenerateTypeTreeTransfer& transfer)
{
    ReferencedManagedType type;
    transfer.BeginTransfer(SerializeReferenceLabels::kReferencedTypeLabel, SerializeReferenceLabels::kReferencedTypeTypeLabel, nullptr, kTypeRecordMetaFlags);
    SerializeTraits<ReferencedManagedType>::Transfer(type, transfer);
    transfer.EndTransfer();
    transfer.BeginTransfer(SerializeReferenceLabels::kReferencedObjDataLabel, SerializeReferenceLabels::kReferencedObjectDataTypeLabel, nullptr, kNoTransferFlags);
    transfer.EndTransfer();
}

void SerializeTraits<ReferencedObject<true>>::Transfer(ReferencedObject<true>& data, StreamedBinaryRead& transfer)
{
    data.object = ScriptingObjectPtr();
    data.type = ReferencedManagedType();
    data.type.isReading = true;
    SerializeTraits<ReferencedManagedType>::Transfer(data.type, transfer);
    data.result = transfer.GetCachedReader().IsOutOfBounds() ? kReferencedObjectEndOfList : ClassifyReadType(data.type);
    if (data.result != kReferencedObjectRead || data.isEndMarker)
        return;
    data.object = NewEntryObject(data.type.klass);
    if (data.object.IsNull())
    {
        data.result = kReferencedObjectRefusedClass;
        return;
    }
    TransferEntryFields(transfer, data.object);
}

void SerializeTraits<ReferencedObject<true>>::Transfer(ReferencedObject<true>& data, SafeBinaryRead& transfer)
{
    data.object = ScriptingObjectPtr();
    data.type = ReferencedManagedType();
    data.type.isReading = true;
    transfer.TransferWithTypeString(data.type, SerializeReferenceLabels::kReferencedTypeLabel, SerializeReferenceLabels::kReferencedTypeTypeLabel);
    data.result = ClassifyReadType(data.type);
    if (data.result != kReferencedObjectRead || data.isEndMarker)
        return;
    ReferencedObjectData<kReferencedObjectDataDefault> entryData;
    entryData.klass = data.type.klass;
    transfer.TransferWithTypeString(entryData, SerializeReferenceLabels::kReferencedObjDataLabel, SerializeReferenceLabels::kReferencedObjectDataTypeLabel);
    data.object = entryData.object;
    // No data node: no object.
    if (data.object.IsNull())
        data.result = kReferencedObjectNull;
}

void SerializeTraits<ReferencedObjectData<kReferencedObjectDataDefault>>::Transfer(ReferencedObjectData<kReferencedObjectDataDefault>& data, SafeBinaryRead& transfer)
{
    if (data.klass == nullptr)
        return;
    data.object = NewEntryObject(data.klass);
    if (!data.object.IsNull())
        TransferEntryFields(transfer, data.object);
}

void SerializeTraits<ManagedReferencesRegistry>::Transfer(ManagedReferencesRegistry& data, StreamedBinaryWrite& transfer)
{
    for (int32_t id = 0; id < data.GetObjectCount(); ++id)
    {
        ReferencedObject<false> entry;
        entry.object = data.GetObject(id);
        SerializeTraits<ReferencedObject<false>>::Transfer(entry, transfer);
    }
    ReferencedObject<false> end;
    end.isEndMarker = true;
    SerializeTraits<ReferencedObject<false>>::Transfer(end, transfer);
}

void SerializeTraits<ManagedReferencesRegistry>::Transfer(ManagedReferencesRegistry& data, StreamedBinaryRead& transfer)
{
    if (!data.HasFixups())
        return;
    bool stopped = false;
    for (int32_t id = 0; id < data.GetObjectCount() && !stopped; ++id)
    {
        ReferencedObject<true> entry;
        SerializeTraits<ReferencedObject<true>>::Transfer(entry, transfer);
        if (transfer.GetCachedReader().IsOutOfBounds())
        {
            // The reader has reported the short data: what was read stays.
            if (entry.result == kReferencedObjectRead)
                data.SetEntry(id, entry.object);
            stopped = true;
            break;
        }
        switch (entry.result)
        {
            case kReferencedObjectRead:
                data.SetEntry(id, entry.object);
                break;
            case kReferencedObjectNull:
                break;
            case kReferencedObjectEndOfList:
                // Nothing after the end (or past the data) is an entry.
                WarnEndedEarly(id, data.GetObjectCount());
                stopped = true;
                break;
            case kReferencedObjectUnknownClass:
                // Its data has no stored length: what follows cannot be found.
                WarnUnknownClass(entry.type, true);
                stopped = true;
                break;
            case kReferencedObjectRefusedClass:
                WarnRefusedClass(entry.type, true);
                data.RefuseEntry(id);
                stopped = true;
                break;
        }
    }
    if (!stopped)
    {
        // Only the terminator's type record: whatever it says, no data follows.
        ReferencedManagedType end;
        end.isReading = true;
        SerializeTraits<ReferencedManagedType>::Transfer(end, transfer);
    }
    data.ResolveFixups();
}

void SerializeTraits<ManagedReferencesRegistry>::Transfer(ManagedReferencesRegistry& data, SafeBinaryRead& transfer)
{
    if (!data.HasFixups())
        return;
    UInt32HexStringGenerator name;
    for (int32_t id = 0; id < data.GetObjectCount(); ++id)
    {
        name.Set(uint32_t(id));
        ReferencedObject<true> entry;
        transfer.TransferWithTypeString(entry, name.c_str(), SerializeReferenceLabels::kReferencedObjectTypeLabel);
        if (!transfer.DidReadLastProperty())
            continue;
        switch (entry.result)
        {
            case kReferencedObjectRead:
                data.SetEntry(id, entry.object);
                break;
            case kReferencedObjectUnknownClass:
                WarnUnknownClass(entry.type, false);
                break;
            case kReferencedObjectRefusedClass:
                WarnRefusedClass(entry.type, false);
                data.RefuseEntry(id);
                break;
            case kReferencedObjectNull:
            case kReferencedObjectEndOfList:
                break;
        }
    }
    ReferencedObject<true> end;
    end.isEndMarker = true;
    transfer.TransferWithTypeString(end, SerializeReferenceLabels::kRegistryEndLabel, SerializeReferenceLabels::kReferencedObjectTypeLabel);
    data.ResolveFixups();
}

void SerializeTraits<ManagedReferencesRegistry>::Transfer(ManagedReferencesRegistry& data, GenerateTypeTreeTransfer& transfer)
{
    ReferencedObject<false> templateEntry;
    transfer.BeginTransfer(SerializeReferenceLabels::kFakeNodeNameLabel, SerializeReferenceLabels::kReferencedObjectTypeLabel, nullptr, kNoTransferFlags);
    SerializeTraits<ReferencedObject<false>>::Transfer(templateEntry, transfer);
    transfer.EndTransfer();
    transfer.AddTypeFlag(TypeTreeNode::kFlagIsManagedReferenceRegistry);

    for (int32_t id = 0; id < data.GetObjectCount(); ++id)
    {
        ScriptingObjectPtr object = data.GetObject(id);
        if (object.IsNull())
            continue;
        ScriptingClassPtr klass = scripting_object_get_class(object);
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer entryTransfer(tree, transfer.GetFlags(), nullptr, 0);
        entryTransfer.SetReferencesRegistry(&data);
        entryTransfer.BeginTransfer("Base", scripting_class_get_name(klass), nullptr, kNoTransferFlags);
        TransferEntryFields(entryTransfer, object);
        entryTransfer.EndTransfer();
        // A class that has its tree already keeps it.
        TypeTreeCache::RegisterTypeTree(klass, transfer.GetFlags(), tree);
    }
}

void SerializeTraits<ManagedReferencesRegistry>::Transfer(ManagedReferencesRegistry& data, RemapPPtrTransfer& transfer)
{
    for (int32_t id = 0; id < data.GetObjectCount(); ++id)
    {
        ReferencedObject<false> entry;
        entry.object = data.GetObject(id);
        SerializeTraits<ReferencedObject<false>>::Transfer(entry, transfer);
    }
}

template<>
void TransferManagedReferencesRegistry<StreamedBinaryWrite>(StreamedBinaryWrite& transfer, ManagedReferencesRegistry& registry)
{
    SerializeTraits<ManagedReferencesRegistry>::Transfer(registry, transfer);
}

template<>
void TransferManagedReferencesRegistry<StreamedBinaryRead>(StreamedBinaryRead& transfer, ManagedReferencesRegistry& registry)
{
    SerializeTraits<ManagedReferencesRegistry>::Transfer(registry, transfer);
}

template<>
void TransferManagedReferencesRegistry<SafeBinaryRead>(SafeBinaryRead& transfer, ManagedReferencesRegistry& registry)
{
    ConversionFunction* converter = nullptr;
    const int found = transfer.BeginTransfer(SerializeReferenceLabels::kRegistryLabel, SerializeReferenceLabels::kRegistryTypeLabel, &converter, true);
    if (found == SafeBinaryRead::kNotFound)
        return;
    if (found > 0)
        SerializeTraits<ManagedReferencesRegistry>::Transfer(registry, transfer);
    else if (converter != nullptr)
        converter(&registry, transfer);
    transfer.EndTransfer();
}

template<>
void TransferManagedReferencesRegistry<GenerateTypeTreeTransfer>(GenerateTypeTreeTransfer& transfer, ManagedReferencesRegistry& registry)
{
    transfer.BeginTransfer(SerializeReferenceLabels::kRegistryLabel, SerializeReferenceLabels::kRegistryTypeLabel, nullptr, kHideInEditorMask);
    SerializeTraits<ManagedReferencesRegistry>::Transfer(registry, transfer);
    transfer.EndTransfer();
}

template<>
void TransferManagedReferencesRegistry<RemapPPtrTransfer>(RemapPPtrTransfer& transfer, ManagedReferencesRegistry& registry)
{
    transfer.PushMetaFlag(kHideInEditorMask);
    SerializeTraits<ManagedReferencesRegistry>::Transfer(registry, transfer);
    transfer.PopMetaFlag();
}

// An object member "references" of the host: the entries under their 8-digit
// names in identifier order (entries met meanwhile included), then the
// terminator.
template<>
void TransferManagedReferencesRegistry<JSONWrite>(JSONWrite& transfer, ManagedReferencesRegistry& registry)
{
    transfer.PushMetaFlag(kHideInEditorMask);
    JSONValue* host = transfer.GetCurrentNode();
    JSONValue references(Ozmar::rapidjson::kObjectType);
    transfer.SetCurrentNode(&references);
    UInt32HexStringGenerator name;
    for (int32_t id = 0; id < registry.GetObjectCount(); ++id)
    {
        name.Set(uint32_t(id));
        ReferencedObject<false> entry;
        entry.object = registry.GetObject(id);
        transfer.Transfer(entry, name.c_str());
    }
    ReferencedObject<false> end;
    end.isEndMarker = true;
    transfer.Transfer(end, SerializeReferenceLabels::kRegistryEndLabel);
    transfer.AppendToNode(*host, SerializeReferenceLabels::kRegistryLabel, references);
    transfer.PopMetaFlag();
    transfer.SetCurrentNode(host);
}

bool ReadJSONManagedReference(JSONRead& transfer, const char* name, TransferMetaFlags metaFlags, int32_t& id)
{
    bool read = false;
    transfer.TransferMember(name, transfer.GetCurrentTypeName(), SerializeReferenceLabels::kManagedReferenceLabel, metaFlags, [&] {
        ManagedReference reference;
        SerializeTraits<ManagedReference>::Transfer(reference, transfer);
        // A reference without its identifier waits for nothing.
        read = transfer.DidReadLastProperty();
        id = reference.id;
    });
    return read && transfer.DidReadLastProperty();
}

void SerializeTraits<ReferencedObject<true>>::Transfer(ReferencedObject<true>& data, JSONRead& transfer)
{
    data.object = ScriptingObjectPtr();
    data.type = ReferencedManagedType();
    data.type.isReading = true;
    data.result = kReferencedObjectNull;
    transfer.TransferMember(SerializeReferenceLabels::kReferencedTypeLabel, transfer.GetCurrentTypeName(), SerializeReferenceLabels::kReferencedTypeTypeLabel,
        kTypeRecordMetaFlags, [&] { SerializeTraits<ReferencedManagedType>::Transfer<JSONRead>(data.type, transfer); });
    if (!transfer.DidReadLastProperty())
        return;
    data.result = ClassifyReadType(data.type);
    if (data.result != kReferencedObjectRead || data.isEndMarker)
        return;
    const ScriptingClassPtr klass = data.type.klass;
    transfer.TransferMember(SerializeReferenceLabels::kReferencedObjDataLabel, transfer.GetCurrentTypeName(),
        SerializeReferenceLabels::kReferencedObjectDataTypeLabel, kNoTransferFlags, [&] {
            data.object = NewEntryObject(klass);
            if (!data.object.IsNull())
                TransferEntryFields(transfer, data.object);
        });
    // No data member: no object.
    if (data.object.IsNull())
        data.result = kReferencedObjectNull;
}

void SerializeTraits<ManagedReferencesRegistry>::Transfer(ManagedReferencesRegistry& data, JSONRead& transfer)
{
    if (!data.HasFixups())
        return;
    UInt32HexStringGenerator name;
    for (int32_t id = 0; id < data.GetObjectCount(); ++id)
    {
        name.Set(uint32_t(id));
        ReferencedObject<true> entry;
        transfer.TransferMember(name.c_str(), transfer.GetCurrentTypeName(), SerializeReferenceLabels::kReferencedObjectTypeLabel, kNoTransferFlags,
            [&] { SerializeTraits<ReferencedObject<true>>::Transfer(entry, transfer); });
        // A class that cannot be found leaves its entry as it is, without a message.
        if (entry.result == kReferencedObjectRead)
        {
            data.SetEntry(id, entry.object);
        }
        else if (entry.result == kReferencedObjectRefusedClass)
        {
            WarnRefusedClass(entry.type, false);
            data.RefuseEntry(id);
        }
    }
    ReferencedObject<true> end;
    end.isEndMarker = true;
    transfer.TransferMember(SerializeReferenceLabels::kRegistryEndLabel, transfer.GetCurrentTypeName(), SerializeReferenceLabels::kReferencedObjectTypeLabel,
        kNoTransferFlags, [&] { SerializeTraits<ReferencedObject<true>>::Transfer(end, transfer); });
    data.ResolveFixups();
}

// The host's member "references", when there is one.
template<>
void TransferManagedReferencesRegistry<JSONRead>(JSONRead& transfer, ManagedReferencesRegistry& registry)
{
    transfer.TransferMember(SerializeReferenceLabels::kRegistryLabel, transfer.GetCurrentTypeName(), SerializeReferenceLabels::kRegistryTypeLabel,
        kHideInEditorMask, [&] { SerializeTraits<ManagedReferencesRegistry>::Transfer(registry, transfer); });
}
