#include "Runtime/Core/Containers/StringOperations.h"

#include <limits.h>
#include <stdint.h>
#include <string.h>
#include <wchar.h>

namespace core
{
    namespace
    {
        // Comparison values: narrow characters as unsigned bytes, wide ones
        // as their (signed 32-bit) values.
        inline int64_t CharValue(char c) { return static_cast<unsigned char>(c); }
        inline int64_t CharValue(wchar_t c) { return static_cast<int64_t>(c); }

        inline int64_t FoldedValue(int64_t value, ComparisonType type)
        {
            if (type == kComparisonIgnoreCase && value >= 'A' && value <= 'Z')
                return value + ('a' - 'A');
            return value;
        }

        inline int ClampToInt(int64_t value)
        {
            if (value > INT_MAX)
                return INT_MAX;
            if (value < INT_MIN)
                return INT_MIN;
            return static_cast<int>(value);
        }

        inline int SizeDifference(size_t a, size_t b)
        {
            if (a >= b)
                return a - b > size_t(INT_MAX) ? INT_MAX : static_cast<int>(a - b);
            return b - a > size_t(INT_MAX) ? INT_MIN : -static_cast<int>(b - a);
        }

        inline size_t TerminatedLength(const char* text) { return text != nullptr ? strlen(text) : 0; }
        inline size_t TerminatedLength(const wchar_t* text) { return text != nullptr ? wcslen(text) : 0; }

        // The C library's block routines must not see null, not even for
        // zero counts, and empty views carry a null pointer.
        inline const char* FindChar(const char* data, char c, size_t count)
        {
            return count != 0 ? static_cast<const char*>(memchr(data, c, count)) : nullptr;
        }

        inline const wchar_t* FindChar(const wchar_t* data, wchar_t c, size_t count)
        {
            return count != 0 ? wmemchr(data, c, count) : nullptr;
        }

        inline bool EqualChars(const char* a, const char* b, size_t count) { return count == 0 || memcmp(a, b, count) == 0; }
        inline bool EqualChars(const wchar_t* a, const wchar_t* b, size_t count) { return count == 0 || wmemcmp(a, b, count) == 0; }

        template<typename TChar>
        bool EqualChars(const TChar* a, const TChar* b, size_t count, ComparisonType type)
        {
            if (type != kComparisonIgnoreCase)
                return EqualChars(a, b, count);
            for (size_t i = 0; i < count; ++i)
            {
                if (FoldedValue(CharValue(a[i]), type) != FoldedValue(CharValue(b[i]), type))
                    return false;
            }
            return true;
        }

        // Index of the first differing character, or count. The block compare
        // settles equal texts at once and narrows a difference down by halves;
        // the last stretch is compared a word at a time.
        template<typename TChar>
        size_t FirstMismatch(const TChar* a, const TChar* b, size_t count)
        {
            if (EqualChars(a, b, count))
                return count;
            const size_t kWordUnits = sizeof(uint64_t) / sizeof(TChar);
            size_t first = 0;
            size_t length = count;
            while (length > 16 * kWordUnits)
            {
                const size_t half = length / 2;
                if (EqualChars(a + first, b + first, half))
                {
                    first += half;
                    length -= half;
                }
                else
                {
                    length = half;
                }
            }
            const size_t end = first + length;
            for (; first + kWordUnits <= end; first += kWordUnits)
            {
                uint64_t x;
                uint64_t y;
                memcpy(&x, a + first, sizeof(x));
                memcpy(&y, b + first, sizeof(y));
                if (x != y)
                    return first + size_t(__builtin_ctzll(x ^ y)) / (8 * sizeof(TChar)); // little-endian
            }
            for (; first < end; ++first)
            {
                if (a[first] != b[first])
                    return first;
            }
            return count;
        }

        // Sets are short; walking them beats building a lookup table.
        template<typename TChar>
        inline bool InSet(TChar c, const TChar* set, size_t setCount)
        {
            return FindChar(set, c, setCount) != nullptr;
        }
    }

    template<typename TChar>
    typename basic_string_operations<TChar>::size_type basic_string_operations<TChar>::length(const TChar* text)
    {
        return TerminatedLength(text);
    }

    template<typename TChar>
    typename basic_string_operations<TChar>::size_type basic_string_operations<TChar>::find(const TChar* data, size_type size,
        const TChar* needle, size_type pos, size_type count)
    {
        if (count == 0)
            return pos;
        if (count > size || pos > size - count)
            return npos;

        const TChar first = needle[0];
        const TChar* const last = data + (size - count); // last candidate start
        const TChar* candidate = data + pos;
        while (candidate <= last)
        {
            candidate = FindChar(candidate, first, size_type(last - candidate) + 1);
            if (candidate == nullptr)
                return npos;
            if (EqualChars(candidate + 1, needle + 1, count - 1))
                return size_type(candidate - data);
            ++candidate;
        }
        return npos;
    }

    template<typename TChar>
    typename basic_string_operations<TChar>::size_type basic_string_operations<TChar>::find(const TChar* data, size_type size, TChar c,
        size_type pos)
    {
        if (pos >= size)
            return npos;
        const TChar* found = FindChar(data + pos, c, size - pos);
        return found != nullptr ? size_type(found - data) : npos;
    }

