#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ArrayOfManagedObjectsTransferer.h"

#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectLayout.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectStoredInField.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceAccess.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"

ArrayOfManagedObjectsTransferer::ArrayOfManagedObjectsTransferer(ArrayInfo& arrayInfo, ScriptingClassPtr elementClass,
    SerializationCommandProvider& commands, size_t minimumStreamedElementSize)
    : m_ArrayInfo(&arrayInfo)
    , m_ElementClass(elementClass)
    , m_Commands(&commands)
    , m_MinimumStreamedElementSize(minimumStreamedElementSize > 0 ? minimumStreamedElementSize : 1)
{
}

int32_t ArrayOfManagedObjectsTransferer::size() const
{
    return CollectionElementCount(*m_ArrayInfo);
}

bool ArrayOfManagedObjectsTransferer::ResizeForReading(int32_t count)
{
    if (m_ElementClass == nullptr || count < 0)
        return false;
    return PrepareManagedArrayForReading(*m_ArrayInfo, m_ElementClass, count);
}

const char* ArrayOfManagedObjectsTransferer::GetElementTypeName() const
{
    return m_ElementClass != nullptr ? scripting_class_get_name(m_ElementClass) : kGenericMonoTypeName;
}

ArrayOfManagedObjectsTransferer::iterator::iterator(const ArrayOfManagedObjectsTransferer& transferer, int32_t elementIndex)
    : arrayInfo(transferer.m_ArrayInfo)
    , elementIsValueType(transferer.m_ElementClass != nullptr && scripting_class_is_valuetype(transferer.m_ElementClass))
    , elementSize(0)
    , index(elementIndex)
    , elementClass(transferer.m_ElementClass)
    , commands(*transferer.m_Commands)
    , origin(transferer.m_Commands)
{
    if (!arrayInfo->array.IsNull())
        elementSize = scripting_array_element_size(scripting_object_get_class(arrayInfo->array.ToScriptingObject()));
}

bool ArrayOfManagedObjectsTransferer::iterator::SetupManagedObjectTransferer()
{
    commands.current = commands.begin;
    commands.remaining = commands.total;
    element = GeneralMonoObject();
    element.klass = elementClass;
    const ScriptingArrayPtr array = arrayInfo->array;
    if (array.IsNull() || elementClass == nullptr)
        return false;
    if (elementIsValueType)
    {
        element.isManagedObject = false;
        element.object = array.ToScriptingObject();
        element.dataOffset = kManagedArrayDataOffset + elementSize * index;
        return true;
    }
    ScriptingObjectPtr object(*Scripting::GetScriptingArrayObjectElementImpl(array, index));
    if (object.IsNull())
    {
        object = NewManagedObjectWithDefaultConstructor(elementClass);
        if (object.IsNull())
            return false;
        Scripting::SetScriptingArrayObjectElementImpl(array, index, object);
    }
    element.object = object;
    return true;
}

void SerializeTraits<ArrayOfManagedObjectsTransferer>::Transfer(ArrayOfManagedObjectsTransferer& data, GenerateTypeTreeTransfer& transfer)
{
    int32_t size = 0;
    transfer.BeginArrayTransfer("Array", "Array", size, kNoTransferFlags);
    transfer.BeginTransfer("data", data.GetElementTypeName(), nullptr, kNoTransferFlags);
    // The element's shape comes from its class alone: no element is
    // touched, its fields addressed as those of a host generated without
    // an object are (from a null object, at their own offsets).
    GeneralMonoObject element;
    element.klass = data.GetElementClass();
    SerializationCommandProvider commands = data.GetCommands();
    commands.current = commands.begin;
    commands.remaining = commands.total;
    ExecuteSerializationCommands(commands, transfer, element);
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
}

void SerializeTraits<ArrayOfManagedObjectsTransferer>::Transfer(ArrayOfManagedObjectsTransferer& data, JSONWrite& transfer)
{
    transfer.TransferSTLStyleArray(data);
}
