// The JSON writer's forms of script objects that need the managed
// serialization backend: the elements of collections of nested objects and
// of managed references.
#include "Modules/JSONSerialize/Public/JSONWrite.h"

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ArrayOfManagedObjectsTransferer.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectTransferer.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceRecords.h"

void JSONWrite::TransferSTLStyleArray(ArrayOfManagedObjectsTransferer& data, TransferMetaFlags metaFlags)
{
    JSONValue* array = m_CurrentNode;
    array->SetArray();
    if (IsExcluded(metaFlags))
        return;
    array->Reserve(static_cast<Ozmar::rapidjson::SizeType>(data.size()), m_Allocator);
    for (ArrayOfManagedObjectsTransferer::iterator element = data.begin(), end = data.end(); element != end; ++element)
    {
        if (!element.SetupManagedObjectTransferer())
        {
            // An element that could not be made keeps its place, without fields.
            JSONValue empty(Ozmar::rapidjson::kObjectType);
            AppendToNode(*array, "data", empty);
            continue;
        }
        ManagedObjectTransferer value(element.commands, element.element);
        Transfer(value, "data", metaFlags);
    }
}

void JSONWrite::TransferSTLStyleArray(ArrayOfManagedReferencesTransferer& data, TransferMetaFlags metaFlags)
{
    JSONValue* array = m_CurrentNode;
    array->SetArray();
    if (IsExcluded(metaFlags))
        return;
    const int32_t count = data.size();
    array->Reserve(static_cast<Ozmar::rapidjson::SizeType>(count), m_Allocator);
    for (int32_t index = 0; index < count; ++index)
    {
        ManagedRefArrayItemTransferer item;
        item.arrayInfo = &data.GetArrayInfo();
        item.elementClass = data.GetElementClass();
        item.index = index;
        Transfer(item, "data", metaFlags);
    }
}
