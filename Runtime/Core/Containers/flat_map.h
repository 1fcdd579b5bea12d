#pragma once
// core::flat_map: a core::flat_set of key and value pairs ordered by key
// alone. The pair is labelled when the key or the value takes a memory
// label; the map then builds both members under its own label.

#include "Runtime/Core/Containers/LabelledConstruction.h"
#include "Runtime/Core/Containers/flat_set.h"
#include "Runtime/Core/Containers/pair.h"

#include <functional>

namespace core
{
    template<typename K, typename V, typename Compare = std::less<K>, size_t Align = 0>
    class flat_map : public flat_set<core::pair<K, V, is_label_aware<K>::value || is_label_aware<V>::value>, PairCompare<Compare>, Align>
    {
    public:
        typedef flat_set<core::pair<K, V, is_label_aware<K>::value || is_label_aware<V>::value>, PairCompare<Compare>, Align> base_type;
        typedef K key_type;
        typedef V mapped_type;
        typedef typename base_type::value_type value_type;
        typedef typename base_type::iterator iterator;
        typedef typename base_type::const_iterator const_iterator;
        typedef typename base_type::insert_result insert_result;

        explicit flat_map(const MemLabelId& label) : base_type(label) {}
        flat_map(const MemLabelId& label, size_t capacity) : base_type(label, capacity) {}
        flat_map(const flat_map& other) : base_type(other) {}
        flat_map(const flat_map& other, const MemLabelId& label) : base_type(other, label) {}

        flat_map& operator=(const flat_map& other)
        {
            base_type::operator=(other);
            return *this;
        }

        using base_type::insert;

        // A held key keeps its value; inserted is false then.
        insert_result insert(const K& key, const V& value)
        {
            iterator position = this->end();
            if (!this->empty() && !Compare()((this->end() - 1)->first, key))
            {
                position = this->lower_bound(key);
                if (!Compare()(key, position->first))
                    return insert_result(position, false);
            }
            return insert_result(&this->emplace_at(position, key, value), true);
        }

        // An absent key is inserted with a default-constructed value made
        // under the map's label.
        V& operator[](const K& key)
        {
            const iterator position = this->lower_bound(key);
            if (position != this->end() && !Compare()(key, position->first))
                return position->second;
            return this->emplace_at(position, key, detail::pair_default_second_tag()).second;
        }
    };
}
