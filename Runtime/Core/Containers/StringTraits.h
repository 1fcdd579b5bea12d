#pragma once
// Which argument types the text operations take as text, and where each one
// keeps its characters and how many there are.

#include "Runtime/Core/Containers/StringFwd.h"

#include <stddef.h>
#include <string.h>
#include <type_traits>
#include <wchar.h>

namespace core
{
    namespace detail
    {
        inline size_t terminated_length(const char* text) { return text != nullptr ? strlen(text) : 0; }
        inline size_t terminated_length(const wchar_t* text) { return text != nullptr ? wcslen(text) : 0; }

        template<typename TChar>
        struct string_traits_char
        {
            static constexpr bool is_supported = true;
            typedef TChar char_type;
            static const TChar* get_data(const TChar& c) { return &c; }
            static size_t get_length(const TChar&) { return 1; }
        };

        template<typename TChar>
        struct string_traits_pointer
        {
            static constexpr bool is_supported = true;
            typedef TChar char_type;
            static const TChar* get_data(const TChar* text) { return text; }
            static size_t get_length(const TChar* text) { return terminated_length(text); }
        };

        // An array that holds no zero is text to its last element; nothing
        // behind the array is read.
        template<typename TChar, size_t N>
        struct string_traits_array
        {
            static constexpr bool is_supported = true;
            typedef TChar char_type;
            static const TChar* get_data(const TChar (&text)[N]) { return text; }
            static size_t get_length(const TChar (&text)[N])
            {
                size_t length = 0;
                while (length < N && text[length] != TChar(0))
                    ++length;
                return length;
            }
        };

        // Strings and views: their own pointer and stored length.
        template<typename TString, typename TChar>
        struct string_traits_sized
        {
            static constexpr bool is_supported = true;
            typedef TChar char_type;
            static const TChar* get_data(const TString& text) { return text.data(); }
            static size_t get_length(const TString& text) { return text.size(); }
        };
    }

    template<typename T>
    struct string_traits
    {
        static constexpr bool is_supported = false;
    };

    template<> struct string_traits<char> : detail::string_traits_char<char> {};
    template<> struct string_traits<wchar_t> : detail::string_traits_char<wchar_t> {};

    template<> struct string_traits<char*> : detail::string_traits_pointer<char> {};
    template<> struct string_traits<const char*> : detail::string_traits_pointer<char> {};
    template<> struct string_traits<wchar_t*> : detail::string_traits_pointer<wchar_t> {};
    template<> struct string_traits<const wchar_t*> : detail::string_traits_pointer<wchar_t> {};

    template<size_t N> struct string_traits<char[N]> : detail::string_traits_array<char, N> {};
    template<size_t N> struct string_traits<const char[N]> : detail::string_traits_array<char, N> {};
    template<size_t N> struct string_traits<wchar_t[N]> : detail::string_traits_array<wchar_t, N> {};
    template<size_t N> struct string_traits<const wchar_t[N]> : detail::string_traits_array<wchar_t, N> {};

    template<typename TChar, typename TStorage>
    struct string_traits<basic_string<TChar, TStorage> > : detail::string_traits_sized<basic_string<TChar, TStorage>, TChar> {};

    template<MemLabelIdentifier N>
    struct string_traits<string_with_label<N> > : detail::string_traits_sized<string_with_label<N>, char> {};

    template<typename TChar>
    struct string_traits<basic_string_ref<TChar> > : detail::string_traits_sized<basic_string_ref<TChar>, TChar> {};

    // True when T is supported text made of TChar characters.
    template<typename T, typename TChar, bool = string_traits<T>::is_supported>
    struct is_text_of : std::false_type {};

    template<typename T, typename TChar>
    struct is_text_of<T, TChar, true> : std::is_same<typename string_traits<T>::char_type, TChar> {};
}
