#pragma once
// Where the managed runtime keeps what native code reads and writes in
// managed memory directly: the object header in front of the first field,
// the array header in front of element 0, and the backing array and count of
// the core library's generic list. Field offsets the runtime reports count
// the object header; the engine adds them to an object's address as they
// are. The list's fields are looked up by name, never assumed, once per
// domain load (the runtime manager measures when it rebuilds the class
// tables and forgets when it clears them); a list without them logs one
// error and list fields are not serialized. Main thread for the measurement; readers on any thread
// afterwards.

#include <stdint.h>

// The two facts every direct field and element access is built on; a
// runtime that disagrees is reported when the layout is measured.
const int32_t kManagedObjectHeaderSize = 16;
const int32_t kManagedArrayDataOffset = 32;

struct ManagedObjectLayout
{
    int32_t objectHeaderSize = -1; // where the first field of a class lies
    int32_t arrayDataOffset = -1;  // element 0 from the array object's start
    int32_t listItemsOffset = -1;  // List`1._items; -1 when the list lacks it
    int32_t listSizeOffset = -1;   // List`1._size (32-bit); -1 when the list lacks it

    bool HasListLayout() const { return listItemsOffset >= 0 && listSizeOffset >= 0; }
    bool MatchesEngineConventions() const
    {
        return objectHeaderSize == kManagedObjectHeaderSize && arrayDataOffset == kManagedArrayDataOffset;
    }
};

// Measures the current domain's runtime into the record; logs one error per
// convention it breaks and one when the list lacks a field. True when the
// conventions hold and the list fields were found. Without a loaded runtime
// every entry stays -1 and nothing is logged. The calling thread must be
// attached to the runtime.
bool MeasureManagedObjectLayout(ManagedObjectLayout& layout);

// The current domain's layout, measured on first use after a domain load.
const ManagedObjectLayout& GetManagedObjectLayout();
// Measures again (the domain's classes were just loaded) and forgets.
void RefreshManagedObjectLayout();
void ForgetManagedObjectLayout();
