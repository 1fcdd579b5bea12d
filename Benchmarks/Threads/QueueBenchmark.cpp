// Moving 64-bit values between threads: one producer and one consumer (the
// ring buffers, the stream buffer and the queues), and four producers with
// four consumers (the queues). Each run moves a fixed number of values and
// reports values per second; the peers are moodycamel::ConcurrentQueue and
// tbb::concurrent_queue.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Containers/dynamic_ringbuffer.h"
#include "Runtime/Containers/ringbuffer.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"

#include <benchmark/benchmark.h>
#include <concurrentqueue/concurrentqueue.h>
#include <tbb/concurrent_queue.h>

#include <stdint.h>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
    const uint64_t kValues = 1 << 20;
    const int kMpmcThreads = 4;

    void Finish(benchmark::State& state, uint64_t sum)
    {
        benchmark::DoNotOptimize(sum);
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kValues));
    }

    // Ring buffers, one value per span.
    template<typename Ring>
    uint64_t PassSingleValues(Ring& ring)
    {
        std::thread producer([&ring] {
            for (uint64_t value = 0; value < kValues;)
            {
                size_t count = 1;
                uint64_t* slot = ring.write_ptr(count);
                if (count == 0)
                    continue;
                *slot = value++;
                ring.produce(1);
            }
        });
        uint64_t sum = 0;
        for (uint64_t taken = 0; taken < kValues;)
        {
            size_t count = 1;
            const uint64_t* slot = ring.read_ptr(count);
            if (count == 0)
                continue;
            sum += *slot;
            ring.consume(1);
            ++taken;
        }
        producer.join();
        return sum;
    }

    // Ring buffers, spans of up to 64 values.
    template<typename Ring>
    uint64_t PassSpans(Ring& ring)
    {
        std::thread producer([&ring] {
            for (uint64_t value = 0; value < kValues;)
            {
                size_t count = kValues - value < 64 ? static_cast<size_t>(kValues - value) : 64;
                uint64_t* span = ring.write_ptr(count);
                for (size_t i = 0; i < count; ++i)
                    span[i] = value + i;
                ring.produce(count);
                value += count;
            }
        });
        uint64_t sum = 0;
        for (uint64_t taken = 0; taken < kValues;)
        {
            size_t count = 64;
            const uint64_t* span = ring.read_ptr(count);
            for (size_t i = 0; i < count; ++i)
                sum += span[i];
            ring.consume(count);
            taken += count;
        }
        producer.join();
        return sum;
    }

    void FixedRingbuffer_Single(benchmark::State& state)
    {
        uint64_t sum = 0;
        for (auto _ : state)
        {
            fixed_ringbuffer<uint64_t> ring(4096, kMemTest);
            sum += PassSingleValues(ring);
        }
        Finish(state, sum);
    }

    void StaticRingbuffer_Single(benchmark::State& state)
    {
        uint64_t sum = 0;
        for (auto _ : state)
        {
            static_ringbuffer<uint64_t, 4096> ring;
            sum += PassSingleValues(ring);
        }
        Finish(state, sum);
    }

    void DynamicRingbuffer_Single(benchmark::State& state)
    {
        uint64_t sum = 0;
        for (auto _ : state)
        {
            dynamic_ringbuffer<uint64_t> ring(4096, kMemTest);
            sum += PassSingleValues(ring);
        }
        Finish(state, sum);
    }

    void FixedRingbuffer_Spans64(benchmark::State& state)
    {
        uint64_t sum = 0;
        for (auto _ : state)
        {
            fixed_ringbuffer<uint64_t> ring(4096, kMemTest);
            sum += PassSpans(ring);
        }
        Finish(state, sum);
    }

    void StaticRingbuffer_Spans64(benchmark::State& state)
    {
        uint64_t sum = 0;
        for (auto _ : state)
        {
            static_ringbuffer<uint64_t, 4096> ring;
            sum += PassSpans(ring);
        }
        Finish(state, sum);
    }

    // The peer's counterpart of the spans: bulk calls of up to 64 values.
    // GCC 12 reports a false overflow inside the peer's enqueue_bulk.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
    void MoodycamelQueue_Bulk64(benchmark::State& state)
    {
        uint64_t sum = 0;
        for (auto _ : state)
        {
            moodycamel::ConcurrentQueue<uint64_t> queue;
            std::thread producer([&queue] {
                moodycamel::ProducerToken token(queue);
                uint64_t values[64];
                for (uint64_t value = 0; value < kValues; value += 64)
                {
                    for (uint64_t i = 0; i < 64; ++i)
                        values[i] = value + i;
                    queue.enqueue_bulk(token, values, 64);
                }
            });
            moodycamel::ConsumerToken token(queue);
            uint64_t values[64];
            for (uint64_t taken = 0; taken < kValues;)
            {
                const size_t count = queue.try_dequeue_bulk(token, values, 64);
                for (size_t i = 0; i < count; ++i)
                    sum += values[i];
                taken += count;
            }
            producer.join();
        }
        Finish(state, sum);
    }
