#pragma once
// vector_set: a set of distinct values in a sorted vector.

#include "Runtime/Utilities/sorted_vector.h"

template<typename T, typename Compare = std::less<T>, typename Allocator = std::allocator<T> >
class vector_set : public sorted_vector<T, Compare, Allocator>
{
public:
    typedef sorted_vector<T, Compare, Allocator> base_type;
    typedef typename base_type::iterator iterator;

    vector_set() {}
    explicit vector_set(const Compare& compare, const Allocator& allocator = Allocator()) : base_type(compare, allocator) {}

    std::pair<iterator, bool> insert(const T& value) { return this->insert_one(value); }
};
