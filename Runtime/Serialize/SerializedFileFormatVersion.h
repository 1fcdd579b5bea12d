#pragma once
// The format version of a serialized file, a plain number from its header.
// It decides the layout of everything inside, type trees included.

#include <stdint.h>

typedef uint32_t SerializedFileFormatVersion;

// The version this engine writes.
const SerializedFileFormatVersion kCurrentSerializeVersion = 20;

inline SerializedFileFormatVersion GetCurrentSerializeVersion()
{
    return kCurrentSerializeVersion;
}
