#pragma once
// dynamic_array: the engine's growable contiguous array. Every array carries
// a memory label: its buffer is allocated, grown and freed under it, and
// elements that take a MemLabelId (strings, nested arrays, labelled records)
// are constructed with it. An array can wrap memory the caller owns
// (assign_external) and copies it into a buffer of its own on first growth.
//
// All buffer management is the non-template core below; the template only
// constructs, copies and destroys elements. Elements are relocated by
// copying their bytes, never by constructors, so no element type may point
// into itself. Indexing is not checked.

#include "Runtime/Allocator/MemoryLabels.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

enum ResizePolicy
{
    kResizePolicyDoubling = 0, // the larger of the request and twice the capacity
    kResizePolicyExact = 1, // exactly the request
    kResizeDoubling = kResizePolicyDoubling,
    kResizeExact = kResizePolicyExact
};

namespace dynamic_array_detail
{
    // The whole state of every dynamic array. The capacity word holds the
    // capacity shifted left by one; bit 0 is set while the buffer belongs to
    // someone else (external storage, never freed nor written past size).
    struct dynamic_array_data
    {
        void* m_data;
        MemLabelId m_label;
        size_t m_size;
        size_t m_capacity;

        explicit dynamic_array_data(const MemLabelId& label);

        size_t capacity() const { return m_capacity >> 1; }
        bool owns_data() const { return (m_capacity & 1) == 0; }

        // New capacity n (exact) or max(n, 2 x capacity) (doubling); the size
        // is kept. Owned storage is reallocated (0 frees it); external storage
        // is copied into a fresh block and let go. Returns the data pointer.
        void* resize_buffer(size_t n, ResizePolicy policy, size_t elementSize, size_t alignment);
        // Exactly n; callers ask only for more than the capacity.
        void reserve(size_t n, size_t elementSize, size_t alignment);
        // 1 from 0, else twice the capacity.
        void grow(size_t elementSize, size_t alignment);
        // Exchanges everything, labels included; each block is handed to the
        // allocation root of the label it travels with.
        void swap(dynamic_array_data& other);
        // Frees an owned buffer and returns to empty and owning.
        void deallocate();

    private:
        void* allocate(size_t capacity, size_t elementSize, size_t alignment, int line) const;
    };

    // Whether the array hands its label to the elements it constructs.
    template<typename T>
    struct is_label_aware
        : std::integral_constant<bool, std::is_constructible<T, MemLabelId>::value && !std::is_same<typename std::remove_cv<T>::type, MemLabelId>::value>
    {
    };

    // Marks the private constructor of scratch copies.
    struct scratch_copy_tag
    {
    };

    template<typename T>
    struct element_ops
    {
        static constexpr bool kLabelAware = is_label_aware<T>::value;

        static void construct_default(T* first, size_t count, const MemLabelId& label)
        {
            if constexpr (kLabelAware)
            {
                for (size_t i = 0; i < count; ++i)
                    new (first + i) T(label);
            }
            else if constexpr (!std::is_trivially_default_constructible<T>::value)
            {
                for (size_t i = 0; i < count; ++i)
                    new (first + i) T;
            }
        }

        // Zero bytes for trivial types.
        static void construct_value(T* first, size_t count, const MemLabelId& label)
        {
            if constexpr (kLabelAware)
            {
                for (size_t i = 0; i < count; ++i)
                    new (first + i) T(label);
            }
            else if constexpr (std::is_trivially_default_constructible<T>::value && std::is_trivially_copyable<T>::value)
            {
                if (count != 0)
                    memset(static_cast<void*>(first), 0, count * sizeof(T));
            }
            else
            {
                for (size_t i = 0; i < count; ++i)
                    new (first + i) T();
            }
        }

        // A label-aware copy is made under the array's label, never the source's.
        static void construct_copy(T* destination, const T& value, const MemLabelId& label)
        {
            if constexpr (kLabelAware && std::is_constructible<T, const T&, MemLabelId>::value)
            {
                new (destination) T(value, label);
            }
            else if constexpr (kLabelAware && std::is_copy_assignable<T>::value)
            {
                new (destination) T(label);
                *destination = value;
            }
            else
            {
                new (destination) T(value);
            }
        }

        static void construct_fill(T* first, size_t count, const T& value, const MemLabelId& label)
        {
            for (size_t i = 0; i < count; ++i)
                construct_copy(first + i, value, label);
        }

        static void construct_range(T* destination, const T* first, size_t count, const MemLabelId& label)
        {
            if constexpr (!kLabelAware && std::is_trivially_copyable<T>::value)
            {
                if (count != 0)
                    memcpy(static_cast<void*>(destination), static_cast<const void*>(first), count * sizeof(T));
            }
            else
            {
                for (size_t i = 0; i < count; ++i)
                    construct_copy(destination + i, first[i], label);
            }
        }

