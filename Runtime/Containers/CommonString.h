#pragma once
// The common string buffer: the fixed vocabulary of serialization type and
// field names, back to back, each followed by a zero byte. Stored type trees
// name an entry by its byte offset here (top bit set), so the texts, their
// order and therefore every offset are part of the file format. Never edit,
// reorder or insert; the buffer is 1153 bytes and ends with the empty entry.
//
// CommonStringTable finds the buffer's own pointer for a text; ConstantString
// points straight at such entries instead of copying them.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>

namespace Ozmar
{
    namespace CommonString
    {
        const size_t kBufferSize = 1153;
        // Offset of the empty entry, the last one.
        const size_t kEmptyStringOffset = 1152;

        extern const char gStringBuffer[kBufferSize];
        extern const char* const BufferBegin; // first byte
        extern const char* const BufferEnd; // one past the last byte

        // Entries that transfer routines pass as type names and that are
        // compared often; a pointer inside the buffer is known to be common
        // by its address alone.
        extern const char* const gLiteral_Array;
        extern const char* const gLiteral_bool;
        extern const char* const gLiteral_char;
        extern const char* const gLiteral_ColorRGBA;
        extern const char* const gLiteral_data;
        extern const char* const gLiteral_double;
        extern const char* const gLiteral_first;
        extern const char* const gLiteral_float;
        extern const char* const gLiteral_int;
        extern const char* const gLiteral_map;
        extern const char* const gLiteral_pair;
        extern const char* const gLiteral_PPtr_Material;
        extern const char* const gLiteral_PPtr_Object;
        extern const char* const gLiteral_PPtr_Sprite;
        extern const char* const gLiteral_Quaternionf;
        extern const char* const gLiteral_Rectf;
        extern const char* const gLiteral_RectInt;
        extern const char* const gLiteral_second;
        extern const char* const gLiteral_set;
        extern const char* const gLiteral_size;
        extern const char* const gLiteral_SInt16;
        extern const char* const gLiteral_SInt32;
        extern const char* const gLiteral_SInt64;
        extern const char* const gLiteral_SInt8;
        extern const char* const gLiteral_staticvector;
        extern const char* const gLiteral_string;
        extern const char* const gLiteral_UInt16;
        extern const char* const gLiteral_UInt32;
        extern const char* const gLiteral_UInt64;
        extern const char* const gLiteral_UInt8;
        extern const char* const gLiteral_unsigned_int;
        extern const char* const gLiteral_vector;
        extern const char* const gLiteral_Vector2f;
        extern const char* const gLiteral_Vector3f;
        extern const char* const gLiteral_Vector4f;

        inline bool IsInBuffer(const char* text)
        {
            // Compared as addresses: pointers into unrelated objects may not be
            // ordered with the built-in operators.
            const uintptr_t address = reinterpret_cast<uintptr_t>(text);
            return address >= reinterpret_cast<uintptr_t>(BufferBegin) && address < reinterpret_cast<uintptr_t>(BufferEnd);
        }
    }
}

// A fixed 21-bucket hash over the buffer's entries, built once at start-up
// (ordered initialisation, order -1) and read without locking afterwards.
class CommonStringTable
{
public:
    struct Entry
    {
        uint32_t hash;
        const char* text; // into the common string buffer
    };

    static const size_t kBucketCount = 21;

    // The buffer's own pointer for a text equal to one of its entries, else
    // null. Null gives null; a pointer already inside the buffer comes back
    // unchanged.
    const char* FindCommonString(const char* text) const;

    // The label, with the table's allocation root, that the table and its
    // buckets live under.
    const MemLabelId& GetMemoryLabel() const { return m_Label; }

    // FNV-1a, 32 bits: the hash the buckets are keyed by.
    static uint32_t Hash(const char* text);

    static void StaticInitialize(void* userData);
    static void StaticCleanup(void* userData);

    explicit CommonStringTable(const MemLabelId& label);

    CommonStringTable(const CommonStringTable&) = delete;
    CommonStringTable& operator=(const CommonStringTable&) = delete;

private:
    MemLabelId m_Label;
    dynamic_array<Entry> m_Buckets[kBucketCount];
};

// The one table; only between its start-up initialisation and run-time
// clean-up.
CommonStringTable& GetCommonStringTable();
