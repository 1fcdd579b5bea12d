// The reader's forms of the collections the managed serialization backend
// hands it: the elements of arrays and lists of script objects and of
// managed references.
#include "Modules/JSONSerialize/Public/JSONRead.h"

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ArrayOfManagedObjectsTransferer.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceRecords.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializeReferenceLabels.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"

#include <stdint.h>

namespace
{
    // Null empties a collection; true when node is an array of a length the
    // collection now has.
    template<class Collection>
    bool SizeForReading(Collection& data, const JSONValue* node, bool isNull, bool isArray)
    {
        if (isNull)
        {
            if (data.GetArrayInfo().count != 0)
                data.ResizeForReading(0);
            return false;
        }
        // Element counts are 32-bit signed; an array that cannot be had
        // leaves the collection as it was.
        return isArray && node->Size() <= uint32_t(INT32_MAX) && data.ResizeForReading(int32_t(node->Size()));
    }
}

void JSONRead::TransferSTLStyleArray(ArrayOfManagedReferencesTransferer& data, TransferMetaFlags)
{
    const JSONValue* const node = m_CurrentNode;
    const ContainerNode kind = ClassifyContainerNode(node, false);
    if (!SizeForReading(data, node, kind == kContainerNodeNull, kind == kContainerNodeArray))
        return;
    const char* const collectionTypeName = m_CurrentTypeName;
    for (int32_t index = 0, count = data.size(); index < count; ++index)
    {
        m_CurrentNode = &(*node)[static_cast<Ozmar::rapidjson::SizeType>(index)];
        m_CurrentTypeName = SerializeReferenceLabels::kManagedRefArrayItemTypeLabel;
        int32_t id = 0;
        if (ReadJSONManagedReference(*this, SerializeReferenceLabels::kManagedRefArrayItemLabel, kNoTransferFlags, id))
            data.RegisterElement(GetReferencesRegistry(), index, id);
    }
    m_CurrentNode = node;
    m_CurrentTypeName = collectionTypeName;
}

void JSONRead::TransferSTLStyleArray(ArrayOfManagedObjectsTransferer& data, TransferMetaFlags)
{
    const JSONValue* const node = m_CurrentNode;
    const ContainerNode kind = ClassifyContainerNode(node, false);
    if (!SizeForReading(data, node, kind == kContainerNodeNull, kind == kContainerNodeArray))
        return;
    const char* const collectionTypeName = m_CurrentTypeName;
    const char* const elementTypeName = data.GetElementTypeName();
    for (ArrayOfManagedObjectsTransferer::iterator element = data.begin(), end = data.end(); element != end; ++element)
    {
        m_CurrentNode = &(*node)[static_cast<Ozmar::rapidjson::SizeType>(element.index)];
        m_CurrentTypeName = elementTypeName;
        if (element.SetupManagedObjectTransferer())
            ExecuteSerializationCommands(element.commands, *this, element.element);
    }
    m_CurrentNode = node;
    m_CurrentTypeName = collectionTypeName;
}
