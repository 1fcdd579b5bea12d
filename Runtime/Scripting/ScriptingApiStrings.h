#pragma once
// The scripting API's strings in both directions, and ICallString, the form
// in which an internal call receives a managed string argument.

#include "External/Unicode/UTF8.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

#include <stdint.h>

ScriptingStringPtr scripting_string_new(const char* utf8);
ScriptingStringPtr scripting_string_new(const char* utf8, int length);
// Of a non-null string: its UTF-16 units and their count.
const UTF16* scripting_string_chars(ScriptingStringPtr string);
int32_t scripting_string_length(ScriptingStringPtr string);
core::string scripting_cpp_string_for(ScriptingStringPtr string);

int32_t scripting_icall_string_utf16_code_units(ScriptingStringPtr string); // 0 for null
const UTF16* scripting_icall_string_get_raw_char_buffer(ScriptingStringPtr string); // not for null
// Short ASCII strings convert without a runtime call; a string the runtime
// cannot convert logs an error and gives "".
core::string scripting_icall_string_to_utf8(ScriptingStringPtr string);

struct ICallString
{
    ScriptingStringPtr str;

    int32_t Utf16CodeUnits() const { return scripting_icall_string_utf16_code_units(str); }
    const UTF16* GetRawCharBuffer() const { return scripting_icall_string_get_raw_char_buffer(str); }
    core::string ToUTF8() const { return scripting_icall_string_to_utf8(str); }
};
