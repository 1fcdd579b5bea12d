// The memory manager's allocation entry points (served by its TLSF heap)
// against glibc malloc and mimalloc, for small and mixed sizes on 1 and 8
// threads. Each iteration allocates and frees a fixed, pseudo-random sequence.

#include "Runtime/Allocator/MemoryMacros.h"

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
}

BENCHMARK_TEMPLATE(Small, EngineAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(Small, GlibcAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(Small, MimallocAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(Mixed, EngineAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(Mixed, GlibcAllocator)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(Mixed, MimallocAllocator)->Threads(1)->Threads(8)->UseRealTime();

BENCHMARK_MAIN();
