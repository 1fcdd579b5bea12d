#pragma once
// core::order_preserving_vector_set_hashed: the order-preserving vector set
// with a core::hash_set of the same elements beside the array, so that
// membership costs a hash lookup. Positions are still found by a linear
// search of the array.

#include "Runtime/Core/Containers/hash_set.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>

namespace core
{
    template<typename T, size_t Align = 0>
    class order_preserving_vector_set_hashed
    {
    public:
        typedef T value_type;
        typedef size_t size_type;
        typedef T* iterator;
        typedef const T* const_iterator;

        order_preserving_vector_set_hashed() : m_Data(kMemDynamicArray), m_Set(kMemHashMap) {}
        explicit order_preserving_vector_set_hashed(const MemLabelId& label) : m_Data(label), m_Set(label) {}
        order_preserving_vector_set_hashed(const MemLabelId& label, size_t capacity) : m_Data(label), m_Set(label) { m_Data.reserve(capacity); }
        order_preserving_vector_set_hashed(const order_preserving_vector_set_hashed& other) : m_Data(other.m_Data), m_Set(other.m_Set) {}
        order_preserving_vector_set_hashed(const order_preserving_vector_set_hashed& other, const MemLabelId& label)
            : m_Data(label)
            , m_Set(other.m_Set, label)
        {
            m_Data.assign(other.begin(), other.end());
        }

        order_preserving_vector_set_hashed& operator=(const order_preserving_vector_set_hashed& other)
        {
            m_Data = other.m_Data;
            m_Set = other.m_Set;
            return *this;
        }

        iterator begin() { return m_Data.begin(); }
        iterator end() { return m_Data.end(); }
        const_iterator begin() const { return m_Data.begin(); }
        const_iterator end() const { return m_Data.end(); }
        size_t size() const { return m_Data.size(); }
        bool empty() const { return m_Data.empty(); }
        size_t capacity() const { return m_Data.capacity(); }
        const MemLabelId& get_memory_label() const { return m_Data.get_memory_label(); }

        // Appends the value unless it is held.
        void insert(const T& value)
        {
            if (m_Set.count(value) != 0)
                return;
            m_Data.push_back(value);
            m_Set.insert(value);
        }

        // Answered by the hash set alone.
        bool exists(const T& value) const { return m_Set.count(value) != 0; }
        bool does_not_exist(const T& value) const { return !exists(value); }

        iterator find(const T& value) { return const_cast<T*>(static_cast<const order_preserving_vector_set_hashed*>(this)->find(value)); }

        const_iterator find(const T& value) const
        {
            if (m_Set.count(value) == 0)
                return end();
            return find_in_array(value);
        }

        // The position the element had, now the next one; end() when absent.
        iterator erase(const T& value)
        {
            if (m_Set.erase(value) == 0)
                return end();
            return m_Data.erase(const_cast<T*>(find_in_array(value)));
        }

        iterator erase(const_iterator first, const_iterator last)
        {
            for (const T* it = first; it != last; ++it)
                m_Set.erase(*it);
            return m_Data.erase(const_cast<T*>(first), const_cast<T*>(last));
        }

        friend bool operator==(const order_preserving_vector_set_hashed& a, const order_preserving_vector_set_hashed& b)
        {
            if (a.size() != b.size())
                return false;
            for (size_t i = 0; i < a.size(); ++i)
            {
                if (!(a.m_Data[i] == b.m_Data[i]))
                    return false;
            }
            return true;
        }

        friend bool operator!=(const order_preserving_vector_set_hashed& a, const order_preserving_vector_set_hashed& b) { return !(a == b); }

    private:
        const_iterator find_in_array(const T& value) const
        {
            for (const T* it = begin(); it != end(); ++it)
            {
                if (*it == value)
                    return it;
            }
            return end();
        }

        dynamic_array<T, Align> m_Data;
        hash_set<T> m_Set;
    };
}
