// Test support: zlib's CRC-32, the reference the CRC-32 suites compare with.

#include <stddef.h>
#include <stdint.h>
#include <zlib.h>

uint32_t ZlibCrc32ForTests(const void* data, size_t length)
{
    return uint32_t(crc32(0, static_cast<const Bytef*>(data), uInt(length)));
}
