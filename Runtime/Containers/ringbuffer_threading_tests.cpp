#include "Runtime/Containers/blocking_ringbuffer_mixin.h"
#include "Runtime/Containers/dynamic_ringbuffer.h"
#include "Runtime/Containers/ringbuffer.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Thread.h"

#include <stdint.h>

namespace RingbufferThreadingTestsDetail
{
    void Capacities(Testing::TestCaseEmitter<size_t>& emitter)
    {
        emitter.WithValues(1);
        emitter.WithValues(3);
        emitter.WithValues(5);
        emitter.WithValues(64);
        emitter.WithValues(100);
    }

    // A producer on its own thread; the test thread consumes.
    template<typename Ring>
    struct SpanProducer
    {
        static void* Run(void* userData)
        {
            SpanProducer* producer = static_cast<SpanProducer*>(userData);
            uint64_t next = 0;
            while (next < producer->count)
            {
                size_t granted = producer->chunk;
                uint64_t* span = producer->ring->write_ptr(granted);
                // Full: let the consumer run rather than hammer its counter.
                if (granted == 0)
                {
                    CurrentThread::Yield();
                    continue;
                }
                for (size_t i = 0; i < granted; ++i)
                    span[i] = next + i;
                producer->ring->produce(granted);
                next += granted;
            }
            return nullptr;
        }

        Ring* ring;
        uint64_t count;
        size_t chunk;
    };

    // Returns the number of elements that were not the next in sequence.
    template<typename Ring>
    uint64_t ConsumeSpans(Ring& ring, uint64_t count, size_t chunk)
    {
        uint64_t next = 0;
        uint64_t mismatches = 0;
        while (next < count)
        {
            size_t granted = chunk;
            const uint64_t* span = ring.read_ptr(granted);
            if (granted == 0)
            {
                CurrentThread::Yield();
                continue;
            }
            for (size_t i = 0; i < granted; ++i)
                mismatches += span[i] != next + i ? 1 : 0;
            ring.consume(granted);
            next += granted;
        }
        return mismatches;
    }

    template<typename Ring>
    uint64_t PassThroughThreads(Ring& ring, uint64_t count, size_t chunk)
    {
        SpanProducer<Ring> producer = { &ring, count, chunk };
        Thread thread;
        thread.Run(&SpanProducer<Ring>::Run, &producer);
        const uint64_t mismatches = ConsumeSpans(ring, count, chunk);
        thread.WaitForExit();
        return mismatches;
    }

    template<typename Ring>
    struct BlockingPusher
    {
        static void* Run(void* userData)
        {
            BlockingPusher* pusher = static_cast<BlockingPusher*>(userData);
            for (uint64_t value = 0; value < pusher->count; ++value)
            {
                // A blocking push waits once; try again until it is in.
                while (!pusher->ring->push_back(value))
                {
                }
            }
            return nullptr;
        }

        Ring* ring;
        uint64_t count;
    };

    template<typename Ring>
    uint64_t PushThroughBlocking(Ring& ring, uint64_t count)
    {
        BlockingPusher<Ring> pusher = { &ring, count };
        Thread thread;
        thread.Run(&BlockingPusher<Ring>::Run, &pusher);
        // The reader blocks while the ring is empty.
        const uint64_t mismatches = ConsumeSpans(ring, count, 64);
        thread.WaitForExit();
        return mismatches;
    }
}

using namespace RingbufferThreadingTestsDetail;