        static void destroy(T* first, size_t count)
        {
            if constexpr (!std::is_trivially_destructible<T>::value)
            {
                for (size_t i = 0; i < count; ++i)
                    first[i].~T();
            }
        }

        template<typename... Args>
        static void emplace(T* destination, const MemLabelId& label, Args&&... args)
        {
            if constexpr (kLabelAware && std::is_constructible<T, Args&&..., MemLabelId>::value)
                new (destination) T(std::forward<Args>(args)..., label);
            else
                new (destination) T(std::forward<Args>(args)...);
        }
    };

    template<typename T>
    inline bool points_into(const T* value, const T* first, size_t count)
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(value);
        const uintptr_t begin = reinterpret_cast<uintptr_t>(first);
        return address >= begin && address < begin + count * sizeof(T);
    }
}

template<typename T, size_t Align = 0>
class dynamic_array
{
public:
    typedef T value_type;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;
    typedef T& reference;
    typedef const T& const_reference;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T* iterator;
    typedef const T* const_iterator;
    typedef std::reverse_iterator<T*> reverse_iterator;
    typedef std::reverse_iterator<const T*> const_reverse_iterator;

    dynamic_array() : m_core(kMemDynamicArray) {}
    explicit dynamic_array(const MemLabelId& label) : m_core(label) {}

    // Exactly count elements, default-constructed (trivial ones left as they are).
    dynamic_array(size_t count, const MemLabelId& label) : m_core(label)
    {
        if (count == 0)
            return;
        resize_buffer_nocheck(count, kResizePolicyExact);
        m_core.m_size = count;
        ops::construct_default(data(), count, m_core.m_label);
    }

    dynamic_array(size_t count, const T& value, const MemLabelId& label) : m_core(label)
    {
        if (count == 0)
            return;
        resize_buffer_nocheck(count, kResizePolicyExact);
        m_core.m_size = count;
        ops::construct_fill(data(), count, value, m_core.m_label);
    }

    // The source's label; exactly the source's size; owning even when the
    // source is external.
    dynamic_array(const dynamic_array& other) : m_core(other.m_core.m_label)
    {
        const size_t count = other.size();
        if (count == 0)
            return;
        resize_buffer_nocheck(count, kResizePolicyExact);
        m_core.m_size = count;
        ops::construct_range(data(), other.data(), count, m_core.m_label);
    }

    // Takes the storage. An owned buffer moves to the new label's root and
    // the source is left empty with its label; external storage is shared
    // and the source left as it was.
    dynamic_array(dynamic_array&& other);

    ~dynamic_array()
    {
        if (m_core.m_data != nullptr && m_core.owns_data())
        {
            ops::destroy(data(), size());
            m_core.deallocate();
        }
    }

