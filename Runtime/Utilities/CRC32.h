#pragma once
// CRC-32 of ISO-HDLC / IEEE 802.3 (reflected polynomial 0xEDB88320, initial
// value 0xFFFFFFFF, final complement), the checksum zlib computes. Two forms
// with identical results: a function triple over a static table, and the
// small crc32 object, whose table is built during the ordered start-up.

#include <stddef.h>
#include <stdint.h>

uint32_t CRCBegin();
uint32_t CRCFeed(uint32_t crc, const unsigned char* bytes, size_t length);
// The final checksum: the complement of the running value.
uint32_t CRCDone(uint32_t crc);

class crc32
{
public:
    crc32() : m_Crc(0xFFFFFFFFu) {}

    // Every byte of [begin, end); nothing when begin is not below end.
    void process_block(const void* begin, const void* end);
    // The bytes at begin, begin + 2, ... below end: the checksum of the low
    // bytes of a little-endian UTF-16 text.
    void process_block_skip2(const void* begin, const void* end);

    uint32_t checksum() const { return ~m_Crc; }

    // Fills the object's table; runs once, at start-up.
    static void InitializeTable();

private:
    uint32_t m_Crc;
};
