#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectLayout.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"

#include <stddef.h>

namespace
{
    ManagedObjectLayout s_Layout;
    bool s_Measured = false;

    int32_t FieldOffsetByName(ScriptingClassPtr klass, const char* name)
    {
        ScriptingFieldPtr field = klass != nullptr ? scripting_class_get_field_from_name(klass, name) : nullptr;
        return field != nullptr ? int32_t(scripting_field_get_offset(field)) : -1;
    }

    // A class without fields is its header alone.
    int32_t MeasureObjectHeaderSize()
    {
        ScriptingImagePtr corlib = scripting_get_corlib();
        ScriptingClassPtr systemObject = corlib != nullptr ? scripting_class_from_name(corlib, "System", "Object") : nullptr;
        return systemObject != nullptr ? scripting_class_instance_size(systemObject) : -1;
    }

    // The runtime's own address of element 0 of a one-element int array.
    int32_t MeasureArrayDataOffset()
    {
        ScriptingImagePtr corlib = scripting_get_corlib();
        ScriptingClassPtr int32Class = corlib != nullptr ? scripting_class_from_name(corlib, "System", "Int32") : nullptr;
        MonoDomain* domain = mono_domain_get();
        if (int32Class == nullptr || domain == nullptr)
            return -1;
        MonoArray* array = mono_array_new(domain, int32Class, 1);
        if (array == nullptr)
            return -1;
        const char* element = mono_array_addr_with_size(array, int(sizeof(int32_t)), 0);
        return int32_t(element - reinterpret_cast<const char*>(array));
    }
}

bool MeasureManagedObjectLayout(ManagedObjectLayout& layout)
{
    layout = ManagedObjectLayout();
    if (mono_get_corlib == nullptr || scripting_get_corlib() == nullptr)
        return false;
    layout.objectHeaderSize = MeasureObjectHeaderSize();
    layout.arrayDataOffset = MeasureArrayDataOffset();

    ScriptingClassPtr list = scripting_class_from_name(scripting_get_corlib(), "System.Collections.Generic", "List`1");
    layout.listItemsOffset = FieldOffsetByName(list, "_items");
    layout.listSizeOffset = FieldOffsetByName(list, "_size");

    if (layout.objectHeaderSize != kManagedObjectHeaderSize)
    {
        DebugStringToFile(Format("The managed runtime's objects have a header of %d bytes; direct field access needs %d.",
                              int(layout.objectHeaderSize), int(kManagedObjectHeaderSize)),
            __FILE__, __LINE__, -1, kError);
    }
    if (layout.arrayDataOffset != kManagedArrayDataOffset)
    {
        DebugStringToFile(Format("The managed runtime's arrays keep element 0 at byte %d; direct element access needs %d.",
                              int(layout.arrayDataOffset), int(kManagedArrayDataOffset)),
            __FILE__, __LINE__, -1, kError);
    }
    if (!layout.HasListLayout())
    {
        DebugStringToFile(Format("The core library's List`1 lacks the field%s%s%s; list fields are not serialized.",
                              layout.listItemsOffset < 0 ? " '_items'" : "",
                              layout.listItemsOffset < 0 && layout.listSizeOffset < 0 ? " and" : "",
                              layout.listSizeOffset < 0 ? " '_size'" : ""),
            __FILE__, __LINE__, -1, kError);
    }
    return layout.MatchesEngineConventions() && layout.HasListLayout();
}

const ManagedObjectLayout& GetManagedObjectLayout()
{
    if (!s_Measured)
        RefreshManagedObjectLayout();
    return s_Layout;
}

void RefreshManagedObjectLayout()
{
    MeasureManagedObjectLayout(s_Layout);
    s_Measured = true;
}

void ForgetManagedObjectLayout()
{
    s_Layout = ManagedObjectLayout();
    s_Measured = false;
}
