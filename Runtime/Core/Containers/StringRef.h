#pragma once
// core::basic_string_ref: a view of characters, a pointer and a length. It
// never owns, allocates or frees; the text it views must outlive it, and a
// view of an engine string is invalidated by any change to that string.

#include "Runtime/Core/Containers/StringFwd.h"
#include "Runtime/Core/Containers/StringOperations.h"
#include "Runtime/Core/Containers/StringTraits.h"

#include <stddef.h>
#include <string.h>
#include <type_traits>
#include <wchar.h>

namespace core
{
    namespace detail
    {
        // The searches engine strings and views share; TDerived gives data()
        // and size(). A set or needle given as a C string ends at its
        // terminator, every other form uses its length.
        template<typename TDerived, typename TChar>
        class string_search_members
        {
        public:
            typedef size_t size_type;
            typedef basic_string_operations<TChar> operations;
            static constexpr size_type npos = size_type(-1);

            size_type find(const TChar* needle, size_type pos, size_type count) const { return operations::find(Data(), Size(), needle, pos, count); }
            size_type find(const TChar* needle, size_type pos = 0) const { return find(needle, pos, operations::length(needle)); }
            size_type find(basic_string_ref<TChar> needle, size_type pos = 0) const { return find(needle.data(), pos, needle.size()); }
            size_type find(TChar c, size_type pos = 0) const { return operations::find(Data(), Size(), c, pos); }

            size_type rfind(const TChar* needle, size_type pos, size_type count) const { return operations::rfind(Data(), Size(), needle, pos, count); }
            size_type rfind(const TChar* needle, size_type pos = npos) const { return rfind(needle, pos, operations::length(needle)); }
            size_type rfind(basic_string_ref<TChar> needle, size_type pos = npos) const { return rfind(needle.data(), pos, needle.size()); }
            size_type rfind(TChar c, size_type pos = npos) const { return operations::rfind(Data(), Size(), c, pos); }

            size_type find_first_of(const TChar* set, size_type pos, size_type count) const { return operations::find_first_of(Data(), Size(), set, pos, count); }
            size_type find_first_of(const TChar* set, size_type pos = 0) const { return find_first_of(set, pos, operations::length(set)); }
            size_type find_first_of(basic_string_ref<TChar> set, size_type pos = 0) const { return find_first_of(set.data(), pos, set.size()); }
            size_type find_first_of(TChar c, size_type pos = 0) const { return find_first_of(&c, pos, 1); }

            size_type find_first_not_of(const TChar* set, size_type pos, size_type count) const { return operations::find_first_not_of(Data(), Size(), set, pos, count); }
            size_type find_first_not_of(const TChar* set, size_type pos = 0) const { return find_first_not_of(set, pos, operations::length(set)); }
            size_type find_first_not_of(basic_string_ref<TChar> set, size_type pos = 0) const { return find_first_not_of(set.data(), pos, set.size()); }
            size_type find_first_not_of(TChar c, size_type pos = 0) const { return find_first_not_of(&c, pos, 1); }

            size_type find_last_of(const TChar* set, size_type pos, size_type count) const { return operations::find_last_of(Data(), Size(), set, pos, count); }
            size_type find_last_of(const TChar* set, size_type pos = npos) const { return find_last_of(set, pos, operations::length(set)); }
            size_type find_last_of(basic_string_ref<TChar> set, size_type pos = npos) const { return find_last_of(set.data(), pos, set.size()); }
            size_type find_last_of(TChar c, size_type pos = npos) const { return find_last_of(&c, pos, 1); }

            size_type find_last_not_of(const TChar* set, size_type pos, size_type count) const { return operations::find_last_not_of(Data(), Size(), set, pos, count); }
            size_type find_last_not_of(const TChar* set, size_type pos = npos) const { return find_last_not_of(set, pos, operations::length(set)); }
            size_type find_last_not_of(basic_string_ref<TChar> set, size_type pos = npos) const { return find_last_not_of(set.data(), pos, set.size()); }
            size_type find_last_not_of(TChar c, size_type pos = npos) const { return find_last_not_of(&c, pos, 1); }

