#pragma once
// core::basic_string: the engine's owning string. Every string carries its
// memory label; short text lives inline (15 characters, 7 wide); a string can
// reference external text and copies it on the first change. Searches and
// comparisons are shared with the views (StringOperations.h). Positions past
// size() are clamped to size(); indexing is not checked.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Core/Containers/StringFwd.h"
#include "Runtime/Core/Containers/StringOperations.h"
#include "Runtime/Core/Containers/StringRef.h"
#include "Runtime/Core/Containers/StringStorageDefault.h"
#include "Runtime/Core/Containers/StringTraits.h"

#include <stddef.h>
#include <stdint.h>
#include <iterator>
#include <type_traits>

namespace UnitTest
{
    class MemoryOutStream;
}

namespace core
{
    namespace detail
    {
        template<typename T, typename = void>
        struct is_input_iterator : std::false_type
        {
        };

        template<typename T>
        struct is_input_iterator<T, std::void_t<typename std::iterator_traits<T>::iterator_category> > : std::true_type
        {
        };

        // Iterator positions of TChar*: a template, so that a literal 0 picks
        // the position-and-count overloads instead.
        template<typename T, typename TChar>
        struct is_char_iterator : std::integral_constant<bool, std::is_same<T, TChar*>::value || std::is_same<T, const TChar*>::value>
        {
        };
    }

    template<typename TChar, typename TStorage>
    class basic_string : public detail::string_search_members<basic_string<TChar, TStorage>, TChar>
    {
    public:
        typedef TChar value_type;
        typedef size_t size_type;
        typedef ptrdiff_t difference_type;
        typedef TChar* pointer;
        typedef const TChar* const_pointer;
        typedef TChar& reference;
        typedef const TChar& const_reference;
        typedef TChar* iterator;
        typedef const TChar* const_iterator;
        typedef TStorage storage_type;
        typedef basic_string_ref<TChar> view_type;
        typedef basic_string_operations<TChar> operations;

        static constexpr size_type npos = size_type(-1);

        static constexpr size_type get_internal_capacity() { return TStorage::kInternalCapacity; }

        basic_string() : m_storage(kMemString) {}
        explicit basic_string(const MemLabelId& label) : m_storage(label) {}

        basic_string(const TChar* text, const MemLabelId& label = kMemString) : m_storage(label) { assign(text); }
        basic_string(const TChar* text, size_type count, const MemLabelId& label = kMemString) : m_storage(label) { assign(text, count); }
        basic_string(size_type count, TChar c, const MemLabelId& label = kMemString) : m_storage(label) { m_storage.assign(count, c); }
        // Lets a view be passed where a string is expected.
        basic_string(view_type text, const MemLabelId& label = kMemString) : m_storage(label) { assign(text.data(), text.size()); }

        // Each element converted by value to TChar.
        template<typename InputIt, typename = typename std::enable_if<detail::is_input_iterator<InputIt>::value>::type>
        basic_string(InputIt first, InputIt last, const MemLabelId& label = kMemString) : m_storage(label)
        {
            assign(first, last);
        }

        // The source's label; external text is referenced, not copied.
        basic_string(const basic_string& other) : m_storage(other.get_memory_label()) { m_storage.assign(other.m_storage); }
        basic_string(const basic_string& other, const MemLabelId& label) : m_storage(label) { assign(other.data(), other.size()); }
        basic_string(const basic_string& other, size_type pos, size_type count = npos) : m_storage(other.get_memory_label())
        {
            assign(other, pos, count);
        }
        basic_string(const basic_string& other, size_type pos, const MemLabelId& label) : m_storage(label) { assign(other, pos, npos); }
        basic_string(const basic_string& other, size_type pos, size_type count, const MemLabelId& label) : m_storage(label)
        {
            assign(other, pos, count);
        }
        basic_string(basic_string&& other) : m_storage(static_cast<TStorage&&>(other.m_storage)) {}

