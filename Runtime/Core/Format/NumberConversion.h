#pragma once
// Numbers to text and back for the whole engine. The parsers work on bytes
// and ignore the locale: digits are '0' to '9', hexadecimal letters either
// case, whitespace 0x09 to 0x0D and 0x20. They report no errors: parsing
// stops at the first unexpected byte and returns what it has. The printers
// go through the C library's printf family in the "C" locale.

#include "Runtime/Core/Containers/String.h"

#include <stddef.h>
#include <stdint.h>

// Decimal: leading whitespace, one '+' or '-', then digits, wrapping at the
// result's width. The unsigned parsers give 0 after a '-'.
int StringToInt(core::string_ref text);
uint32_t StringToUInt32(core::string_ref text);
int64_t StringToSInt64(core::string_ref text);
uint64_t StringToUInt64(core::string_ref text);

// Hexadecimal: leading whitespace and an optional "0x" of either case; no
// sign. Too many digits keep the lowest ones.
template<typename TUnsigned>
TUnsigned StringToUnsignedTypeHex(core::string_ref text);
uint32_t StringToUInt32Hex(core::string_ref text);
uint64_t StringToUInt64Hex(core::string_ref text);

// Sign, digits, '.' and fraction digits; no exponent. consumedOut, when not
// null, receives the number of bytes read.
float SimpleStringToFloat(const char* text, int* consumedOut = nullptr);

// Digits only, without a leading '0' unless the text is "0".
bool IsStringUnsignedInteger(const char* text);
bool IsStringUnsignedInteger(const core::string& text);
// An optional '+' or '-', then an unsigned integer.
bool IsStringInteger(const char* text);
bool IsStringInteger(const core::string& text);
// Digits, a sign only in front, at most one ',' or '.', at least one digit.
bool IsStringNumber(const char* text);
bool IsStringNumber(const core::string& text);

// Labelled kMemString.
core::string IntToString(int value);
core::string UnsignedIntToString(unsigned int value);
core::string Int64ToString(int64_t value);
core::string UnsignedInt64ToString(uint64_t value);
// "%f", at most 255 characters.
core::string DoubleToString(double value);
// "NaN", "-Infinity", "Infinity", or the value printed with the printf-style
// format, at most 254 characters.
core::string FloatToString(float value, const char* format);

// "511 B", "1.5 KB", "2.0 MB", "1.25 GB"; "Unknown" for a negative count.
// Carries kMemTempAlloc except "Unknown".
core::string FormatBytes(int64_t byteCount);

// Reads 2 x byteCount digits of either case, high digit first. Other
// characters give unspecified nibbles.
void HexStringToBytes(const char* hex, size_t byteCount, void* out);
// Writes 2 x byteCount lower-case digits and no terminator.
void BytesToHexString(const void* data, size_t byteCount, char* out);
core::string BytesToHexString(const void* data, size_t byteCount);

// out[j] = data[j] ^ (key[j % keyLength] + j) mod 256. Applying it twice
// restores the data; out may be data itself. The key is at least one byte.
void XORCrypt(const uint8_t* key, size_t keyLength, const uint8_t* data, size_t dataLength, uint8_t* out);
// out keeps its label.
void XOREncryptToHexString(const core::string& key, const core::string& plain, core::string& out);
void XORDecryptFromHexString(const core::string& key, const core::string& hex, core::string& out);
