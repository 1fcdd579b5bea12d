#pragma once
// The searches and comparisons that engine strings and views share, over a
// (characters, length) pair. No routine reads outside the lengths it is given;
// a null C string counts as the empty text.

#include <stddef.h>

// How characters are compared. Every value other than kComparisonIgnoreCase
// compares case-sensitively.
enum ComparisonType
{
    kComparisonCaseSensitive = 0,
    // Folds ASCII 'A' to 'Z' onto 'a' to 'z' first; every other value is
    // compared as it is, whatever the locale.
    kComparisonIgnoreCase = 1
};

namespace core
{
    template<typename TChar>
    struct basic_string_operations
    {
        typedef size_t size_type;
        static constexpr size_type npos = size_type(-1);

        // First i >= pos where the count needle characters match; pos itself
        // for an empty needle.
        static size_type find(const TChar* data, size_type size, const TChar* needle, size_type pos, size_type count);
        static size_type find(const TChar* data, size_type size, TChar c, size_type pos);

        // Last i <= min(pos, size - count) where the needle matches;
        // min(pos, size) for an empty needle.
        static size_type rfind(const TChar* data, size_type size, const TChar* needle, size_type pos, size_type count);
        static size_type rfind(const TChar* data, size_type size, TChar c, size_type pos);

        static size_type find_first_of(const TChar* data, size_type size, const TChar* set, size_type pos, size_type setCount);
        static size_type find_first_not_of(const TChar* data, size_type size, const TChar* set, size_type pos, size_type setCount);
        static size_type find_last_of(const TChar* data, size_type size, const TChar* set, size_type pos, size_type setCount);
        static size_type find_last_not_of(const TChar* data, size_type size, const TChar* set, size_type pos, size_type setCount);

        // The difference of the first differing (folded) characters, narrow
        // ones as unsigned bytes; else the length difference. Results beyond
        // the range of int are clamped, keeping their sign.
        static int compare(const TChar* data, size_type size, const TChar* other, size_type otherSize, ComparisonType type);

        // Walks the text and the zero-terminated other together: at the end
        // of the text, minus the next character of other; where other's
        // terminator meets a zero character of the text, 1.
        static int compare_terminated(const TChar* data, size_type size, const TChar* other, ComparisonType type);

        static bool starts_with(const TChar* data, size_type size, const TChar* prefix, ComparisonType type);
        static bool starts_with(const TChar* data, size_type size, const TChar* prefix, size_type prefixSize, ComparisonType type);
        static bool ends_with(const TChar* data, size_type size, const TChar* suffix, ComparisonType type);
        static bool ends_with(const TChar* data, size_type size, const TChar* suffix, size_type suffixSize, ComparisonType type);

        // Characters before the terminating zero; 0 for null.
        static size_type length(const TChar* text);
    };

    extern template struct basic_string_operations<char>;
    extern template struct basic_string_operations<wchar_t>;
}
