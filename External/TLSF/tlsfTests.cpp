#include "External/TLSF/tlsf.h"

#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

namespace
{
    // A pool in ordinary memory, 16-byte aligned.
    struct TestPool
    {
        explicit TestPool(size_t bytes) : size(bytes)
        {
            if (posix_memalign(&memory, 16, bytes) != 0)
                memory = nullptr;
            tlsf = tlsf_create_with_pool(memory, bytes);
        }
        ~TestPool() { free(memory); }

        void* memory = nullptr;
        size_t size;
        tlsf_t tlsf = nullptr;
    };

    struct WalkCounts
    {
        int used = 0;
        int free = 0;
        size_t freeBytes = 0;
    };

    void CountBlock(void*, size_t size, int used, void* user)
    {
        WalkCounts* counts = static_cast<WalkCounts*>(user);
        if (used)
        {
            ++counts->used;
        }
        else
        {
            ++counts->free;
            counts->freeBytes += size;
        }
    }

    WalkCounts Walk(tlsf_t tlsf)
    {
        WalkCounts counts;
        tlsf_walk_pool(tlsf, CountBlock, &counts);
        return counts;
    }

    bool IsAligned(const void* pointer, size_t alignment)
    {
        return (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) == 0;
    }

    // xorshift, so that the mixed workload is the same on every run.
    uint32_t NextRandom(uint32_t& state)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
}