            bool starts_with(const TChar* prefix, ComparisonType type = kComparisonCaseSensitive) const { return operations::starts_with(Data(), Size(), prefix, type); }
            bool starts_with(const TChar* prefix, size_type count) const { return operations::starts_with(Data(), Size(), prefix, count, kComparisonCaseSensitive); }
            bool starts_with(basic_string_ref<TChar> prefix, ComparisonType type = kComparisonCaseSensitive) const { return operations::starts_with(Data(), Size(), prefix.data(), prefix.size(), type); }

            bool ends_with(const TChar* suffix, ComparisonType type = kComparisonCaseSensitive) const { return operations::ends_with(Data(), Size(), suffix, type); }
            bool ends_with(const TChar* suffix, size_type count) const { return operations::ends_with(Data(), Size(), suffix, count, kComparisonCaseSensitive); }
            bool ends_with(basic_string_ref<TChar> suffix, ComparisonType type = kComparisonCaseSensitive) const { return operations::ends_with(Data(), Size(), suffix.data(), suffix.size(), type); }

        private:
            const TChar* Data() const { return static_cast<const TDerived*>(this)->data(); }
            size_type Size() const { return static_cast<const TDerived*>(this)->size(); }
        };

        // Text arguments a view is built from: any supported text of its
        // character type except a single character, whose view would outlive it.
        template<typename T, typename TChar>
        struct is_view_source : std::integral_constant<bool, is_text_of<T, TChar>::value && !std::is_same<T, TChar>::value> {};
    }

    template<typename TChar>
    class basic_string_ref : public detail::string_search_members<basic_string_ref<TChar>, TChar>
    {
    public:
        typedef TChar value_type;
        typedef size_t size_type;
        typedef ptrdiff_t difference_type;
        typedef const TChar* pointer;
        typedef const TChar* const_pointer;
        typedef const TChar& reference;
        typedef const TChar& const_reference;
        typedef const TChar* iterator;
        typedef const TChar* const_iterator;
        typedef basic_string_operations<TChar> operations;

        static constexpr size_type npos = size_type(-1);

        basic_string_ref() : m_data(nullptr), m_size(0) {}
        basic_string_ref(const TChar* text, size_type count) : m_data(text), m_size(count) {}

        // C strings, character arrays (up to their first zero, at most their
        // extent), engine strings and views.
        template<typename T, typename = typename std::enable_if<detail::is_view_source<T, TChar>::value>::type>
        basic_string_ref(const T& text)
            : m_data(string_traits<T>::get_data(text))
            , m_size(string_traits<T>::get_length(text))
        {
        }

        // The characters from pos on, at most count of them.
        basic_string_ref(const basic_string_ref& other, size_type pos, size_type count = npos) { assign(other, pos, count); }

        basic_string_ref(const basic_string_ref&) = default;
        basic_string_ref& operator=(const basic_string_ref&) = default;

        template<typename T, typename = typename std::enable_if<detail::is_view_source<T, TChar>::value>::type>
        basic_string_ref& operator=(const T& text) { return assign(text); }

        template<typename T, typename = typename std::enable_if<detail::is_view_source<T, TChar>::value>::type>
        basic_string_ref& assign(const T& text)
        {
            m_data = string_traits<T>::get_data(text);
            m_size = string_traits<T>::get_length(text);
            return *this;
        }

        basic_string_ref& assign(const TChar* text, size_type count)
        {
            m_data = text;
            m_size = count;
            return *this;
        }

        // Positions past the end give an empty view at the end.
        basic_string_ref& assign(const basic_string_ref& other, size_type pos, size_type count = npos)
        {
            if (pos > other.m_size)
                pos = other.m_size;
            const size_type remaining = other.m_size - pos;
            m_data = other.m_data + pos;
            m_size = count < remaining ? count : remaining;
            return *this;
        }

        const TChar* data() const { return m_data; }
        size_type size() const { return m_size; }
        size_type length() const { return m_size; }
        bool empty() const { return m_size == 0; }

        const_iterator begin() const { return m_data; }
        const_iterator end() const { return m_data + m_size; }
        const_iterator cbegin() const { return m_data; }
        const_iterator cend() const { return m_data + m_size; }

        const TChar& operator[](size_type index) const { return m_data[index]; }
        const TChar& at(size_type index) const { return m_data[index]; }
        const TChar& front() const { return m_data[0]; }
        const TChar& back() const { return m_data[m_size - 1]; }

        // Points into the same text; nothing is allocated.
        basic_string_ref substr(size_type pos = 0, size_type count = npos) const { return basic_string_ref(*this, pos, count); }