        // A new string labelled kMemString that references text.
        static basic_string create_from_external(const TChar* text, const MemLabelId& label = kMemString)
        {
            basic_string result(label);
            result.assign_external(text);
            return result;
        }

        basic_string& operator=(const basic_string& other) { return assign(other); }
        basic_string& operator=(basic_string&& other)
        {
            m_storage.move_assign(other.m_storage);
            return *this;
        }
        basic_string& operator=(const TChar* text) { return assign(text); }
        basic_string& operator=(view_type text) { return assign(text.data(), text.size()); }
        basic_string& operator=(TChar c)
        {
            m_storage.resize(1, false);
            m_storage.mutable_data()[0] = c;
            return *this;
        }

        // Assignment never changes the label.
        basic_string& assign(const basic_string& other)
        {
            m_storage.assign(other.m_storage);
            return *this;
        }
        basic_string& assign(const basic_string& other, size_type pos, size_type count = npos)
        {
            const view_type part(view_type(other), pos, count);
            return assign(part.data(), part.size());
        }
        basic_string& assign(const TChar* text) { return assign(text, operations::length(text)); }
        basic_string& assign(const TChar* text, size_type count)
        {
            m_storage.assign(text, count);
            return *this;
        }
        basic_string& assign(view_type text) { return assign(text.data(), text.size()); }
        basic_string& assign(view_type text, size_type pos, size_type count = npos)
        {
            const view_type part(text, pos, count);
            return assign(part.data(), part.size());
        }
        basic_string& assign(size_type count, TChar c)
        {
            m_storage.assign(count, c);
            return *this;
        }
        // Releases the buffer, then takes the elements one at a time.
        template<typename InputIt, typename = typename std::enable_if<detail::is_input_iterator<InputIt>::value>::type>
        basic_string& assign(InputIt first, InputIt last)
        {
            clear();
            typedef typename std::iterator_traits<InputIt>::iterator_category category;
            if (std::is_base_of<std::forward_iterator_tag, category>::value)
                reserve(size_type(std::distance(first, last))); // the same exact capacity, one allocation
            for (; first != last; ++first)
                push_back(static_cast<TChar>(*first));
            return *this;
        }

        // References text without copying it; the caller keeps it alive and
        // unchanged while the string uses it.
        basic_string& assign_external(const TChar* text)
        {
            m_storage.assign_external(text, operations::length(text));
            return *this;
        }

        basic_string& append(const basic_string& other) { return append(other.data(), other.size()); }
        basic_string& append(const basic_string& other, size_type pos, size_type count = npos)
        {
            const view_type part(view_type(other), pos, count);
            return append(part.data(), part.size());
        }
        basic_string& append(const TChar* text) { return append(text, operations::length(text)); }
        basic_string& append(const TChar* text, size_type count)
        {
            m_storage.append(text, count);
            return *this;
        }
        // Up to the first zero, at most the array's extent.
        template<size_t N>
        basic_string& append(const TChar (&text)[N])
        {
            return append(text, string_traits<TChar[N]>::get_length(text));
        }
        basic_string& append(view_type text) { return append(text.data(), text.size()); }
        basic_string& append(size_type count, TChar c)
        {
            resize(size() + count, c);
            return *this;
        }
        template<typename InputIt, typename = typename std::enable_if<detail::is_input_iterator<InputIt>::value>::type>
        basic_string& append(InputIt first, InputIt last)
        {
            const basic_string converted(first, last, kMemTempAlloc);
            return append(converted.data(), converted.size());
        }

        basic_string& operator+=(const basic_string& other) { return append(other.data(), other.size()); }
        basic_string& operator+=(const TChar* text) { return append(text); }
        basic_string& operator+=(view_type text) { return append(text.data(), text.size()); }
        basic_string& operator+=(TChar c)
        {
            push_back(c);
            return *this;
        }

        // Grows to exactly one more character.
        void push_back(TChar c)
        {
            const size_type oldSize = size();
            m_storage.resize(oldSize + 1, false);
            m_storage.mutable_data()[oldSize] = c;
        }

