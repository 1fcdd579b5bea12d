#include "Runtime/Core/Format/StringFormatters.h"

#include "Runtime/Core/Format/FormatOutput.h"

#include <string.h>

namespace core
{
    void FormatValueTo(core::string& output, const core::string& value, core::string_ref)
    {
        format_detail::AppendText(output, value.data(), value.size());
    }

    void FormatValueTo(core::string& output, core::string_ref value, core::string_ref)
    {
        format_detail::AppendText(output, value.data(), value.size());
    }

    void FormatValueTo(core::string& output, const char* value, core::string_ref)
    {
        if (value != nullptr)
            format_detail::AppendText(output, value, strlen(value));
    }
}
