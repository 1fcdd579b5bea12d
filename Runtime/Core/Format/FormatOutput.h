#pragma once
// Used only inside Runtime/Core/Format: growing the output string the way
// append grows it (doubling), so that many small writes into one output stay
// linear, and handing out the new characters to be written in place.

#include "Runtime/Core/Containers/String.h"

#include <stddef.h>

namespace core
{
    namespace format_detail
    {
        inline void ReserveForAppend(core::string& output, size_t count)
        {
            const size_t needed = output.size() + count;
            const size_t capacity = output.capacity();
            if (needed > capacity)
                output.reserve(needed > 2 * capacity ? needed : 2 * capacity);
        }

        // count new characters at the end, contents unspecified.
        inline char* AppendUninitialized(core::string& output, size_t count)
        {
            const size_t oldSize = output.size();
            ReserveForAppend(output, count);
            output.resize(oldSize + count);
            return output.begin() + oldSize;
        }

        inline void AppendText(core::string& output, const char* text, size_t count)
        {
            if (count != 0)
                output.append(text, count);
        }
    }
}
