#pragma once
// Array readers collect every element natively first and then touch the
// managed collection once: the array already there is reused when its count
// matches what was read, else a new one takes its place.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"

#include <stdint.h>

// False when the runtime could not allocate; info is then unchanged.
inline bool PrepareManagedArrayForReading(ArrayInfo& info, ScriptingClassPtr elementClass, int32_t count)
{
    if (info.count == count && !info.array.IsNull())
        return true;
    ScriptingArrayPtr array = scripting_array_new(elementClass, scripting_class_array_element_size(elementClass), uint32_t(count));
    if (array.IsNull())
        return false;
    info.array = array;
    info.count = count;
    return true;
}