    // The target keeps its own label.
    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }

    // Same label identifier: the contents are exchanged and the source frees
    // the old ones; otherwise a copy, and the source keeps its contents.
    dynamic_array& operator=(dynamic_array&& other)
    {
        if (this == &other)
            return *this;
        if (m_core.m_label.identifier == other.m_core.m_label.identifier)
            m_core.swap(other.m_core);
        else
            assign(other.begin(), other.end());
        return *this;
    }

    void assign(const T* first, const T* last)
    {
        const size_t count = size_t(last - first);
        if (count != 0 && dynamic_array_detail::points_into(first, data(), size()))
        {
            // A range of this array would be destroyed before it is read.
            const dynamic_array copy(dynamic_array_detail::scratch_copy_tag(), first, count, kMemTempAlloc);
            assign(copy.begin(), copy.end());
            return;
        }
        destroy_owned(data(), size());
        m_core.m_size = 0;
        if (count > capacity())
            resize_buffer_nocheck(count, kResizePolicyExact);
        m_core.m_size = count;
        ops::construct_range(data(), first, count, m_core.m_label);
    }

    // Releases owned contents, then refers to [first, last) without owning it.
    void assign_external(T* first, T* last)
    {
        release();
        m_core.m_data = first;
        m_core.m_size = size_t(last - first);
        m_core.m_capacity = (m_core.m_size << 1) | 1;
    }

    void swap(dynamic_array& other) { m_core.swap(other.m_core); }

    // Empty and owning, even after external storage (which is let go).
    void clear_dealloc()
    {
        release();
        m_core.m_data = nullptr;
        m_core.m_size = 0;
        m_core.m_capacity = 0;
    }

    void reserve(size_t count)
    {
        if (count > capacity())
            m_core.reserve(count, sizeof(T), kAlignment());
    }

    void grow() { m_core.grow(sizeof(T), kAlignment()); }
    // n is never below the size.
    void resize_buffer_nocheck(size_t count, ResizePolicy policy) { m_core.resize_buffer(count, policy, sizeof(T), kAlignment()); }

    // Nothing is constructed or destroyed.
    void resize_uninitialized(size_t count, ResizePolicy policy = kResizePolicyExact)
    {
        if (count > capacity())
            resize_buffer_nocheck(count, policy);
        m_core.m_size = count;
    }

    // New elements value-initialised (zero for trivial types, the array's
    // label for label-aware ones); removed ones destroyed. Never shrinks.
    void resize_initialized(size_t count, ResizePolicy policy = kResizePolicyExact)
    {
        const size_t oldSize = size();
        if (count > capacity())
            resize_buffer_nocheck(count, policy);
        m_core.m_size = count;
        if (count > oldSize)
            ops::construct_value(data() + oldSize, count - oldSize, m_core.m_label);
        else
            destroy_owned(data() + count, oldSize - count);
    }

    void resize_initialized(size_t count, const T& value, ResizePolicy policy = kResizePolicyExact)
    {
        const size_t oldSize = size();
        if (count > capacity())
        {
            const size_t valueIndex = index_in_array(&value);
            resize_buffer_nocheck(count, policy);
            const T& source = valueIndex != npos_index() ? data()[valueIndex] : value;
            m_core.m_size = count;
            ops::construct_fill(data() + oldSize, count - oldSize, source, m_core.m_label);
            return;
        }
        m_core.m_size = count;
        if (count > oldSize)
            ops::construct_fill(data() + oldSize, count - oldSize, value, m_core.m_label);
        else
            destroy_owned(data() + count, oldSize - count);
    }

    void push_back(const T& value)
    {
        if (size() + 1 > capacity())
        {
            // The value may be one of this array's elements, which growth moves.
            const size_t valueIndex = index_in_array(&value);
            grow();
            const T& source = valueIndex != npos_index() ? data()[valueIndex] : value;
            ops::construct_copy(data() + size(), source, m_core.m_label);
        }
        else
        {
            ops::construct_copy(data() + size(), value, m_core.m_label);
        }
        ++m_core.m_size;
    }

    // Without arguments a label-aware element gets the array's label; with
    // arguments the matching constructor runs (with the label appended when
    // the element takes one there).
    template<typename... Args>
    T& emplace_back(Args&&... args)
    {
        if (size() + 1 > capacity())
        {
            if constexpr (sizeof...(Args) == 1 && (std::is_same<typename std::decay<Args>::type, T>::value && ...))
            {
                const size_t valueIndex = index_in_array(&args...);
                grow();
                T* const slot = data() + size();
                if (valueIndex != npos_index())
                    ops::construct_copy(slot, data()[valueIndex], m_core.m_label);
                else
                    ops::emplace(slot, m_core.m_label, std::forward<Args>(args)...);
                ++m_core.m_size;
                return *slot;
            }
            else
            {
                grow();
            }
        }
        T* const slot = data() + size();
        ops::emplace(slot, m_core.m_label, std::forward<Args>(args)...);
        ++m_core.m_size;
        return *slot;
    }

    // One more slot, not constructed.
    T& emplace_back_uninitialized()
    {
        if (size() + 1 > capacity())
            grow();
        return data()[m_core.m_size++];
    }

    T* insert(T* position, const T* first, const T* last)
    {
        const size_t index = size_t(position - data());
        const size_t count = size_t(last - first);
        if (count == 0)
            return data() + index;
        if (dynamic_array_detail::points_into(first, data(), size()))
        {
            // The range would move while the gap opens.
            const dynamic_array copy(dynamic_array_detail::scratch_copy_tag(), first, count, kMemTempAlloc);
            return insert(data() + index, copy.begin(), copy.end());
        }
        T* const gap = open_gap(index, count);
        ops::construct_range(gap, first, count, m_core.m_label);
        return gap;
    }

    T* insert(T* position, size_t count, const T& value)
    {
        const size_t index = size_t(position - data());
        if (count == 0)
            return data() + index;
        size_t valueIndex = index_in_array(&value);
        T* const gap = open_gap(index, count);
        if (valueIndex != npos_index())
        {
            if (valueIndex >= index)
                valueIndex += count;
            ops::construct_fill(gap, count, data()[valueIndex], m_core.m_label);
        }
        else
        {
            ops::construct_fill(gap, count, value, m_core.m_label);
        }
        return gap;
    }

    T* insert(T* position, const T& value) { return insert(position, 1, value); }

    // The range at the end.
    void append(const T* first, const T* last) { insert(end(), first, last); }

    T* erase(T* first, T* last)
    {
        const size_t count = size_t(last - first);
        destroy_owned(first, count);
        const size_t tail = size_t(end() - last);
        if (tail != 0 && count != 0)
            memmove(static_cast<void*>(first), static_cast<const void*>(last), tail * sizeof(T));
        m_core.m_size -= count;
        return first;
    }

    T* erase(T* position) { return erase(position, position + 1); }

    T* data() { return static_cast<T*>(m_core.m_data); }
    const T* data() const { return static_cast<const T*>(m_core.m_data); }
    size_t size() const { return m_core.m_size; }
    size_t capacity() const { return m_core.capacity(); }
    bool empty() const { return m_core.m_size == 0; }
    bool owns_data() const { return m_core.owns_data(); }
    const MemLabelId& get_memory_label() const { return m_core.m_label; }

    T& operator[](size_t index) { return data()[index]; }
    const T& operator[](size_t index) const { return data()[index]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[size() - 1]; }
    const T& back() const { return data()[size() - 1]; }

    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    const_reverse_iterator crbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator crend() const { return const_reverse_iterator(begin()); }

