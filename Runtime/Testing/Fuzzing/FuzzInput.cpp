#include "Runtime/Testing/Fuzzing/FuzzInput.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/Word.h"

uint8_t FuzzInput::TakeByte()
{
    return m_Position < m_Size ? m_Data[m_Position++] : 0;
}

uint32_t FuzzInput::TakeUInt32()
{
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= uint32_t(TakeByte()) << shift;
    return value;
}

std::string FuzzInput::TakeText()
{
    const size_t start = m_Position;
    while (m_Position < m_Size && m_Data[m_Position] != 0)
        ++m_Position;
    std::string text(reinterpret_cast<const char*>(m_Data + start), m_Position - start);
    if (m_Position < m_Size)
        ++m_Position;
    return text;
}

bool FuzzIsHexText(const char* text, size_t size, size_t digitCount, core::string& lowerCase)
{
    if (size != digitCount)
        return false;
    for (size_t i = 0; i < size; ++i)
    {
        if (HexDigitValue(text[i]) < 0)
            return false;
    }
    lowerCase = ToLower(core::string(text, size));
    return true;
}
