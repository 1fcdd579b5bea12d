#pragma once
// Reads a fuzz input as a sequence of fields: fixed-size numbers for the
// size and mode fields a target drives, texts cut at zero bytes for targets
// that take several strings, and the rest of the bytes. Reading past the end
// gives zeros and empty texts, so every input maps to some call.

#include "Runtime/Core/Containers/StringFwd.h"

#include <stddef.h>
#include <stdint.h>

#include <string>

class FuzzInput
{
public:
    FuzzInput(const uint8_t* data, size_t size) : m_Data(data), m_Size(size), m_Position(0) {}

    uint8_t TakeByte();
    // Little-endian.
    uint32_t TakeUInt32();
    // The bytes up to the next zero byte (which is skipped), or up to the end.
    std::string TakeText();

    const uint8_t* Rest() const { return m_Data + m_Position; }
    size_t RestSize() const { return m_Size - m_Position; }
    bool AtEnd() const { return m_Position == m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position;
};

// For the hex-text parsers' targets: whether the text is exactly digitCount
// hex digits of either case; lowerCase then receives it in lower case, the
// form the writers give back.
bool FuzzIsHexText(const char* text, size_t size, size_t digitCount, core::string& lowerCase);
