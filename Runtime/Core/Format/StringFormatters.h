#pragma once
// Text arguments of brace formatting: appended exactly as they are, the
// value format ignored. Strings and views go by their length (embedded
// zeros and external text without a terminator included), C strings and
// character arrays up to their terminator.

#include "Runtime/Core/Containers/String.h"

namespace core
{
    void FormatValueTo(core::string& output, const core::string& value, core::string_ref valueFormat);
    void FormatValueTo(core::string& output, core::string_ref value, core::string_ref valueFormat);
    // Null appends nothing.
    void FormatValueTo(core::string& output, const char* value, core::string_ref valueFormat);
}
