#pragma once
// core::hash_map: a core::hash_set whose elements are pairs of a constant
// key and a value, hashed and compared on the key alone. Everything the set
// promises (table policy, labels, stable addresses) holds for the map. The
// pair is labelled when the key or the value takes a memory label; the map
// then builds both members under its own label.

#include "Runtime/Core/Containers/hash_set.h"
#include "Runtime/Core/Containers/pair.h"

#include <functional>

namespace core
{
    // The key's hasher applied to a pair, or to a key alone for lookups.
    template<typename H, typename K, typename V>
    struct hash_pair
    {
        template<bool L>
        uint32_t operator()(const pair<K, V, L>& element) const
        {
            return uint32_t(H()(element.first));
        }

        template<typename Key>
        uint32_t operator()(const Key& key) const
        {
            return uint32_t(H()(key));
        }
    };

    // The key equality applied to a pair's key; mapped values play no part.
    template<typename E, typename K, typename V>
    struct equal_pair
    {
        template<bool L>
        bool operator()(const pair<K, V, L>& a, const pair<K, V, L>& b) const
        {
            return E()(a.first, b.first);
        }

        template<bool L, typename Key>
        bool operator()(const pair<K, V, L>& a, const Key& key) const
        {
            return E()(a.first, key);
        }
    };

    template<typename K, typename V, typename H = hash<K>, typename E = std::equal_to<K> >
    class hash_map
    {
    public:
        static constexpr bool kPairHasLabel = is_label_aware<K>::value || is_label_aware<V>::value;

        typedef K key_type;
        typedef V mapped_type;
        typedef core::pair<const K, V, kPairHasLabel> value_type;
        typedef hash_set<value_type, hash_pair<H, const K, V>, equal_pair<E, const K, V> > table_type;
        typedef typename table_type::iterator iterator;
        typedef typename table_type::const_iterator const_iterator;
        typedef typename table_type::insert_result insert_result;
        typedef typename table_type::node node;
        typedef size_t size_type;

        hash_map() : m_Table(kMemHashMap) {}
        explicit hash_map(const MemLabelId& label) : m_Table(label) {}
        hash_map(const hash_map& other) : m_Table(other.m_Table) {}
        hash_map(const hash_map& other, const MemLabelId& label) : m_Table(other.m_Table, label) {}

        hash_map& operator=(const hash_map& other)
        {
            m_Table = other.m_Table;
            return *this;
        }

        void swap(hash_map& other) { m_Table.swap(other.m_Table); }

        size_t size() const { return m_Table.size(); }
        bool empty() const { return m_Table.empty(); }
        size_t bucket_count() const { return m_Table.bucket_count(); }
        const MemLabelId& get_memory_label() const { return m_Table.get_memory_label(); }

        iterator begin() { return m_Table.begin(); }
        iterator end() { return m_Table.end(); }
        const_iterator begin() const { return m_Table.begin(); }
        const_iterator end() const { return m_Table.end(); }

        template<typename Key>
        node* lookup(const Key& key) const { return m_Table.lookup(key); }
        template<typename Key>
        iterator find(const Key& key) { return m_Table.find(key); }
        template<typename Key>
        const_iterator find(const Key& key) const { return m_Table.find(key); }
        template<typename Key>
        size_t count(const Key& key) const { return m_Table.count(key); }

        // A held key keeps its value; inserted is false then.
        insert_result insert(const K& key, const V& value)
        {
            return m_Table.insert_key(key, [&key, &value](void* slot, const MemLabelId& label) { construct_pair(slot, key, value, label); });
        }

        insert_result insert(const value_type& element) { return insert(element.first, element.second); }

        template<typename InputIt>
        void insert(InputIt first, InputIt last)
        {
            for (; first != last; ++first)
                insert((*first).first, (*first).second);
        }

        // An absent key is inserted with a default-constructed value (zero for
        // numbers, an empty string under the map's label).
        V& operator[](const K& key)
        {
            node* const found = m_Table.lookup(key);
            if (found != m_Table.end().get_node())
                return found->value.second;
            return m_Table.insert_absent_key(key, [&key](void* slot, const MemLabelId& label) { new (slot) value_type(key, detail::pair_default_second_tag(), label); }).second;
        }

        template<typename Key>
        size_t erase(const Key& key) { return m_Table.erase(key); }
        void erase(iterator position) { m_Table.erase(position); }
        void erase(const_iterator position) { m_Table.erase(position); }
        void erase(const_iterator first, const_iterator last) { m_Table.erase(first, last); }

        void clear() { m_Table.clear(); }
        void clear_dealloc() { m_Table.clear_dealloc(); }
        void reserve(size_t count) { m_Table.reserve(count); }
        void shrink_to_fit() { m_Table.shrink_to_fit(); }

        // Keys only: two maps with the same keys and other values are equal.
        friend bool operator==(const hash_map& a, const hash_map& b) { return a.m_Table == b.m_Table; }
        friend bool operator!=(const hash_map& a, const hash_map& b) { return !(a.m_Table == b.m_Table); }

    private:
        static void construct_pair(void* slot, const K& key, const V& value, const MemLabelId& label)
        {
            if constexpr (kPairHasLabel)
                new (slot) value_type(key, value, label);
            else
            {
                (void)label;
                new (slot) value_type(key, value);
            }
        }

        table_type m_Table;
    };

    template<typename K, typename V, typename H, typename E>
    inline void swap(hash_map<K, V, H, E>& a, hash_map<K, V, H, E>& b)
    {
        a.swap(b);
    }
}
