#pragma once
// GrowableBuffer: a byte buffer that values are appended to at their
// alignment, as command streams are recorded. Growth reallocates (64-byte
// aligned), so pointers into the storage do not survive it. Callers read and
// write the storage, capacity and size directly.

#include "Runtime/Allocator/MemLabelId.h"

#include <stddef.h>
#include <string.h>

class GrowableBuffer
{
public:
    enum GrowMode
    {
        kGrowLinear = 0,
        kGrowDoubling = 1
    };

    GrowableBuffer(const MemLabelId& label, size_t initialCapacity, size_t growStep, GrowMode mode);
    GrowableBuffer(const GrowableBuffer& other);
    ~GrowableBuffer();

    GrowableBuffer& operator=(const GrowableBuffer&) = delete;

    // Makes room for a write at offset that ends at end: the capacity grows
    // by the larger of the grow step and end - offset, then doubles in
    // doubling mode.
    void EnlargeBuffer(size_t offset, size_t end);

    // Appends value at its alignment.
    template<typename T>
    void Write(const T& value)
    {
        const size_t position = (m_Size + alignof(T) - 1) & ~(alignof(T) - 1);
        const size_t end = position + sizeof(T);
        if (m_Capacity < end)
            EnlargeBuffer(position, end);
        memcpy(m_Data + position, &value, sizeof(T));
        m_Size = end;
    }

    MemLabelId m_Label;
    char* m_Data;
    size_t m_Capacity;
    size_t m_Size;
    size_t m_GrowStep;
    GrowMode m_GrowMode;
};
