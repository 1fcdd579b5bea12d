#pragma once
// dynamic_block_array: a growable sequence whose elements never move. They
// live in blocks of N, each a separately allocated dynamic_array reserved to
// exactly N elements; growing adds blocks and never reallocates one, so an
// element's address holds until the element is removed. Shrinking keeps
// every block; only shrink_to_fit, clear and destruction free them.
// Element i is slot i % N of block i / N. Indices are not checked.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/AllocatorLabels.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <string.h>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

template<typename T, size_t N>
class dynamic_block_array
{
    static_assert(N > 0, "a block holds at least one element");

public:
    typedef T value_type;
    typedef size_t size_type;
    // A block of const elements is stored as a block of plain ones: the
    // array's own calls build and move them, its users only read.
    typedef typename std::remove_const<T>::type stored_type;
    typedef dynamic_array<stored_type> block_type;

    // How resize_with_resizer_internal changes the element count of a block.
    struct ResizerUninitialized
    {
        void operator()(block_type& block, size_t count) const { block.resize_uninitialized(count, kResizeExact); }
    };

    struct ResizerWithNoDefault
    {
        void operator()(block_type& block, size_t count) const { block.resize_initialized(count, kResizeExact); }
    };

    struct ResizerWithDefault
    {
        explicit ResizerWithDefault(const T& value) : m_Value(value) {}
        void operator()(block_type& block, size_t count) const { block.resize_initialized(count, m_Value, kResizeExact); }

        const T& m_Value;
    };

    template<bool IsConst>
    class iterator_base
    {
    public:
        typedef std::forward_iterator_tag iterator_category;
        typedef T value_type;
        typedef ptrdiff_t difference_type;
        typedef typename std::conditional<IsConst, const T*, T*>::type pointer;
        typedef typename std::conditional<IsConst, const T&, T&>::type reference;
        typedef typename std::conditional<IsConst, const dynamic_block_array*, dynamic_block_array*>::type owner_pointer;

        iterator_base() : m_Owner(nullptr), m_Index(0) {}
        iterator_base(owner_pointer owner, size_t index) : m_Owner(owner), m_Index(index) {}
        template<bool OtherConst, typename std::enable_if<IsConst && !OtherConst, int>::type = 0>
        iterator_base(const iterator_base<OtherConst>& other) : m_Owner(other.m_Owner), m_Index(other.m_Index) {}

        reference operator*() const { return (*m_Owner)[m_Index]; }
        pointer operator->() const { return &(*m_Owner)[m_Index]; }

        iterator_base& operator++()
        {
            ++m_Index;
            return *this;
        }

        iterator_base operator++(int)
        {
            iterator_base before = *this;
            ++m_Index;
            return before;
        }

        template<bool OtherConst>
        bool operator==(const iterator_base<OtherConst>& other) const { return m_Index == other.m_Index && m_Owner == other.m_Owner; }
        template<bool OtherConst>
        bool operator!=(const iterator_base<OtherConst>& other) const { return !(*this == other); }

    private:
        template<bool>
        friend class iterator_base;

        owner_pointer m_Owner;
        size_t m_Index;
    };

    typedef iterator_base<false> iterator;
    typedef iterator_base<true> const_iterator;

    dynamic_block_array() : dynamic_block_array(kMemDynamicArray) {}
    explicit dynamic_block_array(const MemLabelId& label)
        : m_Size(0)
        , m_Label(SetCurrentMemoryOwner(label))
        , m_Blocks(m_Label)
    {
    }

    ~dynamic_block_array() { clear(); }

    dynamic_block_array(const dynamic_block_array&) = delete;
    dynamic_block_array& operator=(const dynamic_block_array&) = delete;

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t capacity() const { return m_Blocks.size() * N; }

