#pragma once
// queue_ringbuffer_mixin: queue operations on top of a ring buffer's spans.
// The producer side (push_back, push_range) and the consumer side (front,
// pop_front, pop_range) keep the ring's one-writer, one-reader rule. Nothing
// is read from a source or written to a target unless the ring has room or
// data for it.

#include <stddef.h>
#include <utility>

template<typename Base>
class queue_ringbuffer_mixin : public Base
{
public:
    typedef typename Base::value_type value_type;

    template<typename... Args>
    explicit queue_ringbuffer_mixin(Args&&... args)
        : Base(std::forward<Args>(args)...)
    {
    }

    // False, and the value not read, when the ring is full.
    bool push_back(const value_type& value)
    {
        size_t count = 1;
        value_type* slot = this->write_ptr(count);
        if (count == 0)
            return false;
        *slot = value;
        this->produce(1);
        return true;
    }

    // Writes as many of [first, last) as fit, in contiguous runs; returns
    // how many.
    template<typename Iterator>
    size_t push_range(Iterator first, Iterator last)
    {
        size_t remaining = static_cast<size_t>(last - first);
        size_t written = 0;
        while (remaining > 0)
        {
            size_t count = remaining;
            value_type* span = this->write_ptr(count);
            if (count == 0)
                break;
            for (size_t i = 0; i < count; ++i)
                span[i] = first[i];
            this->produce(count);
            first += count;
            written += count;
            remaining -= count;
        }
        return written;
    }

    // Copies and consumes up to last - first of the oldest elements.
    template<typename Iterator>
    size_t pop_range(Iterator first, Iterator last)
    {
        size_t remaining = static_cast<size_t>(last - first);
        size_t taken = 0;
        while (remaining > 0)
        {
            size_t count = remaining;
            value_type* span = this->read_ptr(count);
            if (count == 0)
                break;
            for (size_t i = 0; i < count; ++i)
                first[i] = span[i];
            this->consume(count);
            first += count;
            taken += count;
            remaining -= count;
        }
        return taken;
    }

    // Consumes up to count of the oldest elements without copying them.
    size_t pop_range(size_t count)
    {
        size_t taken = 0;
        while (taken < count)
        {
            size_t available = count - taken;
            this->read_ptr(available);
            if (available == 0)
                break;
            this->consume(available);
            taken += available;
        }
        return taken;
    }

    // The oldest element; the ring must not be empty.
    value_type& front()
    {
        size_t count = 1;
        return *this->read_ptr(count);
    }

    // Null when empty.
    value_type* front_ptr()
    {
        size_t count = 1;
        value_type* element = this->read_ptr(count);
        return count != 0 ? element : nullptr;
    }

    value_type pop_front()
    {
        value_type element = front();
        this->consume(1);
        return element;
    }
};
