#pragma once
// vector_map: a map kept as a sorted vector of key and value pairs, ordered
// by key alone. A mapped value may be changed in place; a key never is.

#include "Runtime/Utilities/sorted_vector.h"

#include <utility>

namespace vector_map_detail
{
    // Compares pairs, or a pair and a key, by the key.
    template<typename K, typename V, typename Compare>
    struct value_compare : Compare
    {
        value_compare() {}
        explicit value_compare(const Compare& compare) : Compare(compare) {}

        bool operator()(const std::pair<K, V>& a, const std::pair<K, V>& b) const { return key_less(a.first, b.first); }
        bool operator()(const std::pair<K, V>& a, const K& key) const { return key_less(a.first, key); }
        bool operator()(const K& key, const std::pair<K, V>& b) const { return key_less(key, b.first); }

    private:
        bool key_less(const K& a, const K& b) const { return static_cast<const Compare&>(*this)(a, b); }
    };
}

template<typename K, typename V, typename Compare = std::less<K>, typename Allocator = std::allocator<std::pair<K, V> > >
class vector_map : public sorted_vector<std::pair<K, V>, vector_map_detail::value_compare<K, V, Compare>, Allocator>
{
public:
    typedef sorted_vector<std::pair<K, V>, vector_map_detail::value_compare<K, V, Compare>, Allocator> base_type;
    typedef K key_type;
    typedef V mapped_type;
    typedef Compare key_compare;
    typedef typename base_type::value_type value_type;
    typedef typename base_type::iterator iterator;
    typedef typename base_type::const_iterator const_iterator;

    vector_map() {}
    explicit vector_map(const Compare& compare, const Allocator& allocator = Allocator())
        : base_type(typename base_type::value_compare(compare), allocator)
    {
    }

    std::pair<iterator, bool> insert(const value_type& value) { return this->insert_one(value); }

    // The mapped value of key, inserting key with a default-constructed value
    // (zero for numbers) when absent. The caller's key is only copied.
    V& find_or_insert(const K& key)
    {
        const size_t index = this->lower_bound_index(key);
        if (index == this->c.size() || this->m_Compare(key, this->c[index]))
            this->insert_at(index, value_type(key, V()));
        return this->c[index].second;
    }

    V& operator[](const K& key) { return find_or_insert(key); }
};