        basic_string& insert(size_type pos, const basic_string& other) { return replace(pos, 0, other.data(), other.size()); }
        basic_string& insert(size_type pos, const basic_string& other, size_type otherPos, size_type count = npos)
        {
            const view_type part(view_type(other), otherPos, count);
            return replace(pos, 0, part.data(), part.size());
        }
        basic_string& insert(size_type pos, const TChar* text) { return replace(pos, 0, text, operations::length(text)); }
        basic_string& insert(size_type pos, const TChar* text, size_type count) { return replace(pos, 0, text, count); }
        basic_string& insert(size_type pos, view_type text) { return replace(pos, 0, text.data(), text.size()); }
        basic_string& insert(size_type pos, size_type count, TChar c) { return replace(pos, 0, count, c); }

        template<typename It, typename = typename std::enable_if<detail::is_char_iterator<It, TChar>::value>::type>
        iterator insert(It position, TChar c)
        {
            const size_type pos = offset_of(position);
            replace(pos, 0, &c, 1);
            return begin() + pos;
        }
        template<typename It, typename = typename std::enable_if<detail::is_char_iterator<It, TChar>::value>::type>
        iterator insert(It position, size_type count, TChar c)
        {
            const size_type pos = offset_of(position);
            replace(pos, 0, count, c);
            return begin() + pos;
        }
        template<typename It, typename InputIt,
            typename = typename std::enable_if<detail::is_char_iterator<It, TChar>::value && detail::is_input_iterator<InputIt>::value>::type>
        iterator insert(It position, InputIt first, InputIt last)
        {
            const size_type pos = offset_of(position);
            const basic_string converted(first, last, kMemTempAlloc);
            replace(pos, 0, converted.data(), converted.size());
            return begin() + pos;
        }

        basic_string& erase(size_type pos = 0, size_type count = npos)
        {
            m_storage.erase(pos, count);
            return *this;
        }
        template<typename It, typename = typename std::enable_if<detail::is_char_iterator<It, TChar>::value>::type>
        iterator erase(It position)
        {
            const size_type pos = offset_of(position);
            m_storage.erase(pos, 1);
            return begin() + pos;
        }
        template<typename It, typename = typename std::enable_if<detail::is_char_iterator<It, TChar>::value>::type>
        iterator erase(It first, It last)
        {
            const size_type pos = offset_of(first);
            const size_type end = offset_of(last);
            m_storage.erase(pos, end > pos ? end - pos : 0);
            return begin() + pos;
        }

        basic_string& replace(size_type pos, size_type count, const basic_string& other) { return replace(pos, count, other.data(), other.size()); }
        basic_string& replace(size_type pos, size_type count, const basic_string& other, size_type otherPos, size_type otherCount = npos)
        {
            const view_type part(view_type(other), otherPos, otherCount);
            return replace(pos, count, part.data(), part.size());
        }
        basic_string& replace(size_type pos, size_type count, const TChar* text) { return replace(pos, count, text, operations::length(text)); }
        basic_string& replace(size_type pos, size_type count, const TChar* text, size_type textCount)
        {
            m_storage.replace(pos, count, text, textCount);
            return *this;
        }
        basic_string& replace(size_type pos, size_type count, view_type text) { return replace(pos, count, text.data(), text.size()); }
        basic_string& replace(size_type pos, size_type count, size_type fillCount, TChar c)
        {
            const basic_string fill(fillCount, c, kMemTempAlloc);
            return replace(pos, count, fill.data(), fill.size());
        }
        template<typename It, typename InputIt,
            typename = typename std::enable_if<detail::is_char_iterator<It, TChar>::value && detail::is_input_iterator<InputIt>::value>::type>
        basic_string& replace(It first, It last, InputIt sourceFirst, InputIt sourceLast)
        {
            const size_type pos = offset_of(first);
            const size_type end = offset_of(last);
            const basic_string converted(sourceFirst, sourceLast, kMemTempAlloc);
            return replace(pos, end > pos ? end - pos : 0, converted.data(), converted.size());
        }

