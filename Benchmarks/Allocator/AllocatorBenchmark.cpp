// The memory manager's allocation entry points (served by its TLSF heap)
// against glibc malloc and mimalloc, for small and mixed sizes on 1 and 8
// threads. Each iteration allocates and frees a fixed, pseudo-random sequence.
// Then the hot paths side by side with the same two: temporary memory (the
// calling thread's stack, freed last-in first-out), small blocks (the bucket
// allocator) and job memory (the thread-safe linear allocator).

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Allocator/BucketAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>
#include <vector>

namespace
{
    struct EngineAllocator
    {
        static bool Available() { return true; }
        static void* Allocate(size_t size) { return malloc_internal(size, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__); }
        static void Free(void* pointer) { free_alloc_internal(pointer, kMemDefault); }
    };

    // kMemTempAlloc: the calling thread's stack allocator, set up by
    // TempAllocatorScope on every benchmark thread.
    struct EngineTempAllocator
    {
        static bool Available() { return true; }
        static void* Allocate(size_t size) { return malloc_internal(size, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__); }
        static void Free(void* pointer) { free_alloc_internal(pointer, kMemTempAlloc); }
    };

    // Set up as the default allocators set it up: 16-byte steps up to 128
    // bytes, one 16 MiB large block.
    BucketAllocator& SharedBucketAllocator()
    {
        static BucketAllocator* const allocator = new BucketAllocator("ALLOC_BUCKET", 16, 8, 16 * 1024 * 1024, 1);
        return *allocator;
    }

    struct EngineBucketAllocator
    {
        static bool Available() { return true; }
        static void* Allocate(size_t size) { return SharedBucketAllocator().Allocate(size, 16); }
        static void Free(void* pointer) { SharedBucketAllocator().Deallocate(pointer); }
    };

    // Like "ALLOC_TEMP_JOB_ASYNC": 1 MiB blocks, at most 64, no lifetime checks.
    ThreadsafeLinearAllocator& SharedJobAllocator()
    {
        static ThreadsafeLinearAllocator* const allocator = new ThreadsafeLinearAllocator(1024 * 1024, 64, 15, false, "ALLOC_TEMP_JOB_ASYNC");
        return *allocator;
    }

    struct EngineJobAllocator
    {
        static bool Available() { return true; }
        static void* Allocate(size_t size) { return SharedJobAllocator().Allocate(size, 16); }
        static void Free(void* pointer) { SharedJobAllocator().Deallocate(pointer); }
    };

    struct GlibcAllocator
    {
        static bool Available() { return true; }
        static void* Allocate(size_t size) { return malloc(size); }
        static void Free(void* pointer) { free(pointer); }
    };

    struct MimallocFunctions
    {
        MimallocFunctions()
        {
            void* library = dlopen("libmimalloc.so", RTLD_NOW | RTLD_LOCAL);
            if (library == nullptr)
                library = dlopen("libmimalloc.so.2", RTLD_NOW | RTLD_LOCAL);
            if (library != nullptr)
            {
                allocate = reinterpret_cast<void* (*)(size_t)>(dlsym(library, "mi_malloc"));
                free = reinterpret_cast<void (*)(void*)>(dlsym(library, "mi_free"));
            }
        }
        void* (*allocate)(size_t) = nullptr;
        void (*free)(void*) = nullptr;
    };

    const MimallocFunctions& Mimalloc()
    {
        static const MimallocFunctions functions;
        return functions;
    }

    struct MimallocAllocator
    {
        static bool Available() { return Mimalloc().allocate != nullptr && Mimalloc().free != nullptr; }
        static void* Allocate(size_t size) { return Mimalloc().allocate(size); }
        static void Free(void* pointer) { Mimalloc().free(pointer); }
    };

    uint32_t NextRandom(uint32_t& state)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    // Sizes 16 to 256 bytes.
    std::vector<size_t> SmallSizes(uint32_t seed)
    {
        std::vector<size_t> sizes(1000);
        for (size_t& size : sizes)
            size = 16 + NextRandom(seed) % 241;
        return sizes;
    }

    // Mostly small, spread over every power of two up to 64 KiB.
    std::vector<size_t> MixedSizes(uint32_t seed)
    {
        std::vector<size_t> sizes(1000);
        for (size_t& size : sizes)
        {
            const unsigned shift = 4 + NextRandom(seed) % 13;
            size = (size_t(1) << shift) + NextRandom(seed) % (size_t(1) << shift);
            if (size > 65536)
                size = 65536;
        }
        return sizes;
    }

    // Sizes 16 to 128 bytes: what the bucket allocator serves.
    std::vector<size_t> BucketSizes(uint32_t seed)
    {
        std::vector<size_t> sizes(1000);
        for (size_t& size : sizes)
            size = 16 + NextRandom(seed) % 113;
        return sizes;
    }

    // Job scratch memory: 16 bytes to 2 KiB.
    std::vector<size_t> JobSizes(uint32_t seed)
    {
        std::vector<size_t> sizes(1000);
        for (size_t& size : sizes)
            size = 16 + NextRandom(seed) % 2033;
        return sizes;
    }

