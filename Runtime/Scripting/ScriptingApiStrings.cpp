#include "Runtime/Scripting/ScriptingApiStrings.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoUtility.h"

#include <string.h>

namespace
{
    // Managed string layout (64-bit): length in units at 16, units from 20.
    const size_t kStringLengthOffset = 16;
    const size_t kStringCharsOffset = 20;
}

ScriptingStringPtr scripting_string_new(const char* utf8)
{
    return MonoStringNew(utf8);
}

ScriptingStringPtr scripting_string_new(const char* utf8, int length)
{
    return MonoStringNewLength(utf8, length);
}

const UTF16* scripting_string_chars(ScriptingStringPtr string)
{
    return reinterpret_cast<const UTF16*>(reinterpret_cast<const char*>(string.GetBackendPointer()) + kStringCharsOffset);
}

int32_t scripting_string_length(ScriptingStringPtr string)
{
    int32_t length;
    memcpy(&length, reinterpret_cast<const char*>(string.GetBackendPointer()) + kStringLengthOffset, sizeof(length));
    return length;
}

core::string scripting_cpp_string_for(ScriptingStringPtr string)
{
    return MonoStringToCpp(string);
}

int32_t scripting_icall_string_utf16_code_units(ScriptingStringPtr string)
{
    return string.IsNull() ? 0 : scripting_string_length(string);
}

const UTF16* scripting_icall_string_get_raw_char_buffer(ScriptingStringPtr string)
{
    return scripting_string_chars(string);
}

core::string scripting_icall_string_to_utf8(ScriptingStringPtr string)
{
    core::string result(kMemString);
    if (!ConvertMonoStringToUtf8(string, result))
        DebugStringToFile("Error: UTF-16 to UTF-8 conversion failed because the input string is invalid", __FILE__, __LINE__, -1, kError);
    return result;
}
