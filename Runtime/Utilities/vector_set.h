#pragma once
// vector_set: a set of distinct values in a sorted vector.

#include "Runtime/Utilities/algorithm_utility.h"
#include "Runtime/Utilities/sorted_vector.h"

#include <algorithm>

template<typename T, typename Compare = std::less<T>, typename Allocator = std::allocator<T> >
class vector_set : public sorted_vector<T, Compare, Allocator>
{
public:
    typedef sorted_vector<T, Compare, Allocator> base_type;
    typedef typename base_type::iterator iterator;

    vector_set() {}
    explicit vector_set(const Compare& compare, const Allocator& allocator = Allocator()) : base_type(compare, allocator) {}

    std::pair<iterator, bool> insert(const T& value) { return this->insert_one(value); }

    // Read-only: writing through an index could break the order.
    const T& operator[](size_t index) const { return this->c[index]; }

    // Replaces the contents by [first, last): a stable sort, so of equivalent
    // elements the first in input order is the one kept.
    template<typename InputIterator>
    void assign_clear_duplicates(InputIterator first, InputIterator last)
    {
        this->c.assign(first, last);
        std::stable_sort(this->c.begin(), this->c.end(), this->m_Compare);
        this->c.erase(remove_duplicates(this->c.begin(), this->c.end(), this->m_Compare), this->c.end());
    }
};