    // Scratch buffers of 16 bytes to 4 KiB, nested a few deep at a time.
    std::vector<size_t> TemporarySizes(uint32_t seed)
    {
        std::vector<size_t> sizes(16);
        for (size_t& size : sizes)
            size = size_t(16) << (NextRandom(seed) % 9);
        return sizes;
    }

    // An engine thread has its own stack allocator (a job worker's 256 KiB);
    // the main thread got its own in main.
    class TempAllocatorScope
    {
    public:
        TempAllocatorScope() : m_Owned(GetMemoryManager().GetTempAllocatorSize() == 0)
        {
            if (m_Owned)
                GetMemoryManager().ThreadInitialize(256 * 1024);
        }
        ~TempAllocatorScope()
        {
            if (m_Owned)
                GetMemoryManager().ThreadCleanup();
        }

    private:
        bool m_Owned;
    };

    // Allocates the sequence, then frees it newest first.
    template<typename Allocator>
    void AllocateAndFreeNested(benchmark::State& state, const std::vector<size_t>& sizes)
    {
        std::vector<void*> blocks(sizes.size());
        for (auto _ : state)
        {
            for (size_t i = 0; i < sizes.size(); ++i)
            {
                blocks[i] = Allocator::Allocate(sizes[i]);
                *static_cast<char*>(blocks[i]) = char(i);
            }
            benchmark::ClobberMemory();
            for (size_t i = sizes.size(); i-- > 0;)
                Allocator::Free(blocks[i]);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sizes.size()));
    }

    // Allocates the whole sequence, then frees it in a scrambled order.
    template<typename Allocator>
    void AllocateAndFreeBatch(benchmark::State& state, const std::vector<size_t>& sizes)
    {
        std::vector<void*> blocks(sizes.size());
        std::vector<size_t> freeOrder(sizes.size());
        for (size_t i = 0; i < freeOrder.size(); ++i)
            freeOrder[i] = (i * 617) % freeOrder.size();
        for (auto _ : state)
        {
            for (size_t i = 0; i < sizes.size(); ++i)
            {
                blocks[i] = Allocator::Allocate(sizes[i]);
                *static_cast<char*>(blocks[i]) = char(i);
            }
            benchmark::ClobberMemory();
            for (size_t index : freeOrder)
                Allocator::Free(blocks[index]);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sizes.size()));
    }

    template<typename Allocator>
    void Small(benchmark::State& state)
    {
        if (!Allocator::Available())
        {
            state.SkipWithError("libmimalloc.so could not be opened");
            return;
        }
        AllocateAndFreeBatch<Allocator>(state, SmallSizes(2463534242u + uint32_t(state.thread_index())));
    }

    template<typename Allocator>
    void Mixed(benchmark::State& state)
    {
        if (!Allocator::Available())
        {
            state.SkipWithError("libmimalloc.so could not be opened");
            return;
        }
        AllocateAndFreeBatch<Allocator>(state, MixedSizes(88172645u + uint32_t(state.thread_index())));
    }

    template<typename Allocator>
    void Temporary(benchmark::State& state)
    {
        if (!Allocator::Available())
        {
            state.SkipWithError("libmimalloc.so could not be opened");
            return;
        }
        TempAllocatorScope scope;
        AllocateAndFreeNested<Allocator>(state, TemporarySizes(3141592653u + uint32_t(state.thread_index())));
    }

    template<typename Allocator>
    void SmallBlock(benchmark::State& state)
    {
        if (!Allocator::Available())
        {
            state.SkipWithError("libmimalloc.so could not be opened");
            return;
        }
        AllocateAndFreeBatch<Allocator>(state, BucketSizes(2718281828u + uint32_t(state.thread_index())));
    }

    template<typename Allocator>
    void JobTemporary(benchmark::State& state)
    {
        if (!Allocator::Available())
        {
            state.SkipWithError("libmimalloc.so could not be opened");
            return;
        }
        AllocateAndFreeBatch<Allocator>(state, JobSizes(1618033988u + uint32_t(state.thread_index())));
    }
}

BENCHMARK_TEMPLATE(Small, EngineAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(Small, GlibcAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(Small, MimallocAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(Mixed, EngineAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(Mixed, GlibcAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(Mixed, MimallocAllocator)->Threads(1)->Threads(8)->UseRealTime();

BENCHMARK_TEMPLATE(Temporary, EngineTempAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(Temporary, GlibcAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(Temporary, MimallocAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(SmallBlock, EngineBucketAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(SmallBlock, GlibcAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(SmallBlock, MimallocAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(JobTemporary, EngineJobAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(JobTemporary, GlibcAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(JobTemporary, MimallocAllocator)->Threads(1)->Threads(8)->UseRealTime();

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    for (const char* engine : { "<EngineAllocator>", "<EngineTempAllocator>", "<EngineBucketAllocator>", "<EngineJobAllocator>" })
    {
        program.peers.push_back({ engine, "<GlibcAllocator>" });
        program.peers.push_back({ engine, "<MimallocAllocator>" });
    }
    return RunBenchmarkProgram(argc, argv, program);
}
