#pragma once
// Reverses the byte order of a value in place: data stored by a machine of
// the other byte order.

#include <stdint.h>

inline void SwapEndianBytes(uint8_t&) {}
inline void SwapEndianBytes(int8_t&) {}
inline void SwapEndianBytes(uint16_t& value) { value = __builtin_bswap16(value); }
inline void SwapEndianBytes(int16_t& value) { value = static_cast<int16_t>(__builtin_bswap16(static_cast<uint16_t>(value))); }
inline void SwapEndianBytes(uint32_t& value) { value = __builtin_bswap32(value); }
inline void SwapEndianBytes(int32_t& value) { value = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(value))); }
inline void SwapEndianBytes(uint64_t& value) { value = __builtin_bswap64(value); }
inline void SwapEndianBytes(int64_t& value) { value = static_cast<int64_t>(__builtin_bswap64(static_cast<uint64_t>(value))); }
