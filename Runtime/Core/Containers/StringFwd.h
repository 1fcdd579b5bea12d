#pragma once
// Forward declarations of the engine's strings and views, for headers that
// only name them.

#include "Runtime/Allocator/MemLabelId.h"

namespace core
{
    template<typename TChar>
    class StringStorageDefault;

    template<typename TChar, typename TStorage = StringStorageDefault<TChar> >
    class basic_string;

    template<typename TChar>
    class basic_string_ref;

    // A narrow string whose label is fixed by its type.
    template<MemLabelIdentifier N>
    class string_with_label;

    typedef basic_string<char> string;
    typedef basic_string<wchar_t> wstring;
    typedef basic_string_ref<char> string_ref;
    typedef basic_string_ref<wchar_t> wstring_ref;
}
