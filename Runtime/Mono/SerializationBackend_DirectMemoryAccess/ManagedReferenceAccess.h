#pragma once
// How executors reach the managed references their commands transfer: a
// reference slot inside a field or element, read plainly and written through
// the runtime's write barrier; a collection's elements, never past its
// array's end whatever the count says; and the array a reader fills, which
// it touches once after collecting every element natively: the array
// already there is reused when its count matches what was read, else a new
// one takes its place.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>

template<class T>
inline T* LoadManagedReference(const char* slot)
{
    T* reference;
    memcpy(&reference, slot, sizeof(reference));
    return reference;
}

inline void StoreManagedReference(char* slot, void* reference)
{
    Scripting::StoreReferenceWithWriteBarrier(reinterpret_cast<void**>(slot), reference);
}

inline int32_t CollectionElementCount(const ArrayInfo& info)
{
    if (info.array.IsNull() || info.count <= 0)
        return 0;
    return int32_t(std::min<intptr_t>(info.count, scripting_array_length(info.array)));
}

// False when the runtime could not allocate; info is then unchanged. An
// array shorter than its count says is replaced, never written past its end.
inline bool PrepareManagedArrayForReading(ArrayInfo& info, ScriptingClassPtr elementClass, int32_t count)
{
    if (info.count == count && !info.array.IsNull() && scripting_array_length(info.array) >= count)
        return true;
    ScriptingArrayPtr array = scripting_array_new(elementClass, scripting_class_array_element_size(elementClass), uint32_t(count));
    if (array.IsNull())
        return false;
    info.array = array;
    info.count = count;
    return true;
}
