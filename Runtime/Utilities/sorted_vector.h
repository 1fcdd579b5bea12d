#pragma once
// sorted_vector: distinct elements in strictly increasing comparator order in
// one standard vector, so lookups are binary searches over packed memory and
// iteration is in key order. Inserts and erases move the tail: for tables
// that are read far more often than changed. vector_map and vector_set are
// its two faces. Any insertion may reallocate, so element addresses taken
// before one are invalid after it.

#include "Runtime/Utilities/algorithm_utility.h"

#include <stddef.h>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template<typename T, typename Compare = std::less<T>, typename Allocator = std::allocator<T> >
class sorted_vector
{
public:
    typedef std::vector<T, Allocator> container_type;
    typedef T value_type;
    typedef Compare value_compare;
    typedef Allocator allocator_type;
    typedef size_t size_type;
    typedef typename container_type::iterator iterator;
    typedef typename container_type::const_iterator const_iterator;
    typedef typename container_type::reverse_iterator reverse_iterator;
    typedef typename container_type::const_reverse_iterator const_reverse_iterator;

    sorted_vector() {}
    explicit sorted_vector(const Compare& compare, const Allocator& allocator = Allocator()) : m_Compare(compare), c(allocator) {}

    iterator begin() { return c.begin(); }
    iterator end() { return c.end(); }
    const_iterator begin() const { return c.begin(); }
    const_iterator end() const { return c.end(); }
    reverse_iterator rbegin() { return c.rbegin(); }
    reverse_iterator rend() { return c.rend(); }
    const_reverse_iterator rbegin() const { return c.rbegin(); }
    const_reverse_iterator rend() const { return c.rend(); }

    size_t size() const { return c.size(); }
    bool empty() const { return c.empty(); }
    size_t capacity() const { return c.capacity(); }
    void reserve(size_t count) { c.reserve(count); }
    void clear() { c.clear(); }
    void swap(sorted_vector& other)
    {
        std::swap(m_Compare, other.m_Compare);
        c.swap(other.c);
    }

    const value_compare& value_comp() const { return m_Compare; }

    // The storage in its kept order, for readers that fill it in stored order.
    container_type& get_vector() { return c; }
    const container_type& get_vector() const { return c; }

    // The first element not ordered before key.
    template<typename Key>
    iterator lower_bound(const Key& key) { return begin() + (lower_bound_index(key)); }
    template<typename Key>
    const_iterator lower_bound(const Key& key) const { return begin() + (lower_bound_index(key)); }

    template<typename Key>
    iterator find(const Key& key)
    {
        const iterator position = lower_bound(key);
        return position != end() && !m_Compare(key, *position) ? position : end();
    }

    template<typename Key>
    const_iterator find(const Key& key) const
    {
        const const_iterator position = lower_bound(key);
        return position != end() && !m_Compare(key, *position) ? position : end();
    }

    template<typename Key>
    size_t count(const Key& key) const { return find(key) != end() ? 1 : 0; }

    // An equivalent element is returned untouched with inserted = false.
    std::pair<iterator, bool> insert_one(const T& value)
    {
        const iterator position = lower_bound(value);
        if (position != end() && !m_Compare(value, *position))
            return std::pair<iterator, bool>(position, false);
        const size_t index = size_t(position - begin());
        insert_at(index, value);
        return std::pair<iterator, bool>(begin() + index, true);
    }

    template<typename Key>
    size_t erase(const Key& key)
    {
        const iterator position = find(key);
        if (position == end())
            return 0;
        c.erase(position);
        return 1;
    }

    iterator erase(iterator position) { return c.erase(position); }
    iterator erase(iterator first, iterator last) { return c.erase(first, last); }

protected:
    // At the end with spare capacity the element is built in place; anywhere
    // else the vector shifts the tail. A copy is taken first, so a value that
    // refers into the vector survives the shift.
    void insert_at(size_t index, const T& value)
    {
        if (index == c.size() && c.size() < c.capacity())
        {
            c.push_back(value);
            return;
        }
        T local(value);
        c.insert(c.begin() + index, std::move(local));
    }

    template<typename Key>
    size_t lower_bound_index(const Key& key) const
    {
        return size_t(LowerBound(c.begin(), c.size(), key, m_Compare) - c.begin());
    }

    Compare m_Compare;
    container_type c;
};

template<typename T, typename Compare, typename Allocator>
inline void swap(sorted_vector<T, Compare, Allocator>& a, sorted_vector<T, Compare, Allocator>& b)
{
    a.swap(b);
}
