#include "Runtime/Utilities/CRC32.h"

#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    struct CRCTable
    {
        uint32_t entries[256];
    };

    constexpr CRCTable MakeReflectedTable()
    {
        CRCTable table{};
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t crc = i;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            table.entries[i] = crc;
        }
        return table;
    }

    constexpr CRCTable kStaticTable = MakeReflectedTable();

    // The crc32 object's table, built at start-up by InitializeCRC32. It
    // starts out as the equal static table, so that checksums taken by static
    // constructors before the start-up (property names, binding keys) are
    // already right.
    CRCTable s_ObjectTableStorage = kStaticTable;
    uint32_t* const s_ObjectTable = s_ObjectTableStorage.entries;

    uint32_t Reflect(uint32_t value, int bits)
    {
        uint32_t result = 0;
        for (int i = 0; i < bits; ++i)
        {
            result = (result << 1) | (value & 1u);
            value >>= 1;
        }
        return result;
    }

    void InitializeCRC32(void*)
    {
        crc32::InitializeTable();
    }

    RegisterRuntimeInitializeAndCleanup s_InitializeCRC32(InitializeCRC32, nullptr, -1);
}

uint32_t CRCBegin()
{
    return 0xFFFFFFFFu;
}

uint32_t CRCFeed(uint32_t crc, const unsigned char* bytes, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ kStaticTable.entries[(crc ^ bytes[i]) & 0xFFu];
    return crc;
}

uint32_t CRCDone(uint32_t crc)
{
    return ~crc;
}

void crc32::InitializeTable()
{
    // The most-significant-bit-first remainder of the normal polynomial,
    // mirrored, lands at the mirrored index: the reflected table.
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t remainder = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            remainder = (remainder & 0x80000000u) != 0 ? (remainder << 1) ^ 0x04C11DB7u : remainder << 1;
        s_ObjectTable[Reflect(i, 8)] = Reflect(remainder, 32);
    }
}

void crc32::process_block(const void* begin, const void* end)
{
    const unsigned char* byte = static_cast<const unsigned char*>(begin);
    const unsigned char* const last = static_cast<const unsigned char*>(end);
    for (; byte < last; ++byte)
        m_Crc = (m_Crc >> 8) ^ s_ObjectTable[(m_Crc ^ *byte) & 0xFFu];
}

void crc32::process_block_skip2(const void* begin, const void* end)
{
    const unsigned char* const bytes = static_cast<const unsigned char*>(begin);
    const unsigned char* const last = static_cast<const unsigned char*>(end);
    if (!(bytes < last))
        return;
    const size_t length = size_t(last - bytes);
    for (size_t i = 0; i < length; i += 2)
        m_Crc = (m_Crc >> 8) ^ s_ObjectTable[(m_Crc ^ bytes[i]) & 0xFFu];
}
