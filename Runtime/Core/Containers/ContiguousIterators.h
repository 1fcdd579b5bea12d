#pragma once
// Random-access iterators over contiguous elements: one pointer, passed by
// value like a pointer. The const iterator is made from the mutable one.

#include <stddef.h>
#include <iterator>
#include <type_traits>

namespace core
{
    template<typename T>
    class contiguous_iterator
    {
    public:
        typedef std::random_access_iterator_tag iterator_category;
        typedef typename std::remove_cv<T>::type value_type;
        typedef ptrdiff_t difference_type;
        typedef T* pointer;
        typedef T& reference;

        contiguous_iterator() : m_pointer(nullptr) {}
        explicit contiguous_iterator(T* element) : m_pointer(element) {}

        T& operator*() const { return *m_pointer; }
        T* operator->() const { return m_pointer; }
        T& operator[](difference_type offset) const { return m_pointer[offset]; }

        contiguous_iterator& operator++()
        {
            ++m_pointer;
            return *this;
        }
        contiguous_iterator operator++(int)
        {
            const contiguous_iterator before = *this;
            ++m_pointer;
            return before;
        }
        contiguous_iterator& operator--()
        {
            --m_pointer;
            return *this;
        }
        contiguous_iterator operator--(int)
        {
            const contiguous_iterator before = *this;
            --m_pointer;
            return before;
        }
        contiguous_iterator& operator+=(difference_type count)
        {
            m_pointer += count;
            return *this;
        }
        contiguous_iterator& operator-=(difference_type count)
        {
            m_pointer -= count;
            return *this;
        }

        friend contiguous_iterator operator+(contiguous_iterator it, difference_type count) { return contiguous_iterator(it.m_pointer + count); }
        friend contiguous_iterator operator+(difference_type count, contiguous_iterator it) { return contiguous_iterator(it.m_pointer + count); }
        friend contiguous_iterator operator-(contiguous_iterator it, difference_type count) { return contiguous_iterator(it.m_pointer - count); }
        friend difference_type operator-(contiguous_iterator a, contiguous_iterator b) { return a.m_pointer - b.m_pointer; }

        friend bool operator==(contiguous_iterator a, contiguous_iterator b) { return a.m_pointer == b.m_pointer; }
        friend bool operator!=(contiguous_iterator a, contiguous_iterator b) { return a.m_pointer != b.m_pointer; }
        friend bool operator<(contiguous_iterator a, contiguous_iterator b) { return a.m_pointer < b.m_pointer; }
        friend bool operator>(contiguous_iterator a, contiguous_iterator b) { return a.m_pointer > b.m_pointer; }
        friend bool operator<=(contiguous_iterator a, contiguous_iterator b) { return a.m_pointer <= b.m_pointer; }
        friend bool operator>=(contiguous_iterator a, contiguous_iterator b) { return a.m_pointer >= b.m_pointer; }

    private:
        T* m_pointer;
    };

    template<typename T>
    class const_contiguous_iterator
    {
    public:
        typedef std::random_access_iterator_tag iterator_category;
        typedef typename std::remove_cv<T>::type value_type;
        typedef ptrdiff_t difference_type;
        typedef const T* pointer;
        typedef const T& reference;

        const_contiguous_iterator() : m_pointer(nullptr) {}
        explicit const_contiguous_iterator(const T* element) : m_pointer(element) {}
        // Designates the same element.
        const_contiguous_iterator(contiguous_iterator<T> it) : m_pointer(it.operator->()) {}

        const T& operator*() const { return *m_pointer; }
        const T* operator->() const { return m_pointer; }
        const T& operator[](difference_type offset) const { return m_pointer[offset]; }

        const_contiguous_iterator& operator++()
        {
            ++m_pointer;
            return *this;
        }
        const_contiguous_iterator operator++(int)
        {
            const const_contiguous_iterator before = *this;
            ++m_pointer;
            return before;
        }
        const_contiguous_iterator& operator--()
        {
            --m_pointer;
            return *this;
        }
        const_contiguous_iterator operator--(int)
        {
            const const_contiguous_iterator before = *this;
            --m_pointer;
            return before;
        }
        const_contiguous_iterator& operator+=(difference_type count)
        {
            m_pointer += count;
            return *this;
        }
        const_contiguous_iterator& operator-=(difference_type count)
        {
            m_pointer -= count;
            return *this;
        }

        friend const_contiguous_iterator operator+(const_contiguous_iterator it, difference_type count) { return const_contiguous_iterator(it.m_pointer + count); }
        friend const_contiguous_iterator operator+(difference_type count, const_contiguous_iterator it) { return const_contiguous_iterator(it.m_pointer + count); }
        friend const_contiguous_iterator operator-(const_contiguous_iterator it, difference_type count) { return const_contiguous_iterator(it.m_pointer - count); }
        friend difference_type operator-(const_contiguous_iterator a, const_contiguous_iterator b) { return a.m_pointer - b.m_pointer; }

        // Found for a mutable operand too, which converts.
        friend bool operator==(const_contiguous_iterator a, const_contiguous_iterator b) { return a.m_pointer == b.m_pointer; }
        friend bool operator!=(const_contiguous_iterator a, const_contiguous_iterator b) { return a.m_pointer != b.m_pointer; }
        friend bool operator<(const_contiguous_iterator a, const_contiguous_iterator b) { return a.m_pointer < b.m_pointer; }
        friend bool operator>(const_contiguous_iterator a, const_contiguous_iterator b) { return a.m_pointer > b.m_pointer; }
        friend bool operator<=(const_contiguous_iterator a, const_contiguous_iterator b) { return a.m_pointer <= b.m_pointer; }
        friend bool operator>=(const_contiguous_iterator a, const_contiguous_iterator b) { return a.m_pointer >= b.m_pointer; }

    private:
        const T* m_pointer;
    };
}
