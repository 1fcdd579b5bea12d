#pragma once
// A single-dimension array field or a core-library generic list field seen
// as its backing array and element count. For a list the array and the
// count live in the list object at the offsets measured for the domain
// (ManagedObjectLayout), never assumed; a null list field is seen through a
// new list whose constructor has run, stored into the field only by
// SetArray. The backing array may be longer than the list's count.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"

class LinearCollectionField
{
public:
    // field is the collection command's field; its elementClass is the
    // element class of the array or of the list's backing array.
    LinearCollectionField(const GeneralMonoObject& container, const StaticTransferFieldInfo& field);

    // False for a list when the domain's list lacks its fields (one error was
    // logged when they were looked up): such fields are not transferred.
    bool IsTransferable() const { return m_IsTransferable; }
    bool IsList() const { return m_IsList; }
    ScriptingClassPtr GetElementClass() const { return m_ElementClass; }

    // The array and count; {null, -1} when there is no array (or no holder).
    ArrayInfo GetArray() const;
    // Stores the array, and for a list the count and the list into its field.
    void SetArray(const ArrayInfo& info);

    int32_t GetSizeFieldFromListObject() const;
    void SetSizeFieldInListObject(int32_t size);

private:
    char* ArraySlot() const;

    GeneralMonoObject m_ArrayHolder; // the container for an array, the list object for a list
    int32_t m_ArrayOffset = -1;      // of the array reference in the holder
    ScriptingClassPtr m_ElementClass = nullptr;
    bool m_IsList = false;
    bool m_IsTransferable = true;
    int32_t m_ListSizeOffset = -1;
    int32_t m_ListFieldOffset = -1; // of the list reference in the owner
    GeneralMonoObject m_ListOwner;
};
