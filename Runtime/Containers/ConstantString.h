#pragma once
// ConstantString: an immutable text shared by every copy, one pointer wide,
// for names that are set once and read often. Texts of the common string
// buffer are not copied at all; any other text is copied once into a
// reference-counted block that copies share.

#include "Runtime/Allocator/MemoryLabels.h"

class ConstantString
{
public:
    // The empty string, pointing at the buffer's empty entry; allocates nothing.
    ConstantString() : m_Text(nullptr) { create_empty(); }
    ConstantString(const ConstantString& other) : m_Text(nullptr) { assign(other); }
    ~ConstantString() { cleanup(); }

    // The common entry when the text is one, else a new shared block under
    // the label's identifier, charged to the common string table's root.
    void assign(const char* text, const MemLabelId& label);
    // Shares the other's text; copying costs one atomic increment.
    void assign(const ConstantString& other);

    ConstantString& operator=(const char* text)
    {
        assign(text, kMemString);
        return *this;
    }
    ConstantString& operator=(const ConstantString& other)
    {
        assign(other);
        return *this;
    }

    void create_empty();
    // Releases the text and leaves the string unset (null).
    void cleanup();

    // Valid as long as any constant string shares it.
    const char* c_str() const { return m_Text; }

private:
    // Null (unset), into the common string buffer, or 8 bytes into a shared
    // block laid out as: int32 count, int32 label identifier, text, zero.
    const char* m_Text;
};
