#pragma once

#include "External/UnitTest++/src/MemoryOutStream.h"

#include <string>
#include <type_traits>
#include <utility>

namespace UnitTest
{
    namespace detail
    {
        // A type is printable when some write operator to MemoryOutStream
        // accepts it: one of the stream's own (every pointer included) or a
        // free operator provided by the subsystem that owns the type. Decided
        // at compile time.
        template<typename T, typename = void>
        struct CanStringify : std::false_type
        {
        };

        template<typename T>
        struct CanStringify<T, std::void_t<decltype(std::declval<MemoryOutStream&>() << std::declval<T const&>())> >
            : std::true_type
        {
        };

        template<bool printable, typename T>
        struct Stringifier;

        template<typename T>
        struct Stringifier<true, T>
        {
            // The whole printed length: a printer may write zero bytes.
            static std::string Stringify(T const& value, char const*)
            {
                MemoryOutStream stream(256);
                stream << value;
                return std::string(stream.GetText(), stream.GetLength());
            }
        };

        template<typename T>
        struct Stringifier<false, T>
        {
            static std::string Stringify(T const&, char const* defaultText)
            {
                return defaultText;
            }
        };
    }
}
