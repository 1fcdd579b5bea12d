#pragma once
// Questions asked of type trees: whether stored data can be read by the
// streamed reader, child counts and dotted-path lookups.

#include "Runtime/Core/Containers/StringRef.h"

#include <stddef.h>

class TypeTreeIterator;

namespace TypeTreeQueries
{
    // Equal byte sizes, versions, names, type names and align flags
    // throughout, children pairwise in order; type flags, index, other meta
    // flags and the tail do not matter.
    bool IsStreamedBinaryCompatible(const TypeTreeIterator& lhs, const TypeTreeIterator& rhs);

    int GetTypeChildrenCount(const TypeTreeIterator& iterator);

    // Length of the first segment of a dotted path.
    size_t FindTypeTreeSeperator(const char* path);
}

// The node named by a dotted path of child names below the iterator, or a
// null iterator as soon as a segment is missing.
TypeTreeIterator FindAttributeInTypeTreeNoArrays(const TypeTreeIterator& iterator, const char* path);
