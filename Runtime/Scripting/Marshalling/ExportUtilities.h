#pragma once
// Conversions hand-written bindings use between managed arrays or lists and
// native records of the same element layout (blittable records, copied as
// raw bytes). Nothing here writes past a managed array; elements not
// written keep their values. On the internal call's thread.

#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <string.h>

namespace Marshalling
{
    // The first three fields of a managed generic list: item array, size,
    // version; and the element class of the item array.
    struct ListFields
    {
        size_t itemsOffset;
        size_t sizeOffset;
        size_t versionOffset;
        ScriptingClassPtr elementClass;
    };
    // False for a null list or a class without three leading instance fields
    // of those kinds.
    bool GetListFields(ScriptingObjectPtr list, ListFields& fields);
    ScriptingArrayPtr GetListItems(ScriptingObjectPtr list, const ListFields& fields);
    void SetListItems(ScriptingObjectPtr list, const ListFields& fields, ScriptingArrayPtr items);
    int32_t GetListVersion(ScriptingObjectPtr list, const ListFields& fields);
    // Size set to count, version incremented.
    void SetListSizeAndBumpVersion(ScriptingObjectPtr list, const ListFields& fields, int32_t count);

    // An object's fields as a record of the managed layout, and back: at
    // most the class's field bytes, the rest of the record zero. Records of
    // plain values: bytes are copied without the write barrier.
    void CopyObjectToRecord(ScriptingObjectPtr object, void* record, size_t recordSize);
    void CopyRecordToObject(const void* record, size_t recordSize, ScriptingObjectPtr object);

    // out emptied (its storage freed), then, unless the array is null, as
    // many value-initialised elements as the array has; that count.
    template<class T>
    size_t ResetToArrayLength(ScriptingArrayPtr array, dynamic_array<T>& out)
    {
        out.clear_dealloc();
        if (array.IsNull())
            return 0;
        const size_t length = size_t(scripting_array_length(array));
        out.resize_initialized(length);
        return length;
    }
}

// A null array raises the null-reference exception into the calling script;
// otherwise out takes the array's length and its elements' bytes.
template<class T>
void ScriptingArrayToDynamicArray(ScriptingArrayPtr array, dynamic_array<T>& out)
{
    if (array.IsNull())
    {
        Scripting::RaiseIfNull(array.ToScriptingObject());
        return;
    }
    const size_t length = size_t(scripting_array_length(array));
    out.resize_uninitialized(length);
    if (length != 0)
        memcpy(static_cast<void*>(out.data()), scripting_array_element_ptr(array, 0, int(sizeof(T))), length * sizeof(T));
}

// A new array of the structure class, one element per record, each written
// in place by the converter.
template<class TNative, class TManaged>
ScriptingArrayPtr VectorToScriptingStructArray(const TNative* records, size_t count, ScriptingClassPtr structClass,
    void (*convert)(const TNative& record, TManaged& element))
{
    ScriptingArrayPtr array = scripting_array_new(structClass, int(sizeof(TManaged)), uint32_t(count));
    if (array.IsNull())
        return array;
    for (size_t i = 0; i < count; ++i)
        convert(records[i], *static_cast<TManaged*>(scripting_array_element_ptr(array, int32_t(i), int(sizeof(TManaged)))));
    return array;
}

template<class TNative, class TManaged>
ScriptingArrayPtr VectorToScriptingStructArray(const dynamic_array<TNative>& records, ScriptingClassPtr structClass,
    void (*convert)(const TNative& record, TManaged& element))
{
    return VectorToScriptingStructArray(records.data(), records.size(), structClass, convert);
}

// The records into elements 0 onward of the list's item array, replaced by a
// new array of exactly count elements when shorter; the size becomes count
// and the version goes up. A null list, or records whose size is not the
// element class's, are left alone.
template<class T>
void FillScriptingListFromSimpleObjects(ScriptingObjectPtr list, ScriptingClassPtr elementClass, const T* records, size_t count)
{
    Marshalling::ListFields fields;
    if (elementClass == nullptr || size_t(scripting_class_array_element_size(elementClass)) != sizeof(T) || !Marshalling::GetListFields(list, fields))
        return;
    ScriptingArrayPtr items = Marshalling::GetListItems(list, fields);
    if (items.IsNull() || size_t(scripting_array_length(items)) < count)
    {
        items = scripting_array_new(elementClass, int(sizeof(T)), uint32_t(count));
        if (items.IsNull())
            return;
        Marshalling::SetListItems(list, fields, items);
    }
    if (count != 0)
        memcpy(scripting_array_element_ptr(items, 0, int(sizeof(T))), static_cast<const void*>(records), count * sizeof(T));
    Marshalling::SetListSizeAndBumpVersion(list, fields, int32_t(count));
}

// A new array of the class; for each record the converter fills a managed-
// layout record, which becomes the fields of a new object of the class made
// without its constructor.
template<class TNative, class TManagedRecord>
ScriptingArrayPtr VectorToScriptingClassArray(const TNative* records, size_t count, ScriptingClassPtr klass,
    void (*convert)(const TNative& record, TManagedRecord& managed))
{
    ScriptingArrayPtr array = scripting_array_new(klass, int(sizeof(void*)), uint32_t(count));
    if (array.IsNull())
        return array;
    for (size_t i = 0; i < count; ++i)
    {
        TManagedRecord managed {};
        convert(records[i], managed);
        ScriptingObjectPtr element = scripting_object_new(klass);
        if (element.IsNull())
            continue;
        Marshalling::CopyRecordToObject(&managed, sizeof(managed), element);
        Scripting::SetScriptingArrayObjectElementImpl(array, int32_t(i), element);
    }
    return array;
}

// out is emptied; a null array leaves it empty. Otherwise one native record
// per element, converted from the element's fields; a null element raises
// the null-reference exception "Element <index> is null" into the calling
// script (what out holds then stays with the caller).
template<class TManagedRecord, class TNative>
void ScriptingClassArrayToVector(ScriptingArrayPtr array, dynamic_array<TNative>& out, void (*convert)(const TManagedRecord& managed, TNative& record))
{
    const size_t length = Marshalling::ResetToArrayLength(array, out);
    for (size_t i = 0; i < length; ++i)
    {
        ScriptingObjectPtr element = Scripting::GetScriptingArrayObjectElementNoRefImpl(array, int32_t(i));
        if (element.IsNull())
        {
            Scripting::RaiseNullException("Element %d is null", int(i));
            return;
        }
        TManagedRecord managed {};
        Marshalling::CopyObjectToRecord(element, &managed, sizeof(managed));
        convert(managed, out[i]);
    }
}
