#pragma once
// dynamic_ringbuffer: a ring buffer that grows by chaining further rings
// (links). When the newest link is full the producer appends one of twice
// its capacity, as long as the total capacity is below the maximum size;
// the consumer frees each link it has emptied once a newer one exists. The
// producer alone moves the tail and the next pointers, the consumer alone
// the head, so it needs no lock either. With a maximum size M and a first
// link of at most M the ring holds at least M and fewer than 2 * M elements.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Containers/ringbuffer.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>

template<typename T>
class dynamic_ringbuffer_base
{
public:
    typedef T value_type;

    struct link : basic_ringbuffer<T, fixed_ringbuffer_base<T> >
    {
        link(size_t capacity, const MemLabelId& label)
            : basic_ringbuffer<T, fixed_ringbuffer_base<T> >(capacity, label)
            , next(nullptr)
        {
        }

        // Published by the producer once the link is fully built.
        std::atomic<link*> next;
    };

    dynamic_ringbuffer_base(size_t maxSize, const MemLabelId& label, size_t firstCapacity = 1)
        : m_MaxSize(maxSize)
        , m_Label(label)
        , m_Head(NewLink(firstCapacity > 0 ? firstCapacity : 1))
        , m_Tail(m_Head)
        , m_TotalCapacity(m_Head->capacity())
    {
    }

    ~dynamic_ringbuffer_base()
    {
        link* current = m_Head;
        while (current != nullptr)
        {
            link* next = current->next.load(std::memory_order_relaxed);
            delete_internal(current, m_Label);
            current = next;
        }
        m_Head = m_Tail = nullptr;
    }

    // Producer: grows when the newest link is full.
    T* write_ptr(size_t& count)
    {
        const size_t requested = count;
        T* span = m_Tail->write_ptr(count);
        if (count == 0 && requested != 0 && m_TotalCapacity.load(std::memory_order_acquire) < m_MaxSize)
        {
            const size_t doubled = 2 * m_Tail->capacity();
            link* grown = NewLink(doubled < m_MaxSize ? doubled : m_MaxSize);
            m_TotalCapacity.fetch_add(grown->capacity(), std::memory_order_acq_rel);
            m_Tail->next.store(grown, std::memory_order_release);
            m_Tail = grown;
            count = requested;
            span = m_Tail->write_ptr(count);
        }
        return span;
    }

    void produce(size_t count) { m_Tail->produce(count); }
    void write_commit(size_t count) { produce(count); }

    // Consumer: leaves an emptied link once a newer one exists.
    T* read_ptr(size_t& count)
    {
        const size_t requested = count;
        T* span = m_Head->read_ptr(count);
        if (count == 0 && requested != 0)
        {
            link* next = m_Head->next.load(std::memory_order_acquire);
            if (next != nullptr)
            {
                // The producer may have written here before it moved on.
                count = requested;
                span = m_Head->read_ptr(count);
                if (count == 0)
                {
                    link* emptied = m_Head;
                    m_Head = next;
                    m_TotalCapacity.fetch_sub(emptied->capacity(), std::memory_order_acq_rel);
                    delete_internal(emptied, m_Label);
                    count = requested;
                    span = m_Head->read_ptr(count);
                }
            }
        }
        return span;
    }

    void consume(size_t count) { m_Head->consume(count); }
    void read_commit(size_t count) { consume(count); }

    // The sum of the links' capacities.
    size_t capacity() const { return m_TotalCapacity.load(std::memory_order_acquire); }
    // Consumer side: the links are walked from the head.
    size_t size() const
    {
        size_t total = 0;
        for (const link* current = m_Head; current != nullptr; current = current->next.load(std::memory_order_acquire))
            total += current->size();
        return total;
    }
    bool empty() const { return size() == 0; }

    dynamic_ringbuffer_base(const dynamic_ringbuffer_base&) = delete;
    dynamic_ringbuffer_base& operator=(const dynamic_ringbuffer_base&) = delete;

private:
    link* NewLink(size_t capacity) { return new (m_Label, alignof(link), __FILE__, __LINE__) link(capacity, m_Label); }

    uint64_t m_MaxSize;
    MemLabelId m_Label;
    link* m_Head; // the consumer's
    link* m_Tail; // the producer's
    // Changed by both sides: the producer adds, the consumer subtracts.
    std::atomic<size_t> m_TotalCapacity;
};

template<typename T>
class dynamic_ringbuffer : public queue_ringbuffer_mixin<dynamic_ringbuffer_base<T> >
{
public:
    dynamic_ringbuffer(size_t maxSize, const MemLabelId& label, size_t firstCapacity = 1)
        : queue_ringbuffer_mixin<dynamic_ringbuffer_base<T> >(maxSize, label, firstCapacity)
    {
    }
};