        // New characters are zero. Never shrinks the capacity.
        void resize(size_type count) { resize(count, TChar(0)); }
        void resize(size_type count, TChar fill)
        {
            const size_type oldSize = size();
            m_storage.resize(count, false);
            // Only fill what the storage really holds (a failed request leaves it short).
            if (count > oldSize && size() == count)
            {
                TChar* const characters = m_storage.mutable_data();
                for (size_type i = oldSize; i < count; ++i)
                    characters[i] = fill;
            }
        }
        // Exact; never shrinks.
        void reserve(size_type count) { m_storage.reserve(count); }
        // Empty and inline again; the label stays.
        void clear() { m_storage.clear(); }
        void make_unique() { m_storage.make_unique(); }
        // Each string keeps its own label.
        void swap(basic_string& other) { m_storage.swap(other.m_storage); }

        // A view into this string's own characters; nothing is allocated.
        view_type substr(size_type pos = 0, size_type count = npos) const { return view_type(view_type(*this), pos, count); }

        size_type size() const { return m_storage.size(); }
        size_type length() const { return m_storage.size(); }
        bool empty() const { return m_storage.size() == 0; }
        size_type capacity() const { return m_storage.capacity(); }
        static constexpr size_type max_size() { return SIZE_MAX / sizeof(TChar) - 1; }
        bool owns_data() const { return m_storage.owns_data(); }
        const MemLabelId& get_memory_label() const { return m_storage.get_memory_label(); }

        // Never null; the empty text when empty.
        const TChar* c_str() const { return m_storage.data(); }
        const TChar* data() const { return m_storage.data(); }

        // Mutable access takes a private copy of external text first.
        iterator begin() { return m_storage.mutable_data(); }
        iterator end() { return m_storage.mutable_data() + size(); }
        const_iterator begin() const { return m_storage.data(); }
        const_iterator end() const { return m_storage.data() + size(); }
        const_iterator cbegin() const { return m_storage.data(); }
        const_iterator cend() const { return m_storage.data() + size(); }

        TChar& operator[](size_type index) { return m_storage.mutable_data()[index]; }
        const TChar& operator[](size_type index) const { return m_storage.data()[index]; }
        TChar& at(size_type index) { return m_storage.mutable_data()[index]; }
        const TChar& at(size_type index) const { return m_storage.data()[index]; }
        TChar& front() { return m_storage.mutable_data()[0]; }
        const TChar& front() const { return m_storage.data()[0]; }
        TChar& back() { return m_storage.mutable_data()[size() - 1]; }
        const TChar& back() const { return m_storage.data()[size() - 1]; }

        int compare(const basic_string& other, ComparisonType type = kComparisonCaseSensitive) const
        {
            return operations::compare(data(), size(), other.data(), other.size(), type);
        }
        int compare(view_type other, ComparisonType type = kComparisonCaseSensitive) const
        {
            return operations::compare(data(), size(), other.data(), other.size(), type);
        }
        // Walks the string and the zero-terminated text together.
        int compare(const TChar* text, ComparisonType type = kComparisonCaseSensitive) const
        {
            return operations::compare_terminated(data(), size(), text, type);
        }
        int compare(size_type pos, size_type count, const basic_string& other, ComparisonType type = kComparisonCaseSensitive) const
        {
            return substr(pos, count).compare(view_type(other), type);
        }
        int compare(size_type pos, size_type count, view_type other, ComparisonType type = kComparisonCaseSensitive) const
        {
            return substr(pos, count).compare(other, type);
        }
        int compare(size_type pos, size_type count, const TChar* text, ComparisonType type = kComparisonCaseSensitive) const
        {
            return substr(pos, count).compare(size_type(0), npos, text, type);
        }
        int compare(size_type pos, size_type count, const TChar* text, size_type textCount, ComparisonType type = kComparisonCaseSensitive) const
        {
            return substr(pos, count).compare(size_type(0), npos, text, textCount, type);
        }

