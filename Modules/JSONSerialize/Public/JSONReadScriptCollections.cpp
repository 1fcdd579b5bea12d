// The reader's forms of the collections the managed serialization backend
// hands it: the elements of arrays and lists of script objects.
#include "Modules/JSONSerialize/Public/JSONRead.h"

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ArrayOfManagedObjectsTransferer.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"

#include <stdint.h>

void JSONRead::TransferSTLStyleArray(ArrayOfManagedObjectsTransferer& data, TransferMetaFlags)
{
    const JSONValue* const node = m_CurrentNode;
    const ContainerNode kind = ClassifyContainerNode(node, false);
    if (kind == kContainerNodeNull)
    {
        if (data.GetArrayInfo().count != 0)
            data.ResizeForReading(0);
        return;
    }
    // Element counts are 32-bit signed; an array that cannot be had leaves
    // the collection as it was.
    if (kind != kContainerNodeArray || node->Size() > uint32_t(INT32_MAX) || !data.ResizeForReading(int32_t(node->Size())))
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
