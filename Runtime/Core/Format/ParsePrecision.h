#pragma once
// The precision of a value formatter's format text: everything after the
// format letter read as a decimal number (blanks and a sign accepted, what
// follows the digits ignored, no digits giving 0), or the default when there
// is nothing after the letter.

#include "Runtime/Core/Containers/StringRef.h"
#include "Runtime/Core/Format/NumberConversion.h"

namespace core
{
    inline int ParsePrecision(core::string_ref valueFormat, int defaultPrecision)
    {
        if (valueFormat.size() < 2)
            return defaultPrecision;
        return StringToInt(valueFormat.substr(1));
    }
}
