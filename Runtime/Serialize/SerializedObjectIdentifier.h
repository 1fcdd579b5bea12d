#pragma once
// The name of an object that lives in a serialized file, as the persistent
// manager knows it: the global index of the file's path and the object's
// identifier inside that file.

#include <stdint.h>

struct SerializedObjectIdentifier
{
    int32_t serializedFileIndex; // -1: no file
    int64_t localIdentifierInFile;

    SerializedObjectIdentifier() : serializedFileIndex(-1), localIdentifierInFile(0) {}
    SerializedObjectIdentifier(int32_t fileIndex, int64_t localIdentifier)
        : serializedFileIndex(fileIndex)
        , localIdentifierInFile(localIdentifier)
    {
    }

    // By file, then by identifier inside the file.
    bool operator<(const SerializedObjectIdentifier& other) const
    {
        if (serializedFileIndex != other.serializedFileIndex)
            return serializedFileIndex < other.serializedFileIndex;
        return localIdentifierInFile < other.localIdentifierInFile;
    }
    bool operator==(const SerializedObjectIdentifier& other) const
    {
        return serializedFileIndex == other.serializedFileIndex && localIdentifierInFile == other.localIdentifierInFile;
    }
    bool operator!=(const SerializedObjectIdentifier& other) const { return !(*this == other); }
};
