#include "Runtime/Core/Containers/String.h"

#include "External/UnitTest++/src/MemoryOutStream.h"

namespace core
{
    template class basic_string<char>;
    template class basic_string<wchar_t>;

    namespace
    {
        void WriteCharacters(UnitTest::MemoryOutStream& stream, const char* text, size_t count)
        {
            for (size_t i = 0; i < count; ++i)
                stream << text[i];
        }

        void WriteCharacters(UnitTest::MemoryOutStream& stream, const wchar_t* text, size_t count)
        {
            for (size_t i = 0; i < count; ++i)
            {
                const uint32_t c = static_cast<uint32_t>(text[i]);
                if (c < 0x80)
                {
                    stream << static_cast<char>(c);
                }
                else if (c < 0x800)
                {
                    stream << static_cast<char>(0xC0 | (c >> 6)) << static_cast<char>(0x80 | (c & 0x3F));
                }
                else if (c < 0x10000)
                {
                    stream << static_cast<char>(0xE0 | (c >> 12)) << static_cast<char>(0x80 | ((c >> 6) & 0x3F))
                           << static_cast<char>(0x80 | (c & 0x3F));
                }
                else if (c < 0x110000)
                {
                    stream << static_cast<char>(0xF0 | (c >> 18)) << static_cast<char>(0x80 | ((c >> 12) & 0x3F))
                           << static_cast<char>(0x80 | ((c >> 6) & 0x3F)) << static_cast<char>(0x80 | (c & 0x3F));
                }
                else
                {
                    stream << '?'; // not a code point
                }
            }
        }
    }

    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const basic_string<char>& text)
    {
        WriteCharacters(stream, text.data(), text.size());
        return stream;
    }

    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const basic_string<wchar_t>& text)
    {
        WriteCharacters(stream, text.data(), text.size());
        return stream;
    }

    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const basic_string_ref<char>& text)
    {
        WriteCharacters(stream, text.data(), text.size());
        return stream;
    }

    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const basic_string_ref<wchar_t>& text)
    {
        WriteCharacters(stream, text.data(), text.size());
        return stream;
    }
}
