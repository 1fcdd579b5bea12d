#pragma once
// Used only by SerializedFile: parsing of the metadata block (type table,
// object table, script types, externals, reference types) for every format
// version the reader accepts, one instantiation per byte order. Every count
// is checked against the bytes left before anything is reserved, every index
// against its table.

#include "Runtime/Serialize/SerializedFile.h"

class SerializedFileMetadata
{
public:
    explicit SerializedFileMetadata(SerializedFile& file) : m_File(file) {}

    // Fills the file's tables from [begin, end); false for a broken block
    // (the specific messages are logged here).
    template<bool kSwap>
    bool Read(SerializedFileFormatVersion version, uint32_t dataOffset, const uint8_t* begin, const uint8_t* end, uint32_t fileSize);

    // Null for -1, else the registered type, else a deserialization stub.
    static const Ozmar::Type* FindTypeOrGetStub(int persistentTypeID);

private:
    SerializedFile& m_File;
};