UNIT_TEST_SUITE(TLSF)
{
    TEST(CreateWithPool_RefusesUnalignedOrTooSmallMemory)
    {
        TestPool pool(4096);
        CHECK_NULL(tlsf_create_with_pool(static_cast<char*>(pool.memory) + 8, 4000));
        CHECK_NULL(tlsf_create_with_pool(pool.memory, tlsf_pool_overhead()));
        CHECK_NULL(tlsf_create_with_pool(nullptr, 4096));
    }

    TEST(NewPool_IsOneFreeBlockOfThePoolLessOverhead)
    {
        TestPool pool(65536);
        CHECK_NOT_NULL(pool.tlsf);
        const WalkCounts counts = Walk(pool.tlsf);
        CHECK_EQUAL(0, counts.used);
        CHECK_EQUAL(1, counts.free);
        CHECK_EQUAL(size_t(65536) - tlsf_pool_overhead(), counts.freeBytes);
        CHECK_EQUAL(0, tlsf_check(pool.tlsf));
    }

    TEST(Malloc_GivesAlignedBlocksOfTheRoundedSize)
    {
        TestPool pool(65536);
        const size_t sizes[] = { 0, 1, 15, 16, 17, 100, 511, 512, 513, 1056, 4000 };
        for (size_t size : sizes)
        {
            void* block = tlsf_malloc(pool.tlsf, size);
            CHECK_NOT_NULL(block);
            CHECK(IsAligned(block, 16));
            const size_t expected = size < 16 ? 16 : (size + 15) & ~size_t(15);
            CHECK_EQUAL(expected, tlsf_block_size(block));
        }
        CHECK_EQUAL(0, tlsf_check(pool.tlsf));
    }

    TEST(Free_MergesNeighboursBackIntoOneBlock)
    {
        TestPool pool(65536);
        void* blocks[6];
        for (void*& block : blocks)
            block = tlsf_malloc(pool.tlsf, 1000);
        // Free out of order so that merges happen on both sides.
        const int order[] = { 1, 3, 0, 5, 2, 4 };
        for (int index : order)
        {
            tlsf_free(pool.tlsf, blocks[index]);
            CHECK_EQUAL(0, tlsf_check(pool.tlsf));
        }
        const WalkCounts counts = Walk(pool.tlsf);
        CHECK_EQUAL(0, counts.used);
        CHECK_EQUAL(1, counts.free);
    }

    TEST(Memalign_HonoursEveryAlignment)
    {
        TestPool pool(1 << 20);
        std::vector<void*> blocks;
        for (size_t alignment = 1; alignment <= 4096; alignment *= 2)
        {
            for (size_t size : { size_t(1), size_t(48), size_t(1000) })
            {
                void* block = tlsf_memalign(pool.tlsf, alignment, size);
                CHECK_NOT_NULL(block);
                CHECK(IsAligned(block, alignment < 16 ? 16 : alignment));
                CHECK(tlsf_block_size(block) >= size);
                blocks.push_back(block);
            }
        }
        CHECK_EQUAL(0, tlsf_check(pool.tlsf));
        for (void* block : blocks)
            tlsf_free(pool.tlsf, block);
        CHECK_EQUAL(1, Walk(pool.tlsf).free);
        CHECK_NULL(tlsf_memalign(pool.tlsf, 24, 16));
    }

    TEST(ReallocAlign_GrowsInPlaceIntoAFreeNeighbour)
    {
        TestPool pool(65536);
        void* block = tlsf_malloc(pool.tlsf, 256);
        memset(block, 0x5A, 256);
        void* grown = tlsf_realloc_align(pool.tlsf, block, 16, 4096);
        CHECK_EQUAL(block, grown);
        CHECK_EQUAL(size_t(4096), tlsf_block_size(grown));
        CHECK_EQUAL(0x5A, int(static_cast<unsigned char*>(grown)[255]));
        void* shrunk = tlsf_realloc_align(pool.tlsf, grown, 16, 64);
        CHECK_EQUAL(block, shrunk);
        CHECK_EQUAL(size_t(64), tlsf_block_size(shrunk));
        CHECK_EQUAL(0, tlsf_check(pool.tlsf));
    }

    TEST(ReallocAlign_MovesWhenBlockedAndKeepsContents)
    {
        TestPool pool(65536);
        unsigned char* block = static_cast<unsigned char*>(tlsf_malloc(pool.tlsf, 256));
        void* neighbour = tlsf_malloc(pool.tlsf, 256);
        for (int i = 0; i < 256; ++i)
            block[i] = static_cast<unsigned char>(i);
        unsigned char* moved = static_cast<unsigned char*>(tlsf_realloc_align(pool.tlsf, block, 128, 2048));
        CHECK(moved != block);
        CHECK(IsAligned(moved, 128));
        for (int i = 0; i < 256; ++i)
            CHECK_EQUAL(i, int(moved[i]));
        tlsf_free(pool.tlsf, neighbour);
        tlsf_free(pool.tlsf, moved);
        CHECK_EQUAL(1, Walk(pool.tlsf).free);
    }

    TEST(ReallocAlign_FailsWithoutTouchingTheBlock)
    {
        TestPool pool(16384);
        unsigned char* block = static_cast<unsigned char*>(tlsf_malloc(pool.tlsf, 1024));
        memset(block, 0x33, 1024);
        CHECK_NULL(tlsf_realloc_align(pool.tlsf, block, 16, 1 << 20));
        CHECK_EQUAL(size_t(1024), tlsf_block_size(block));
        CHECK_EQUAL(0x33, int(block[1023]));
        CHECK_EQUAL(0, tlsf_check(pool.tlsf));
        CHECK_NULL(tlsf_malloc(pool.tlsf, tlsf_block_size_max() + 1));
    }

    TEST(MixedWorkload_KeepsTheHeapConsistentAndContentsIntact)
    {
        TestPool pool(1 << 20);
        struct Live
        {
            unsigned char* pointer;
            size_t size;
            unsigned char fill;
        };
        std::vector<Live> live;
        uint32_t random = 12345;
        for (int step = 0; step < 20000; ++step)
        {
            const uint32_t choice = NextRandom(random) % 3;
            if (choice != 0 || live.empty())
            {
                const size_t size = 1 + NextRandom(random) % (choice == 1 ? 4000 : 200);
                const size_t alignment = size_t(1) << (NextRandom(random) % 8);
                unsigned char* pointer = static_cast<unsigned char*>(tlsf_memalign(pool.tlsf, alignment, size));
                if (pointer == nullptr)
                    continue;
                const unsigned char fill = static_cast<unsigned char>(step);
                memset(pointer, fill, size);
                live.push_back(Live{ pointer, size, fill });
            }
            else
            {
                const size_t index = NextRandom(random) % live.size();
                const Live entry = live[index];
                for (size_t i = 0; i < entry.size; i += 37)
                    CHECK_EQUAL(int(entry.fill), int(entry.pointer[i]));
                tlsf_free(pool.tlsf, entry.pointer);
                live[index] = live.back();
                live.pop_back();
            }
            if (step % 1000 == 0)
                CHECK_EQUAL(0, tlsf_check(pool.tlsf));
        }
        for (const Live& entry : live)
            tlsf_free(pool.tlsf, entry.pointer);
        CHECK_EQUAL(0, tlsf_check(pool.tlsf));
        CHECK_EQUAL(1, Walk(pool.tlsf).free);
    }
}
