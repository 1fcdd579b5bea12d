#pragma once
// Brace-placeholder formatting with typed arguments:
//
//     core::Format("{0} of {name,-8}|{2:X4}", 3, NamedFormatArg("name", "Mesh"), 6699)
//
// "{0}" is an argument by position (named ones included), "{name}" by the
// name it was passed under; ",width" pads with spaces (right-aligned when
// positive, left-aligned when negative, never cuts) and what follows ':'
// goes to the argument's formatter ("X4"). "{{" and "}}" are braces. A
// placeholder that resolves to nothing, or one never closed, is copied to
// the output as written.
//
// Each argument type brings its formatter: an overload
// FormatValueTo(core::string& output, const T& value, core::string_ref valueFormat)
// found by argument-dependent lookup (or in namespace core). Integers, reals
// and text have theirs in the headers included below.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/FormatArgs.h"
#include "Runtime/Core/Format/IntFormatters.h"
#include "Runtime/Core/Format/RealFormatters.h"
#include "Runtime/Core/Format/StringFormatters.h"

namespace core
{
    namespace detail
    {
        // A new string under kMemTempAlloc holding the expansion.
        core::string FormatInternal(core::string_ref format, const FormatArgs& arguments);
        // Appends the expansion; output keeps its label.
        void FormatToInternal(core::string& output, core::string_ref format, const FormatArgs& arguments);
    }

    // A character-array format ends at its first zero, at most at its extent.
    // The result carries kMemTempAlloc: copy it into a string of your own
    // label to keep it.
    template<typename... Ts>
    inline core::string Format(core::string_ref format, const Ts&... arguments)
    {
        const FormatArgList<Ts...> list(arguments...);
        return detail::FormatInternal(format, list);
    }

    // Appends to output, never clears it.
    template<typename... Ts>
    inline void FormatTo(core::string& output, core::string_ref format, const Ts&... arguments)
    {
        const FormatArgList<Ts...> list(arguments...);
        detail::FormatToInternal(output, format, list);
    }

    // Formats the wrapped value with its own formatter.
    void FormatValueTo(core::string& output, const NamedFormatArg& argument, core::string_ref valueFormat);
}
