#pragma once
// Type trees as serialized files store them: the blob form (format versions
// 10 and 12 on; 24-byte node records up to 17, 32-byte from 18) and the older
// recursive form (up to 9, and 11). Stored trees are untrusted: a read checks
// every count against the end before it allocates or copies, and checks the
// nodes before anyone walks them. A bad tree makes the read return false with
// no message (the file's reader reports the broken file), except for the
// recursive form's depth and child-count limits, reported once.

#include "Runtime/Serialize/SerializedFileFormatVersion.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

class TypeTree;
class TypeTreeShareableData;
class TypeTreeIterator;

namespace TypeTreeIO
{
    // Limits of the recursive form; the root is depth 1.
    const int kMaxDepth = 50;
    const uint32_t kMaxChildCount = 5000;

    // Advances the cursor past what was read, never past the end.
    bool ReadTypeTree(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, SerializedFileFormatVersion version, bool swap);
    // Appends the current blob form (32-byte records).
    void WriteTypeTree(const TypeTree& tree, dynamic_array<uint8_t>& out, bool swap);

    bool UsesBlobForm(SerializedFileFormatVersion version);

    // The stored integer type names of early files, as today's names.
    void DeprecatedConvertOzmar43BetaIntegerTypeNames(TypeTree& tree, const TypeTreeIterator& iterator);

    // Every string offset inside its buffer, the own buffer 0-terminated,
    // levels forming one tree, every array node with "size" and an element.
    bool IsWellFormed(const TypeTreeShareableData& data);
}
