#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/LinearCollectionField.h"

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectLayout.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectStoredInField.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceAccess.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"

#include <string.h>

namespace
{
    const int32_t kTypeSingleDimensionArray = 0x1D;
}

LinearCollectionField::LinearCollectionField(const GeneralMonoObject& container, const StaticTransferFieldInfo& field)
    : m_ElementClass(field.elementClass)
{
    if (field.scriptingType == kTypeSingleDimensionArray)
    {
        m_ArrayHolder = container;
        m_ArrayOffset = field.offset;
        return;
    }
    m_IsList = true;
    const ManagedObjectLayout& layout = GetManagedObjectLayout();
    if (!layout.HasListLayout())
    {
        m_IsTransferable = false;
        return;
    }
    m_ArrayOffset = layout.listItemsOffset;
    m_ListSizeOffset = layout.listSizeOffset;
    m_ListOwner = container;
    m_ListFieldOffset = field.offset;
    m_ArrayHolder = GetOrCreateObjectStoredInField(field.field, container, false);
}

char* LinearCollectionField::ArraySlot() const
{
    return GetFieldAddress(m_ArrayHolder, m_ArrayOffset);
}

ArrayInfo LinearCollectionField::GetArray() const
{
    ArrayInfo info;
    if (!m_IsTransferable || m_ArrayHolder.object.IsNull())
        return info;
    info.array = ScriptingArrayPtr(LoadManagedReference<MonoArray>(ArraySlot()));
    if (info.array.IsNull())
        return info;
    info.count = m_IsList ? GetSizeFieldFromListObject() : int32_t(scripting_array_length(info.array));
    return info;
}

void LinearCollectionField::SetArray(const ArrayInfo& info)
{
    if (!m_IsTransferable || m_ArrayHolder.object.IsNull())
        return;
    StoreManagedReference(ArraySlot(), info.array.GetBackendPointer());
    if (!m_IsList)
        return;
    SetSizeFieldInListObject(info.count < 0 ? 0 : info.count);
    if (!m_ListOwner.object.IsNull())
        StoreManagedReference(GetFieldAddress(m_ListOwner, m_ListFieldOffset), m_ArrayHolder.object.GetBackendPointer());
}

int32_t LinearCollectionField::GetSizeFieldFromListObject() const
{
    int32_t size = 0;
    if (m_IsList && m_IsTransferable && !m_ArrayHolder.object.IsNull())
        memcpy(&size, GetFieldAddress(m_ArrayHolder, m_ListSizeOffset), sizeof(size));
    return size;
}

void LinearCollectionField::SetSizeFieldInListObject(int32_t size)
{
    if (m_IsList && m_IsTransferable && !m_ArrayHolder.object.IsNull())
        memcpy(GetFieldAddress(m_ArrayHolder, m_ListSizeOffset), &size, sizeof(size));
}
