#include "Runtime/Serialize/TypeTreeQueries.h"

#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/TypeTree.h"

#include <string.h>

namespace TypeTreeQueries
{
    bool IsStreamedBinaryCompatible(const TypeTreeIterator& lhs, const TypeTreeIterator& rhs)
    {
        const TypeTreeNode& a = *lhs.GetNode();
        const TypeTreeNode& b = *rhs.GetNode();
        if (a.m_ByteSize != b.m_ByteSize || a.m_Version != b.m_Version)
            return false;
        if (TypeTreeString(lhs.Name()) != TypeTreeString(rhs.Name()) || TypeTreeString(lhs.Type()) != TypeTreeString(rhs.Type()))
            return false;
        if ((a.m_MetaFlag & kAlignBytesFlag) != (b.m_MetaFlag & kAlignBytesFlag))
            return false;

        TypeTreeIterator left = lhs.Children();
        TypeTreeIterator right = rhs.Children();
        for (; !left.IsNull() && !right.IsNull(); left = left.Next(), right = right.Next())
        {
            if (!IsStreamedBinaryCompatible(left, right))
                return false;
        }
        return left.IsNull() && right.IsNull();
    }

    int GetTypeChildrenCount(const TypeTreeIterator& iterator)
    {
        int count = 0;
        for (TypeTreeIterator child = iterator.Children(); !child.IsNull(); child = child.Next())
            ++count;
        return count;
    }

    size_t FindTypeTreeSeperator(const char* path)
    {
        const char* dot = strchr(path, '.');
        return dot != nullptr ? static_cast<size_t>(dot - path) : strlen(path);
    }
}

TypeTreeIterator FindAttributeInTypeTreeNoArrays(const TypeTreeIterator& iterator, const char* path)
{
    const size_t length = TypeTreeQueries::FindTypeTreeSeperator(path);
    const TypeTreeIterator child = iterator.FindChild(core::basic_string_ref<char>(path, length));
    if (child.IsNull() || path[length] == '\0')
        return child;
    return FindAttributeInTypeTreeNoArrays(child, path + length + 1);
}