        // Writes at most destinationSize - 1 characters from pos and a
        // terminator; returns the characters written. Nothing is written
        // for a destination size of 0.
        size_type copy(TChar* destination, size_type destinationSize, size_type pos = 0) const
        {
            if (destinationSize == 0)
                return 0;
            if (pos > m_size)
                pos = m_size;
            size_type count = m_size - pos;
            if (count > destinationSize - 1)
                count = destinationSize - 1;
            if (count != 0)
                memcpy(destination, m_data + pos, count * sizeof(TChar));
            destination[count] = TChar(0);
            return count;
        }

        void clear()
        {
            m_data = nullptr;
            m_size = 0;
        }

        void swap(basic_string_ref& other)
        {
            const TChar* const data = m_data;
            const size_type size = m_size;
            m_data = other.m_data;
            m_size = other.m_size;
            other.m_data = data;
            other.m_size = size;
        }

        int compare(basic_string_ref other, ComparisonType type = kComparisonCaseSensitive) const
        {
            return operations::compare(m_data, m_size, other.m_data, other.m_size, type);
        }

        // A C string is measured first.
        int compare(const TChar* text, ComparisonType type = kComparisonCaseSensitive) const
        {
            return operations::compare(m_data, m_size, text, operations::length(text), type);
        }

        // The part is min(count, size - pos) characters from pos.
        int compare(size_type pos, size_type count, basic_string_ref other, ComparisonType type = kComparisonCaseSensitive) const
        {
            const basic_string_ref part(*this, pos, count);
            return operations::compare(part.m_data, part.m_size, other.m_data, other.m_size, type);
        }

        int compare(size_type pos, size_type count, const TChar* text, size_type textCount, ComparisonType type = kComparisonCaseSensitive) const
        {
            const basic_string_ref part(*this, pos, count);
            return operations::compare(part.m_data, part.m_size, text, textCount, type);
        }

        // The part walked together with the zero-terminated text.
        int compare(size_type pos, size_type count, const TChar* text, ComparisonType type = kComparisonCaseSensitive) const
        {
            const basic_string_ref part(*this, pos, count);
            return operations::compare_terminated(part.m_data, part.m_size, text, type);
        }

    private:
        const TChar* m_data;
        size_type m_size;
    };

    template<typename TChar>
    inline bool operator==(basic_string_ref<TChar> a, basic_string_ref<TChar> b)
    {
        return a.size() == b.size() && basic_string_operations<TChar>::starts_with(a.data(), a.size(), b.data(), b.size(), kComparisonCaseSensitive);
    }

    template<typename TChar>
    inline bool operator!=(basic_string_ref<TChar> a, basic_string_ref<TChar> b) { return !(a == b); }

    namespace detail
    {
        inline size_t bounded_length(const char* text, size_t limit) { return strnlen(text, limit); }
        inline size_t bounded_length(const wchar_t* text, size_t limit) { return wcsnlen(text, limit); }

        // Equal when the terminated text has exactly size characters and they
        // match; the text is never read past its terminator. Null is empty.
        template<typename TChar>
        inline bool equals_terminated(const TChar* data, size_t size, const TChar* text)
        {
            if (text == nullptr)
                return size == 0;
            const size_t limit = size < size_t(-1) ? size + 1 : size;
            return bounded_length(text, limit) == size && basic_string_operations<TChar>::starts_with(data, size, text, size, kComparisonCaseSensitive);
        }
    }

    template<typename TChar>
    inline bool operator==(basic_string_ref<TChar> a, const TChar* b) { return detail::equals_terminated(a.data(), a.size(), b); }
    template<typename TChar>
    inline bool operator==(const TChar* a, basic_string_ref<TChar> b) { return detail::equals_terminated(b.data(), b.size(), a); }
    template<typename TChar>
    inline bool operator!=(basic_string_ref<TChar> a, const TChar* b) { return !(a == b); }
    template<typename TChar>
    inline bool operator!=(const TChar* a, basic_string_ref<TChar> b) { return !(a == b); }

    template<typename TChar>
    inline bool operator<(basic_string_ref<TChar> a, basic_string_ref<TChar> b) { return a.compare(b) < 0; }
    template<typename TChar>
    inline bool operator>(basic_string_ref<TChar> a, basic_string_ref<TChar> b) { return a.compare(b) > 0; }
}
