#include "Runtime/Utilities/UTF16String.h"

#include "Runtime/Allocator/MemoryMacros.h"

#include <string.h>

extern "C" void* AllocateUTF16Memory(size_t byteCount, const MemLabelId& label)
{
    return malloc_internal(byteCount, 16, label, kAllocateOptionNone, __FILE__, __LINE__);
}

UTF16String::UTF16String(const MemLabelId& inLabel)
    : m_Text(nullptr)
    , m_Length(0)
    , m_Owns(false)
    , m_Label(inLabel)
{
}

UTF16String::UTF16String(const char* utf8, const MemLabelId& inLabel)
    : m_Text(nullptr)
    , m_Length(0)
    , m_Owns(false)
    , m_Label(inLabel)
{
    assign(utf8, (int)strlen(utf8));
}

UTF16String::UTF16String(const UTF16String& other, const MemLabelId& inLabel)
    : m_Text(nullptr)
    , m_Length(0)
    , m_Owns(false)
    , m_Label(inLabel)
{
    CopyString(other);
}

UTF16String::~UTF16String()
{
    FreeOwned();
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    CopyString(other);
    return *this;
}

void UTF16String::CopyString(const UTF16String& other)
{
    if (&other == this)
        return;
    FreeOwned();
    if (other.m_Length == 0 || other.m_Text == nullptr)
        return;
    m_Text = static_cast<UTF16*>(AllocateUTF16Memory(sizeof(UTF16) * (size_t)other.m_Length, m_Label));
    memcpy(m_Text, other.m_Text, sizeof(UTF16) * (size_t)other.m_Length);
    m_Length = other.m_Length;
    m_Owns = true;
}

void UTF16String::assign(const char* utf8, int byteLength)
{
    FreeOwned();
    if (byteLength <= 0)
        return;
    m_Text = static_cast<UTF16*>(AllocateUTF16Memory(sizeof(UTF16) * (size_t)byteLength, m_Label));
    int unitCount = 0;
    ConvertUTF8toUTF16(utf8, byteLength, m_Text, unitCount);
    m_Length = unitCount;
    m_Owns = true;
}

void UTF16String::TakeOverPreAllocatedUTF16Bytes(UTF16* units, int unitCount)
{
    FreeOwned();
    m_Text = units;
    m_Length = unitCount;
    m_Owns = true;
}

void UTF16String::BorrowString(ScriptingStringPtr managedString)
{
    FreeOwned();
    if (managedString == nullptr)
        return;
    const int32_t unitCount = scripting_string_length(managedString);
    if (unitCount == 0)
        return;
    m_Text = const_cast<UTF16*>(scripting_string_chars(managedString));
    m_Length = unitCount;
    m_Owns = false;
}

ScriptingStringPtr UTF16String::GetScriptingString() const
{
    if (m_Length == 0 || m_Text == nullptr)
        return nullptr;
    // Three bytes per unit at most, four per surrogate pair, and the terminator.
    const size_t bufferSize = 4 * (size_t)m_Length;
    char* const buffer = static_cast<char*>(calloc_internal(bufferSize, 1, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__));
    int byteCount = 0;
    ConvertUTF16toUTF8(m_Text, m_Length, buffer, byteCount);
    buffer[byteCount] = 0;
    ScriptingStringPtr const result = scripting_string_new(buffer);
    free_alloc_internal(buffer, kMemDefault);
    return result;
}

void UTF16String::FreeOwned()
{
    if (m_Owns)
        free_alloc_internal(m_Text, m_Label);
    SetEmpty();
}

void UTF16String::SetEmpty()
{
    m_Text = nullptr;
    m_Length = 0;
    m_Owns = false;
}

void UTF8ToUTF16String(const char* utf8, UTF16String& out)
{
    UTF16String converted(utf8, kMemUTF16String);
    if (converted.m_Length == 0)
    {
        out.FreeOwned();
        return;
    }
    out.TakeOverPreAllocatedUTF16Bytes(converted.m_Text, converted.m_Length);
    // The buffer is out's now.
    converted.m_Text = nullptr;
    converted.m_Length = 0;
    converted.m_Owns = false;
}
