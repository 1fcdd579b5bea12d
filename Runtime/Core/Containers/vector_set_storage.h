#pragma once
// What the array-backed sets (core::flat_set and the order-preserving vector
// sets) share: the one dynamic_array that holds their elements under the
// set's label, and what is answered from it alone.

#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>

namespace core
{
    namespace detail
    {
        template<typename T, size_t Align>
        class vector_set_storage
        {
        public:
            T* begin() { return m_Data.begin(); }
            T* end() { return m_Data.end(); }
            const T* begin() const { return m_Data.begin(); }
            const T* end() const { return m_Data.end(); }
            size_t size() const { return m_Data.size(); }
            bool empty() const { return m_Data.empty(); }
            size_t capacity() const { return m_Data.capacity(); }
            const MemLabelId& get_memory_label() const { return m_Data.get_memory_label(); }

        protected:
            explicit vector_set_storage(const MemLabelId& label) : m_Data(label) {}
            vector_set_storage(const MemLabelId& label, size_t capacity) : m_Data(label) { m_Data.reserve(capacity); }
            // Exactly the source's size, under its label.
            vector_set_storage(const vector_set_storage& other) : m_Data(other.m_Data) {}
            vector_set_storage(const vector_set_storage& other, const MemLabelId& label) : m_Data(label)
            {
                m_Data.assign(other.begin(), other.end());
            }

            // Elements are copied under this set's own label.
            vector_set_storage& operator=(const vector_set_storage& other)
            {
                m_Data = other.m_Data;
                return *this;
            }

            // The same elements in the same order, by the element's ==.
            bool has_same_elements(const vector_set_storage& other) const
            {
                if (size() != other.size())
                    return false;
                for (size_t i = 0; i < size(); ++i)
                {
                    if (!(m_Data[i] == other.m_Data[i]))
                        return false;
                }
                return true;
            }

            // The first element equal to value, by a linear search; end() when none.
            const T* find_linear(const T& value) const
            {
                for (const T* it = begin(); it != end(); ++it)
                {
                    if (*it == value)
                        return it;
                }
                return end();
            }

            dynamic_array<T, Align> m_Data;
        };
    }
}
