#include "Runtime/Utilities/PropertyNameFromString.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/CRC32.h"

int PropertyNameFromString(ScriptingStringPtr name)
{
    if (name == nullptr)
        return 0;
    const int32_t length = scripting_string_length(name);
    const UTF16* const units = scripting_string_chars(name);
    crc32 checksum;
    if (IsUtf16InAsciiRange(units, length))
    {
        // ASCII: the low bytes of the little-endian units are the UTF-8 text.
        const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(units);
        checksum.process_block_skip2(bytes, bytes + 2 * size_t(length));
    }
    else
    {
        core::string text(kMemTempAlloc);
        ConvertUTF16toUTF8(units, length, text);
        checksum.process_block(text.data(), text.data() + text.size());
    }
    return int(checksum.checksum());
}