#pragma GCC diagnostic pop

    // Every value published on its own, as a command stream does.
    void ThreadedStreamBuffer_Single(benchmark::State& state)
    {
        uint64_t sum = 0;
        for (auto _ : state)
        {
            ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 32768, kMemTest);
            std::thread producer([&buffer] {
                for (uint64_t value = 0; value < kValues; ++value)
                {
                    buffer.WriteValueType(value);
                    buffer.PublishWritePosition(ThreadedStreamBuffer::kSignalRelaxed);
                }
                buffer.PublishWritePosition(ThreadedStreamBuffer::kSignalGuaranteed);
            });
            for (uint64_t taken = 0; taken < kValues; ++taken)
            {
                sum += buffer.ReadValueType<uint64_t>();
                buffer.PublishReadPosition(ThreadedStreamBuffer::kSignalRelaxed);
            }
            buffer.PublishReadPosition(ThreadedStreamBuffer::kSignalGuaranteed);
            producer.join();
        }
        Finish(state, sum);
    }

    // The engine queue moves caller-owned nodes: producers take them from a
    // free stack, consumers give back the nodes they receive. Any node may end
    // up as the queue's sentinel, which the queue frees with its label, so
    // every node is allocated with that label.
    struct AtomicQueueWithPool
    {
        static const int kNodes = 8192;

        AtomicQueueWithPool()
            : queue(CreateAtomicQueue(kMemThread))
            , pool(CreateAtomicStack())
        {
            for (int i = 0; i < kNodes; ++i)
                pool->Push(new (kMemThread, 8, __FILE__, __LINE__) AtomicNode());
        }

        ~AtomicQueueWithPool()
        {
            while (AtomicNode* node = pool->Pop())
                free_alloc_internal(node, kMemThread);
            DestroyAtomicStack(pool);
            DestroyAtomicQueue(queue, kMemThread);
        }

        void Push(uint64_t value)
        {
            AtomicNode* node;
            while ((node = pool->Pop()) == nullptr)
            {
            }
            node->data[0] = reinterpret_cast<void*>(value);
            queue->Enqueue(node);
        }

        bool TryPop(uint64_t& value)
        {
            AtomicNode* node = queue->Dequeue();
            if (node == nullptr)
                return false;
            value = reinterpret_cast<uint64_t>(node->data[0]);
            pool->Push(node);
            return true;
        }

        AtomicQueue* queue;
        AtomicStack* pool;
    };

    struct MoodycamelQueue
    {
        void Push(uint64_t value) { queue.enqueue(value); }
        bool TryPop(uint64_t& value) { return queue.try_dequeue(value); }
        moodycamel::ConcurrentQueue<uint64_t> queue;
    };

    struct TbbQueue
    {
        void Push(uint64_t value) { queue.push(value); }
        bool TryPop(uint64_t& value) { return queue.try_pop(value); }
        tbb::concurrent_queue<uint64_t> queue;
    };

    template<typename Queue>
    uint64_t PassThroughQueue(Queue& queue, int producers, int consumers)
    {
        std::atomic<uint64_t> total(0);
        std::atomic<uint64_t> taken(0);
        std::vector<std::thread> threads;
        const uint64_t perProducer = kValues / static_cast<uint64_t>(producers);
        for (int p = 0; p < producers; ++p)
        {
            threads.emplace_back([&queue, perProducer, p] {
                for (uint64_t i = 0; i < perProducer; ++i)
                    queue.Push(static_cast<uint64_t>(p) * perProducer + i);
            });
        }
        auto consume = [&queue, &total, &taken] {
            uint64_t sum = 0;
            uint64_t value = 0;
            while (taken.load(std::memory_order_relaxed) < kValues)
            {
                if (queue.TryPop(value))
                {
                    sum += value;
                    taken.fetch_add(1, std::memory_order_relaxed);
                }
            }
            total.fetch_add(sum);
        };
        for (int c = 1; c < consumers; ++c)
            threads.emplace_back(consume);
        consume();
        for (std::thread& thread : threads)
            thread.join();
        return total.load();
    }

    template<typename Queue>
    void Queue_SingleProducerSingleConsumer(benchmark::State& state)
    {
        uint64_t sum = 0;
        for (auto _ : state)
        {
            Queue queue;
            sum += PassThroughQueue(queue, 1, 1);
        }
        Finish(state, sum);
    }

    template<typename Queue>
    void Queue_FourProducersFourConsumers(benchmark::State& state)
    {
        uint64_t sum = 0;
        for (auto _ : state)
        {
            Queue queue;
            sum += PassThroughQueue(queue, kMpmcThreads, kMpmcThreads);
        }
        Finish(state, sum);
    }
}

BENCHMARK(FixedRingbuffer_Single)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StaticRingbuffer_Single)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DynamicRingbuffer_Single)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FixedRingbuffer_Spans64)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StaticRingbuffer_Spans64)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MoodycamelQueue_Bulk64)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ThreadedStreamBuffer_Single)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Queue_SingleProducerSingleConsumer, AtomicQueueWithPool)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Queue_SingleProducerSingleConsumer, MoodycamelQueue)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Queue_SingleProducerSingleConsumer, TbbQueue)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Queue_FourProducersFourConsumers, AtomicQueueWithPool)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Queue_FourProducersFourConsumers, MoodycamelQueue)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Queue_FourProducersFourConsumers, TbbQueue)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "<AtomicQueueWithPool>", "<MoodycamelQueue>" }, { "<AtomicQueueWithPool>", "<TbbQueue>" }, { "FixedRingbuffer_Spans64", "MoodycamelQueue_Bulk64" }, { "StaticRingbuffer_Spans64", "MoodycamelQueue_Bulk64" } };
    return RunBenchmarkProgram(argc, argv, program);
}