    T& operator[](size_t index) { return (*m_Blocks[index / N])[index % N]; }
    const T& operator[](size_t index) const { return (*m_Blocks[index / N])[index % N]; }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, m_Size); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_Size); }

    // Adds blocks until the capacity is at least count.
    void grow(size_t count)
    {
        while (count > m_Blocks.size() * N)
        {
            block_type* const block = new (m_Label, 8, "./Runtime/Utilities/dynamic_block_array", 295) block_type(m_Label);
            m_Blocks.push_back(block);
            if (block->capacity() < N)
                block->reserve(N);
        }
    }

    // A label-aware element gets the array's label.
    template<typename... Args>
    T& emplace_back(Args&&... args)
    {
        ++m_Size;
        grow(m_Size);
        return m_Blocks[(m_Size - 1) / N]->emplace_back(std::forward<Args>(args)...);
    }

    // One more slot, not constructed.
    T& emplace_back_uninitialized()
    {
        ++m_Size;
        grow(m_Size);
        return m_Blocks[(m_Size - 1) / N]->emplace_back_uninitialized();
    }

    // Destroys the last element; the array must not be empty.
    void pop_back()
    {
        block_type& block = *m_Blocks[(m_Size - 1) / N];
        block.erase(block.end() - 1);
        --m_Size;
    }

    void resize_uninitialized(size_t count) { resize_with_resizer_internal(count, ResizerUninitialized()); }
    void resize_initialized(size_t count) { resize_with_resizer_internal(count, ResizerWithNoDefault()); }
    void resize_initialized(size_t count, const T& value) { resize_with_resizer_internal(count, ResizerWithDefault(value)); }

    // Shrinking empties blocks without freeing them; growing constructs only
    // the new positions, the way the resizer says.
    template<typename Resizer>
    void resize_with_resizer_internal(size_t count, Resizer resizer)
    {
        const size_t oldSize = m_Size;
        if (count < oldSize)
        {
            resizer(*m_Blocks[count / N], count % N);
            for (size_t block = count / N + 1; block <= (oldSize - 1) / N; ++block)
                resizer(*m_Blocks[block], 0);
        }
        else if (count > oldSize)
        {
            grow(count);
            const size_t lastBlock = (count - 1) / N;
            for (size_t block = oldSize / N; block < lastBlock; ++block)
                resizer(*m_Blocks[block], N);
            resizer(*m_Blocks[lastBlock], count - lastBlock * N);
        }
        m_Size = count;
    }

    // Frees trailing blocks that hold no element.
    void shrink_to_fit()
    {
        const size_t keep = (m_Size + N - 1) / N;
        while (m_Blocks.size() > keep)
        {
            delete_block(m_Blocks.back());
            m_Blocks.back() = nullptr;
            m_Blocks.erase(m_Blocks.end() - 1);
        }
    }

    // Destroys every element and frees every block; capacity 0.
    void clear()
    {
        for (size_t i = 0; i < m_Blocks.size(); ++i)
            delete_block(m_Blocks[i]);
        m_Blocks.clear_dealloc();
        m_Size = 0;
    }

    // The destination is emptied (its buffer kept, grown to exactly size()
    // when smaller) and gets every element in index order under its label.
    void copy_to(dynamic_array<stored_type>& destination) const
    {
        destination.resize_initialized(0);
        if (m_Size > destination.capacity())
            destination.reserve(m_Size);
        size_t remaining = m_Size;
        for (size_t i = 0; remaining != 0; ++i)
        {
            const block_type& block = *m_Blocks[i];
            const size_t count = remaining < N ? remaining : N;
            destination.insert(destination.end(), block.begin(), block.begin() + count);
            remaining -= count;
        }
    }

    // Elements begin to end - 1 appended to destination, one insertion per block.
    void copy_range(dynamic_array<stored_type>& destination, size_t begin, size_t end) const
    {
        if (end <= begin)
            return;
        destination.reserve(destination.size() + (end - begin));
        for_each_block_piece(begin, end, [&destination](const T* first, size_t count) { destination.insert(destination.end(), first, first + count); });
    }

    // Elements begin to end - 1 written from the start of destination.
    void copy_range(stored_type* destination, size_t begin, size_t end) const
    {
        if (end <= begin)
            return;
        for_each_block_piece(begin, end, [&destination](const T* first, size_t count) {
            if constexpr (std::is_trivially_copyable<T>::value)
                memcpy(static_cast<void*>(destination), static_cast<const void*>(first), count * sizeof(T));
            else
            {
                for (size_t i = 0; i < count; ++i)
                    destination[i] = first[i];
            }
            destination += count;
        });
    }

private:
    void delete_block(block_type* block)
    {
        block->~block_type();
        free_alloc_internal(block, m_Label);
    }

    // Calls piece(first, count) for each run of the range that lies in one
    // block, in order.
    template<typename Piece>
    void for_each_block_piece(size_t begin, size_t end, Piece piece) const
    {
        size_t position = begin;
        while (position < end - end % N)
        {
            const size_t slot = position % N;
            piece(m_Blocks[position / N]->data() + slot, N - slot);
            position += N - slot;
        }
        if (position < end)
            piece(m_Blocks[position / N]->data() + position % N, end - position);
    }

    size_t m_Size;
    // Has passed through SetCurrentMemoryOwner; the blocks and their buffers
    // are allocated under it.
    MemLabelId m_Label;
    dynamic_array<block_type*> m_Blocks;
};
