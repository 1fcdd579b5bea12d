#pragma once
// blocking_ringbuffer_mixin: makes a ring buffer's producer wait while it is
// full and its consumer wait while it is empty. Each wait lasts until the
// other side commits or the ring is released, then the span is asked for
// once more, and whatever that grants is returned (0 included). A request
// of 0 never waits. A permanent release makes every later call return at
// once; a non-permanent one wakes each side once.
//
// blocking_fixed_ringbuffer, blocking_static_ringbuffer and
// blocking_dynamic_ringbuffer put the queue operations on top, so that
// push_back waits too.

#include "Runtime/Containers/dynamic_ringbuffer.h"
#include "Runtime/Containers/queue_ringbuffer_mixin.h"
#include "Runtime/Containers/ringbuffer.h"
#include "Runtime/Threads/CappedSemaphore.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>
#include <utility>

template<typename Base>
class blocking_ringbuffer_mixin : public Base
{
public:
    typedef typename Base::value_type value_type;

    template<typename... Args>
    explicit blocking_ringbuffer_mixin(Args&&... args)
        : Base(std::forward<Args>(args)...)
        , m_Released(0)
        , m_DataAvailable(1)
        , m_SpaceAvailable(1)
    {
    }

    value_type* write_ptr(size_t& count)
    {
        const size_t requested = count;
        value_type* span = Base::write_ptr(count);
        if (count == 0 && requested != 0 && m_Released.load(std::memory_order_acquire) == 0)
        {
            m_SpaceAvailable.WaitForSignal();
            count = requested;
            span = Base::write_ptr(count);
        }
        return span;
    }

    value_type* read_ptr(size_t& count)
    {
        const size_t requested = count;
        value_type* span = Base::read_ptr(count);
        if (count == 0 && requested != 0 && m_Released.load(std::memory_order_acquire) == 0)
        {
            m_DataAvailable.WaitForSignal();
            count = requested;
            span = Base::read_ptr(count);
        }
        return span;
    }

    // Both signal the other side, also for a count of 0.
    void produce(size_t count)
    {
        Base::produce(count);
        m_DataAvailable.Signal(1);
    }
    void write_commit(size_t count) { produce(count); }

    void consume(size_t count)
    {
        Base::consume(count);
        m_SpaceAvailable.Signal(1);
    }
    void read_commit(size_t count) { consume(count); }

    void release(bool permanent)
    {
        m_Released.store(permanent ? 1 : 0, std::memory_order_release);
        m_SpaceAvailable.Signal(1);
        m_DataAvailable.Signal(1);
    }

private:
    std::atomic<uint64_t> m_Released;
    // Cap 1: a signal given while nobody waits lets the next wait return at once.
    CappedSemaphore m_DataAvailable;
    CappedSemaphore m_SpaceAvailable;
};

template<typename T>
class blocking_fixed_ringbuffer
    : public queue_ringbuffer_mixin<blocking_ringbuffer_mixin<basic_ringbuffer<T, fixed_ringbuffer_base<T> > > >
{
public:
    blocking_fixed_ringbuffer(size_t capacity, const MemLabelId& label)
        : queue_ringbuffer_mixin<blocking_ringbuffer_mixin<basic_ringbuffer<T, fixed_ringbuffer_base<T> > > >(capacity, label)
    {
    }
};

template<typename T, size_t N>
class blocking_static_ringbuffer
    : public queue_ringbuffer_mixin<blocking_ringbuffer_mixin<basic_ringbuffer<T, static_ringbuffer_base<T, N> > > >
{
};

template<typename T>
class blocking_dynamic_ringbuffer : public queue_ringbuffer_mixin<blocking_ringbuffer_mixin<dynamic_ringbuffer_base<T> > >
{
public:
    blocking_dynamic_ringbuffer(size_t maxSize, const MemLabelId& label, size_t firstCapacity = 1)
        : queue_ringbuffer_mixin<blocking_ringbuffer_mixin<dynamic_ringbuffer_base<T> > >(maxSize, label, firstCapacity)
    {
    }
};
