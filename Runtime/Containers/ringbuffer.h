#pragma once
// Single-producer single-consumer ring buffers. One thread writes and one
// thread reads at the same time without locks; both work on contiguous
// spans: ask for a span, fill or drain it, then commit how much was used.
//
//     size_t count = 64;
//     T* span = ring.write_ptr(count);   // count: at most 64, maybe 0
//     ... fill span[0 .. count) ...
//     ring.produce(count);
//
// basic_ringbuffer is the core over a storage base: fixed_ringbuffer_base (a
// heap array whose capacity is any positive count) or static_ringbuffer_base
// (N inline slots, N a power of two). The queue operations come from
// queue_ringbuffer_mixin (queue_ringbuffer_mixin.h), blocking from
// blocking_ringbuffer_mixin.h, growth from dynamic_ringbuffer.h.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Containers/queue_ringbuffer_mixin.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>
#include <utility>

// Heap storage of exactly the capacity given; a position maps to its slot by
// the remainder, so the capacity need not be a power of two.
template<typename T>
class fixed_ringbuffer_base
{
public:
    typedef T value_type;

    fixed_ringbuffer_base(size_t capacity, const MemLabelId& label)
        : m_Storage(capacity > 0 ? capacity : 1, label)
    {
    }

    size_t capacity() const { return m_Storage.size(); }

protected:
    size_t slot_index(uint64_t position) const { return static_cast<size_t>(position % m_Storage.size()); }
    T* slots() { return m_Storage.data(); }

private:
    dynamic_array<T> m_Storage;
};

// N inline slots, value-initialised; a position maps to its slot by a mask.
template<typename T, size_t N>
class static_ringbuffer_base
{
    static_assert(N > 0 && (N & (N - 1)) == 0, "a static ring buffer holds a power of two of elements");

public:
    typedef T value_type;

    static_ringbuffer_base() : m_Storage() {}

    size_t capacity() const { return N; }

protected:
    size_t slot_index(uint64_t position) const { return static_cast<size_t>(position & (N - 1)); }
    T* slots() { return m_Storage; }

private:
    T m_Storage[N];
};

// Positions count every element ever produced and consumed; they only grow.
// The size is write - read. Each lives alone on its cache line so that the
// two threads do not share one; commits are atomic additions, so elements
// written before a commit are visible to a reader that sees it.
template<typename T, typename StorageBase>
class alignas(64) basic_ringbuffer
{
public:
    typedef T value_type;

    template<typename... Args>
    explicit basic_ringbuffer(Args&&... args)
        : m_Storage(std::forward<Args>(args)...)
    {
        m_Read.value.store(0, std::memory_order_relaxed);
        m_Write.value.store(0, std::memory_order_relaxed);
    }

    // Producer. count: in, the most elements wanted; out, how many can be
    // written contiguously (limited by the free space and the storage end).
    T* write_ptr(size_t& count)
    {
        const uint64_t write = m_Write.value.load(std::memory_order_relaxed);
        const uint64_t read = m_Read.value.load(std::memory_order_acquire);
        const size_t capacity = m_Storage.capacity();
        const size_t index = m_Storage.slot_index(write);
        size_t available = capacity - index;
        const uint64_t space = read + capacity - write;
        if (space < available)
            available = static_cast<size_t>(space);
        if (count > available)
            count = available;
        return m_Storage.slots() + index;
    }

    void produce(size_t count) { m_Write.value.fetch_add(count, std::memory_order_acq_rel); }
    void write_commit(size_t count) { produce(count); }

    // Consumer. The pointer is valid (into the storage) even for a count of 0.
    T* read_ptr(size_t& count)
    {
        const uint64_t read = m_Read.value.load(std::memory_order_relaxed);
        const uint64_t write = m_Write.value.load(std::memory_order_acquire);
        const size_t index = m_Storage.slot_index(read);
        size_t available = m_Storage.capacity() - index;
        const uint64_t stored = write - read;
        if (stored < available)
            available = static_cast<size_t>(stored);
        if (count > available)
            count = available;
        return m_Storage.slots() + index;
    }

    void consume(size_t count) { m_Read.value.fetch_add(count, std::memory_order_acq_rel); }
    void read_commit(size_t count) { consume(count); }

    size_t size() const
    {
        return static_cast<size_t>(m_Write.value.load(std::memory_order_acquire) - m_Read.value.load(std::memory_order_acquire));
    }
    size_t capacity() const { return m_Storage.capacity(); }
    bool empty() const { return size() == 0; }

    basic_ringbuffer(const basic_ringbuffer&) = delete;
    basic_ringbuffer& operator=(const basic_ringbuffer&) = delete;

private:
    struct alignas(64) Position
    {
        std::atomic<uint64_t> value;
    };

    // Written by the consumer only.
    Position m_Read;
    // Written by the producer only.
    Position m_Write;

    struct Storage : StorageBase
    {
        using StorageBase::StorageBase;
        using StorageBase::slot_index;
        using StorageBase::slots;
    };
    Storage m_Storage;
};

template<typename T>
class fixed_ringbuffer : public queue_ringbuffer_mixin<basic_ringbuffer<T, fixed_ringbuffer_base<T> > >
{
public:
    fixed_ringbuffer(size_t capacity, const MemLabelId& label)
        : queue_ringbuffer_mixin<basic_ringbuffer<T, fixed_ringbuffer_base<T> > >(capacity, label)
    {
    }
};

template<typename T, size_t N>
class static_ringbuffer : public queue_ringbuffer_mixin<basic_ringbuffer<T, static_ringbuffer_base<T, N> > >
{
};