    template<typename TChar>
    typename basic_string_operations<TChar>::size_type basic_string_operations<TChar>::rfind(const TChar* data, size_type size,
        const TChar* needle, size_type pos, size_type count)
    {
        if (count == 0)
            return pos < size ? pos : size;
        if (count > size)
            return npos;

        size_type i = size - count;
        if (pos < i)
            i = pos;
        for (;;)
        {
            if (data[i] == needle[0] && EqualChars(data + i, needle, count))
                return i;
            if (i == 0)
                return npos;
            --i;
        }
    }

    template<typename TChar>
    typename basic_string_operations<TChar>::size_type basic_string_operations<TChar>::rfind(const TChar* data, size_type size, TChar c,
        size_type pos)
    {
        return rfind(data, size, &c, pos, 1);
    }

    template<typename TChar>
    typename basic_string_operations<TChar>::size_type basic_string_operations<TChar>::find_first_of(const TChar* data, size_type size,
        const TChar* set, size_type pos, size_type setCount)
    {
        if (setCount == 0)
            return npos;
        for (size_type i = pos; i < size; ++i)
        {
            if (InSet(data[i], set, setCount))
                return i;
        }
        return npos;
    }

    template<typename TChar>
    typename basic_string_operations<TChar>::size_type basic_string_operations<TChar>::find_first_not_of(const TChar* data,
        size_type size, const TChar* set, size_type pos, size_type setCount)
    {
        for (size_type i = pos; i < size; ++i)
        {
            if (!InSet(data[i], set, setCount))
                return i;
        }
        return npos;
    }

    template<typename TChar>
    typename basic_string_operations<TChar>::size_type basic_string_operations<TChar>::find_last_of(const TChar* data, size_type size,
        const TChar* set, size_type pos, size_type setCount)
    {
        if (size == 0 || setCount == 0)
            return npos;
        for (size_type i = pos < size ? pos : size - 1;; --i)
        {
            if (InSet(data[i], set, setCount))
                return i;
            if (i == 0)
                return npos;
        }
    }

    template<typename TChar>
    typename basic_string_operations<TChar>::size_type basic_string_operations<TChar>::find_last_not_of(const TChar* data,
        size_type size, const TChar* set, size_type pos, size_type setCount)
    {
        if (size == 0)
            return npos;
        for (size_type i = pos < size ? pos : size - 1;; --i)
        {
            if (!InSet(data[i], set, setCount))
                return i;
            if (i == 0)
                return npos;
        }
    }

    template<typename TChar>
    int basic_string_operations<TChar>::compare(const TChar* data, size_type size, const TChar* other, size_type otherSize,
        ComparisonType type)
    {
        const size_type common = size < otherSize ? size : otherSize;
        if (type == kComparisonIgnoreCase)
        {
            for (size_type i = 0; i < common; ++i)
            {
                const int64_t a = FoldedValue(CharValue(data[i]), type);
                const int64_t b = FoldedValue(CharValue(other[i]), type);
                if (a != b)
                    return ClampToInt(a - b);
            }
            return SizeDifference(size, otherSize);
        }

        const size_type mismatch = FirstMismatch(data, other, common);
        if (mismatch == common)
            return SizeDifference(size, otherSize);
        return ClampToInt(CharValue(data[mismatch]) - CharValue(other[mismatch]));
    }

    template<typename TChar>
    int basic_string_operations<TChar>::compare_terminated(const TChar* data, size_type size, const TChar* other, ComparisonType type)
    {
        static const TChar kEmpty[1] = { TChar(0) };
        if (other == nullptr)
            other = kEmpty;
        for (size_type i = 0; i < size; ++i)
        {
            const int64_t a = FoldedValue(CharValue(data[i]), type);
            const int64_t b = FoldedValue(CharValue(other[i]), type);
            if (a != b)
                return ClampToInt(a - b);
            if (b == 0)
                return 1;
        }
        return ClampToInt(-FoldedValue(CharValue(other[size]), type));
    }

    template<typename TChar>
    bool basic_string_operations<TChar>::starts_with(const TChar* data, size_type size, const TChar* prefix, ComparisonType type)
    {
        if (prefix == nullptr)
            return true;
        for (size_type i = 0; prefix[i] != TChar(0); ++i)
        {
            if (i >= size || FoldedValue(CharValue(data[i]), type) != FoldedValue(CharValue(prefix[i]), type))
                return false;
        }
        return true;
    }

    template<typename TChar>
    bool basic_string_operations<TChar>::starts_with(const TChar* data, size_type size, const TChar* prefix, size_type prefixSize,
        ComparisonType type)
    {
        return prefixSize <= size && EqualChars(data, prefix, prefixSize, type);
    }

    template<typename TChar>
    bool basic_string_operations<TChar>::ends_with(const TChar* data, size_type size, const TChar* suffix, ComparisonType type)
    {
        return ends_with(data, size, suffix, length(suffix), type);
    }

    template<typename TChar>
    bool basic_string_operations<TChar>::ends_with(const TChar* data, size_type size, const TChar* suffix, size_type suffixSize,
        ComparisonType type)
    {
        return suffixSize <= size && EqualChars(data + (size - suffixSize), suffix, suffixSize, type);
    }

    template struct basic_string_operations<char>;
    template struct basic_string_operations<wchar_t>;
}
