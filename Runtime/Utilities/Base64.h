#pragma once
// Base64 of RFC 4648 (standard alphabet, "=" padding), optionally broken into
// lines. Every function returns a size in bytes; 0 means nothing or failure
// (empty input, an invalid character, a too small output). Nothing is logged.

#include "Runtime/Core/Containers/StringFwd.h"

#include <stddef.h>

// A null source or output, or an outputCapacity of 0, asks for the encoded
// size. With a lineLength, a line feed follows every lineLength characters
// except at the very end. No terminator is written.
size_t Base64Encode(const unsigned char* source, size_t sourceLength, char* output, size_t outputCapacity, size_t lineLength);
size_t Base64Encode(const core::string& text, char* output, size_t outputCapacity);
core::string Base64Encode(const unsigned char* source, size_t sourceLength);
core::string Base64Encode(const core::string& text);

// A null text asks for the estimate textLength * 3 / 4 + 3; a null output or
// an outputCapacity of 0 for the exact decoded size. White space and NUL are
// skipped; "=" ends a group, and decoding goes on after it.
size_t Base64Decode(const char* text, size_t textLength, unsigned char* output, size_t outputCapacity);
size_t Base64Decode(const core::string& text, unsigned char* output, size_t outputCapacity);
core::string Base64Decode(const char* text, size_t textLength);
core::string Base64Decode(const core::string& text);

// The value 0 to 63 of one character of the standard alphabet; -1 for any
// other character, "=" and white space included.
int Base64CharacterValue(char c);