    private:
        template<typename It>
        size_type offset_of(It position) const
        {
            // Positions outside the text are clamped to its end.
            const uintptr_t begin = reinterpret_cast<uintptr_t>(data());
            const uintptr_t address = reinterpret_cast<uintptr_t>(position);
            if (address < begin)
                return 0;
            const size_type offset = size_type(address - begin) / sizeof(TChar);
            return offset < size() ? offset : size();
        }

        TStorage m_storage;
    };

    template<typename TChar, typename TStorage>
    inline void swap(basic_string<TChar, TStorage>& a, basic_string<TChar, TStorage>& b) { a.swap(b); }

    // A narrow string whose label is the fixed label identifier N (with the
    // current allocation root); otherwise exactly a core::string.
    template<MemLabelIdentifier N>
    class string_with_label : public basic_string<char>
    {
    public:
        typedef basic_string<char> base_type;

        string_with_label() : base_type(Label()) {}
        string_with_label(const char* text) : base_type(text, Label()) {}
        string_with_label(const char* text, size_type count) : base_type(text, count, Label()) {}
        string_with_label(size_type count, char c) : base_type(count, c, Label()) {}
        string_with_label(basic_string_ref<char> text) : base_type(text, Label()) {}
        string_with_label(const base_type& other) : base_type(Label()) { assign(other); }
        string_with_label(const string_with_label& other) : base_type(Label()) { assign(other); }
        string_with_label(string_with_label&& other) : base_type(Label()) { base_type::operator=(static_cast<base_type&&>(other)); }

        string_with_label& operator=(const string_with_label& other)
        {
            assign(other);
            return *this;
        }
        string_with_label& operator=(string_with_label&& other)
        {
            base_type::operator=(static_cast<base_type&&>(other));
            return *this;
        }
        using base_type::operator=;

    private:
        static MemLabelId Label() { return MemLabelId(N, AllocationRootWithSalt::kNoRoot); }
    };

    // Equality: equal sizes and equal characters, zeros included. Labels
    // take no part.
    template<typename TChar, typename TStorage>
    inline bool operator==(const basic_string<TChar, TStorage>& a, const basic_string<TChar, TStorage>& b)
    {
        return basic_string_ref<TChar>(a) == basic_string_ref<TChar>(b);
    }
    template<typename TChar, typename TStorage>
    inline bool operator==(const basic_string<TChar, TStorage>& a, basic_string_ref<TChar> b) { return basic_string_ref<TChar>(a) == b; }
    template<typename TChar, typename TStorage>
    inline bool operator==(basic_string_ref<TChar> a, const basic_string<TChar, TStorage>& b) { return a == basic_string_ref<TChar>(b); }
    template<typename TChar, typename TStorage>
    inline bool operator==(const basic_string<TChar, TStorage>& a, const TChar* b) { return detail::equals_terminated(a.data(), a.size(), b); }
    template<typename TChar, typename TStorage>
    inline bool operator==(const TChar* a, const basic_string<TChar, TStorage>& b) { return detail::equals_terminated(b.data(), b.size(), a); }

    template<typename TChar, typename TStorage>
    inline bool operator!=(const basic_string<TChar, TStorage>& a, const basic_string<TChar, TStorage>& b) { return !(a == b); }
    template<typename TChar, typename TStorage>
    inline bool operator!=(const basic_string<TChar, TStorage>& a, basic_string_ref<TChar> b) { return !(a == b); }
    template<typename TChar, typename TStorage>
    inline bool operator!=(basic_string_ref<TChar> a, const basic_string<TChar, TStorage>& b) { return !(a == b); }
    template<typename TChar, typename TStorage>
    inline bool operator!=(const basic_string<TChar, TStorage>& a, const TChar* b) { return !(a == b); }
    template<typename TChar, typename TStorage>
    inline bool operator!=(const TChar* a, const basic_string<TChar, TStorage>& b) { return !(a == b); }

