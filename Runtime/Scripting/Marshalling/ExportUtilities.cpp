#include "Runtime/Scripting/Marshalling/ExportUtilities.h"

#include "Runtime/Scripting/Marshalling/ArrayOutMarshaller.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"

#include <atomic>

namespace
{
    std::atomic<uint64_t> gArrayOutCopyBacks { 0 };

    const int kTypeInt32 = 0x08; // the runtime's type codes
    const int kTypeSzArray = 0x1d;

    const size_t kObjectHeaderSize = 16;

    size_t FieldBytes(ScriptingObjectPtr object)
    {
        const int32_t size = scripting_class_instance_size(scripting_object_get_class(object));
        return size > int32_t(kObjectHeaderSize) ? size_t(size) - kObjectHeaderSize : 0;
    }

    char* At(ScriptingObjectPtr object, size_t offset)
    {
        return reinterpret_cast<char*>(object.GetBackendPointer()) + offset;
    }
}

namespace Marshalling
{
    uint64_t GetArrayOutCopyBackCount()
    {
        return gArrayOutCopyBacks.load(std::memory_order_relaxed);
    }

    void CountArrayOutCopyBack()
    {
        gArrayOutCopyBacks.fetch_add(1, std::memory_order_relaxed);
    }

    bool GetListFields(ScriptingObjectPtr list, ListFields& out)
    {
        if (list.IsNull())
            return false;
        dynamic_array<ScriptingFieldPtr> fields(kMemTempAlloc);
        scripting_class_get_fields(scripting_object_get_class(list), fields);
        ScriptingFieldPtr leading[3] = {};
        size_t found = 0;
        for (size_t i = 0; i < fields.size() && found < 3; ++i)
        {
            if ((scripting_field_get_flags(fields[i]) & 0x10) == 0)
                leading[found++] = fields[i];
        }
        if (found < 3 || scripting_type_get_type(scripting_field_get_type(leading[0])) != kTypeSzArray
            || scripting_type_get_type(scripting_field_get_type(leading[1])) != kTypeInt32
            || scripting_type_get_type(scripting_field_get_type(leading[2])) != kTypeInt32)
            return false;
        out.itemsOffset = scripting_field_get_offset(leading[0]);
        out.sizeOffset = scripting_field_get_offset(leading[1]);
        out.versionOffset = scripting_field_get_offset(leading[2]);
        out.elementClass = scripting_type_get_class_or_element_class(scripting_field_get_type(leading[0]));
        return true;
    }

    ScriptingArrayPtr GetListItems(ScriptingObjectPtr list, const ListFields& fields)
    {
        MonoArray* items;
        memcpy(&items, At(list, fields.itemsOffset), sizeof(items));
        return items;
    }

    void SetListItems(ScriptingObjectPtr list, const ListFields& fields, ScriptingArrayPtr items)
    {
        Scripting::StoreReferenceWithWriteBarrier(reinterpret_cast<void**>(At(list, fields.itemsOffset)), items.GetBackendPointer());
    }

    int32_t GetListVersion(ScriptingObjectPtr list, const ListFields& fields)
    {
        int32_t version;
        memcpy(&version, At(list, fields.versionOffset), sizeof(version));
        return version;
    }

    void SetListSizeAndBumpVersion(ScriptingObjectPtr list, const ListFields& fields, int32_t count)
    {
        // Wraps like the managed list's own unchecked increment.
        const int32_t version = int32_t(uint32_t(GetListVersion(list, fields)) + 1u);
        memcpy(At(list, fields.versionOffset), &version, sizeof(version));
        memcpy(At(list, fields.sizeOffset), &count, sizeof(count));
    }

    void CopyObjectToRecord(ScriptingObjectPtr object, void* record, size_t recordSize)
    {
        const size_t bytes = FieldBytes(object) < recordSize ? FieldBytes(object) : recordSize;
        memcpy(record, At(object, kObjectHeaderSize), bytes);
        memset(static_cast<char*>(record) + bytes, 0, recordSize - bytes);
    }

    void CopyRecordToObject(const void* record, size_t recordSize, ScriptingObjectPtr object)
    {
        const size_t bytes = FieldBytes(object) < recordSize ? FieldBytes(object) : recordSize;
        memcpy(At(object, kObjectHeaderSize), record, bytes);
    }
}