private:
    typedef dynamic_array_detail::element_ops<T> ops;

    // Only needs T when called, so the array of an incomplete type can be named.
    static constexpr size_t kAlignment() { return Align > alignof(T) ? Align : alignof(T); }
    static constexpr size_t npos_index() { return ~size_t(0); }

    // A scratch copy of count elements at first (elements of this array).
    dynamic_array(dynamic_array_detail::scratch_copy_tag, const T* first, size_t count, const MemLabelId& label) : m_core(label)
    {
        resize_buffer_nocheck(count, kResizePolicyExact);
        m_core.m_size = count;
        ops::construct_range(data(), first, count, m_core.m_label);
    }

    size_t index_in_array(const T* value) const
    {
        return dynamic_array_detail::points_into(value, data(), size()) ? size_t(value - data()) : npos_index();
    }

    // Grows by doubling when short, moves the tail up as bytes and returns
    // the gap of count unconstructed slots at index.
    T* open_gap(size_t index, size_t count)
    {
        const size_t oldSize = size();
        if (oldSize + count > capacity())
            resize_buffer_nocheck(oldSize + count, kResizePolicyDoubling);
        T* const gap = data() + index;
        if (oldSize != index)
            memmove(static_cast<void*>(gap + count), static_cast<const void*>(gap), (oldSize - index) * sizeof(T));
        m_core.m_size = oldSize + count;
        return gap;
    }

    // Elements in external storage belong to its owner.
    void destroy_owned(T* first, size_t count)
    {
        if (m_core.owns_data())
            ops::destroy(first, count);
    }

    void release()
    {
        if (m_core.m_data != nullptr && m_core.owns_data())
        {
            ops::destroy(data(), size());
            m_core.deallocate();
        }
    }

    dynamic_array_detail::dynamic_array_data m_core;
};

namespace dynamic_array_detail
{
    // The move constructor's hand-over, outside the template.
    void take_over(dynamic_array_data& destination, dynamic_array_data& source);
}

template<typename T, size_t Align>
dynamic_array<T, Align>::dynamic_array(dynamic_array&& other) : m_core(other.m_core.m_label)
{
    dynamic_array_detail::take_over(m_core, other.m_core);
}

template<typename T, size_t Align>
inline void swap(dynamic_array<T, Align>& a, dynamic_array<T, Align>& b)
{
    a.swap(b);
}

// Compiled once in dynamic_array_instances.cpp: the instances every other
// unit would otherwise compile again for itself.
extern template class dynamic_array<bool>;
extern template class dynamic_array<char>;
extern template class dynamic_array<const char*>;
extern template class dynamic_array<double>;
extern template class dynamic_array<float>;
extern template class dynamic_array<int>;
extern template class dynamic_array<long>;
extern template class dynamic_array<long long>;
extern template class dynamic_array<short>;
extern template class dynamic_array<signed char>;
extern template class dynamic_array<unsigned char>;
extern template class dynamic_array<unsigned char*>;
extern template class dynamic_array<unsigned int>;
extern template class dynamic_array<unsigned long>;
extern template class dynamic_array<unsigned short>;
extern template class dynamic_array<void*>;
extern template class dynamic_array<float, 16>;
extern template class dynamic_array<int, 16>;
extern template class dynamic_array<unsigned int, 16>;
extern template class dynamic_array<unsigned char, 4>;
extern template class dynamic_array<unsigned char, 16>;
extern template class dynamic_array<unsigned char, 32>;
extern template class dynamic_array<dynamic_array<float> >;
extern template class dynamic_array<dynamic_array<int> >;
extern template class dynamic_array<dynamic_array<unsigned int> >;