    template<typename TChar, typename TStorage>
    inline bool operator<(const basic_string<TChar, TStorage>& a, const basic_string<TChar, TStorage>& b) { return a.compare(b) < 0; }
    template<typename TChar, typename TStorage>
    inline bool operator>(const basic_string<TChar, TStorage>& a, const basic_string<TChar, TStorage>& b) { return a.compare(b) > 0; }

    namespace detail
    {
        // Reserves the sum, takes the left part, appends the right one.
        template<typename TChar>
        inline basic_string<TChar> concatenate(const TChar* left, size_t leftCount, const TChar* right, size_t rightCount, const MemLabelId& label)
        {
            basic_string<TChar> result(label);
            result.reserve(leftCount + rightCount);
            result.assign(left, leftCount);
            result.append(right, rightCount);
            return result;
        }

        template<typename T, typename TChar>
        struct is_concatenation_operand
            : std::integral_constant<bool, is_text_of<T, TChar>::value && !std::is_same<T, basic_string_ref<TChar> >::value>
        {
        };
    }

    // With two strings the left operand's label; with a string and a C string
    // or a character, the string's label.
    template<typename TChar, typename TStorage>
    inline basic_string<TChar> operator+(const basic_string<TChar, TStorage>& a, const basic_string<TChar, TStorage>& b)
    {
        return detail::concatenate(a.data(), a.size(), b.data(), b.size(), a.get_memory_label());
    }
    template<typename TChar, typename TStorage>
    inline basic_string<TChar> operator+(const basic_string<TChar, TStorage>& a, const TChar* b)
    {
        return detail::concatenate(a.data(), a.size(), b, basic_string_operations<TChar>::length(b), a.get_memory_label());
    }
    template<typename TChar, typename TStorage>
    inline basic_string<TChar> operator+(const TChar* a, const basic_string<TChar, TStorage>& b)
    {
        return detail::concatenate(a, basic_string_operations<TChar>::length(a), b.data(), b.size(), b.get_memory_label());
    }
    template<typename TChar, typename TStorage>
    inline basic_string<TChar> operator+(const basic_string<TChar, TStorage>& a, TChar b)
    {
        return detail::concatenate(a.data(), a.size(), &b, 1, a.get_memory_label());
    }
    template<typename TChar, typename TStorage>
    inline basic_string<TChar> operator+(TChar a, const basic_string<TChar, TStorage>& b)
    {
        return detail::concatenate(&a, 1, b.data(), b.size(), b.get_memory_label());
    }

    // Whenever a view takes part the result is temporary text (kMemTempAlloc).
    template<typename TChar>
    inline basic_string<TChar> operator+(basic_string_ref<TChar> a, basic_string_ref<TChar> b)
    {
        return detail::concatenate(a.data(), a.size(), b.data(), b.size(), kMemTempAlloc);
    }
    template<typename TChar, typename T>
    inline typename std::enable_if<detail::is_concatenation_operand<T, TChar>::value, basic_string<TChar> >::type
    operator+(basic_string_ref<TChar> a, const T& b)
    {
        return detail::concatenate(a.data(), a.size(), string_traits<T>::get_data(b), string_traits<T>::get_length(b), kMemTempAlloc);
    }
    template<typename T, typename TChar>
    inline typename std::enable_if<detail::is_concatenation_operand<T, TChar>::value, basic_string<TChar> >::type
    operator+(const T& a, basic_string_ref<TChar> b)
    {
        return detail::concatenate(string_traits<T>::get_data(a), string_traits<T>::get_length(a), b.data(), b.size(), kMemTempAlloc);
    }

    // Value printers of the unit-test framework: every character, embedded
    // zeros included; wide text as UTF-8.
    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const basic_string<char>& text);
    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const basic_string<wchar_t>& text);
    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const basic_string_ref<char>& text);
    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const basic_string_ref<wchar_t>& text);

    extern template class basic_string<char>;
    extern template class basic_string<wchar_t>;
}