UNIT_TEST_SUITE(RingbufferWrap)
{
    TEST(WritePtr_AtTheStorageEnd_GrantsTheRunUpToIt_ThenTheRest)
    {
        fixed_ringbuffer<uint64_t> ring(64, kMemTest);
        size_t count = 60;
        ring.write_ptr(count);
        ring.produce(count);
        ring.read_ptr(count);
        ring.consume(count);

        count = 64;
        uint64_t* tail = ring.write_ptr(count);
        CHECK_EQUAL(4u, count);
        ring.produce(count);
        count = 64;
        uint64_t* head = ring.write_ptr(count);
        CHECK_EQUAL(60u, count);
        CHECK_EQUAL(tail - 60, head);
    }

    PARAMETRIC_TEST(FixedRing_AnyCapacity_ReadsBackAcrossManyWraps, Capacities, size_t capacity)
    {
        fixed_ringbuffer<uint64_t> ring(capacity, kMemTest);
        CHECK_EQUAL(capacity, ring.capacity());
        uint64_t written = 0;
        uint64_t read = 0;
        uint64_t mismatches = 0;
        // Uneven chunks so that every slot is a chunk start at some point.
        for (int round = 0; round < 1000; ++round)
        {
            size_t count = 1 + round % 4;
            uint64_t* span = ring.write_ptr(count);
            for (size_t i = 0; i < count; ++i)
                span[i] = written++;
            ring.produce(count);
            count = 1 + round % 3;
            const uint64_t* out = ring.read_ptr(count);
            for (size_t i = 0; i < count; ++i)
                mismatches += out[i] != read++ ? 1 : 0;
            ring.consume(count);
        }
        CHECK_EQUAL(0u, mismatches);
        CHECK_EQUAL(written - read, static_cast<uint64_t>(ring.size()));
    }

    TEST(DynamicRing_OfMaximum64_HoldsLinksOf1To64_AndKeepsTheLastOne)
    {
        dynamic_ringbuffer<uint64_t> ring(64, kMemTest);
        CHECK_EQUAL(1u, ring.capacity());
        uint64_t value = 0;
        while (ring.push_back(value))
            ++value;
        CHECK_EQUAL(127u, value);
        CHECK_EQUAL(127u, ring.capacity());
        CHECK_EQUAL(127u, ring.size());
        uint64_t mismatches = 0;
        for (uint64_t expected = 0; expected < 127; ++expected)
            mismatches += ring.pop_front() != expected ? 1 : 0;
        CHECK_EQUAL(0u, mismatches);
        CHECK(ring.empty());
        CHECK_EQUAL(64u, ring.capacity());
    }

    TEST(DynamicRing_FirstLinkLargerThanOne_DoublesUpToTheMaximum)
    {
        dynamic_ringbuffer<uint64_t> ring(100, kMemTest, 30);
        uint64_t value = 0;
        while (ring.push_back(value))
            ++value;
        // Links of 30, 60 and 100 (the maximum caps the doubling).
        CHECK_EQUAL(190u, value);
        CHECK_EQUAL(190u, ring.capacity());
    }
}

INTEGRATION_TEST_SUITE(RingbufferThreads)
{
    const uint64_t kValues = 1000000;
    const uint64_t kBlockingValues = 250000;

    // A capacity that is not a power of two, and chunks that do not divide it.
    TEST(FixedRing_SpansBetweenTwoThreads_ArriveInOrder)
    {
        fixed_ringbuffer<uint64_t> ring(100, kMemTest);
        CHECK_EQUAL(0u, PassThroughThreads(ring, kValues, 7));
    }

    TEST(StaticRing_SpansBetweenTwoThreads_ArriveInOrder)
    {
        static_ringbuffer<uint64_t, 64> ring;
        CHECK_EQUAL(0u, PassThroughThreads(ring, kValues, 5));
    }

    // The producer grows the chain while the consumer retires links.
    TEST(DynamicRing_SpansBetweenTwoThreads_ArriveInOrder)
    {
        dynamic_ringbuffer<uint64_t> ring(1000, kMemTest);
        CHECK_EQUAL(0u, PassThroughThreads(ring, kValues, 7));
        CHECK(ring.capacity() <= 1000);
    }

    TEST(BlockingFixedRing_BothSidesWaiting_ArriveInOrder)
    {
        blocking_fixed_ringbuffer<uint64_t> ring(100, kMemTest);
        CHECK_EQUAL(0u, PushThroughBlocking(ring, kBlockingValues));
    }

    TEST(BlockingDynamicRing_BothSidesWaiting_ArriveInOrder)
    {
        blocking_dynamic_ringbuffer<uint64_t> ring(256, kMemTest);
        CHECK_EQUAL(0u, PushThroughBlocking(ring, kBlockingValues));
    }
}
