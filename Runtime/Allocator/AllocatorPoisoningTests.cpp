// The sanitizer build must see misuse of blocks from the engine's own pools.
// Each case misuses one block in a forked child and expects the sanitizer's
// report there; in other builds nothing is marked and the cases are skipped.

#include "Runtime/Allocator/AllocatorPoisoning.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/Allocator/OzmarDefaultAllocator.h"
#include "Runtime/Allocator/PageAllocator.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <stdio.h>
#include <string>

namespace AllocatorPoisoningTestsDetail
{
    enum Fault
    {
        kNoFault,
        kOneByteOverrun,
        kReadAfterFree,
        kDoubleFree,
    };

    // One way to get a block of a given size and give it back; a kind whose
    // blocks are never freed one by one has release == null.
    struct AllocatorKind
    {
        const char* name;
        size_t size;
        void* (*allocate)(void* state, size_t size);
        void (*release)(void* state, void* block);
        // An allocator that reports a second free itself, with this text.
        const char* ownDoubleFreeReport;
    };

    void* AllocateWithLabel(const MemLabelId& label, size_t size)
    {
        return malloc_internal(size, 16, label, kAllocateOptionNone, __FILE__, __LINE__);
    }

    // Bucket slots take the smallest blocks of the default label, its TLSF
    // heap the larger ones.
    void* AllocateDefault(void*, size_t size) { return AllocateWithLabel(kMemDefault, size); }
    void FreeDefault(void*, void* block) { free_alloc_internal(block, kMemDefault); }
    void* AllocateTemp(void*, size_t size) { return AllocateWithLabel(kMemTempAlloc, size); }
    void FreeTemp(void*, void* block) { free_alloc_internal(block, kMemTempAlloc); }
    void* AllocateTempJob(void*, size_t size) { return AllocateWithLabel(kMemTempJobAlloc, size); }
    void FreeTempJob(void*, void* block) { free_alloc_internal(block, kMemTempJobAlloc); }

    // The child ends right after the misuse: the pool and the page source
    // are never destroyed.
    MemoryPool* gPool = nullptr;

    void* AllocateFromPool(void*, size_t size)
    {
        gPool = new MemoryPool(kMemTest, false, "Canary", 64, 4096, 16);
        return gPool->Allocate(size);
    }

    void FreeToPool(void*, void* block) { gPool->Deallocate(block); }

    void* AllocatePage(void*, size_t size)
    {
        AtomicPageAllocator* pages = new AtomicPageAllocator("Canary", kMemTest);
        return pages->AllocatePage(size);
    }

    // A piece carved from a per-thread page, with the rest of the page free.
    void* AllocatePiece(void*, size_t size)
    {
        AtomicPageAllocator* pages = new AtomicPageAllocator("Canary", kMemTest);
        PerThreadPageAllocator* pieces = new PerThreadPageAllocator(*pages);
        return pieces->Reserve(size);
    }

    // The allocator that serves the labels with -systemallocator.
    typedef OzmarDefaultAllocator<LowLevelAllocator> SystemAllocator;
    SystemAllocator* gSystemAllocator = nullptr;

    void* AllocateFromSystem(void*, size_t size)
    {
        gSystemAllocator = new SystemAllocator("Canary");
        return gSystemAllocator->Allocate(size, 16);
    }

    void FreeToSystem(void*, void* block) { gSystemAllocator->Deallocate(block); }

    const AllocatorKind kKinds[] = {
        { "bucket", 4, &AllocateDefault, &FreeDefault, nullptr },
        { "dynamic heap", 1000, &AllocateDefault, &FreeDefault, nullptr },
        { "large heap block", 8 * 1024 * 1024, &AllocateDefault, &FreeDefault, nullptr },
        { "temporary stack", 24, &AllocateTemp, &FreeTemp, nullptr },
        { "thread-safe linear", 24, &AllocateTempJob, &FreeTempJob, "Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!" },
        { "memory pool", 40, &AllocateFromPool, &FreeToPool, nullptr },
        { "page", 4000, &AllocatePage, nullptr, nullptr },
        { "per-thread page piece", 40, &AllocatePiece, nullptr, nullptr },
        { "system allocator", 40, &AllocateFromSystem, &FreeToSystem, nullptr },
    };

    struct Misuse
    {
        const AllocatorKind* kind;
        Fault fault;
    };

    void Misbehave(void* userData)
    {
        const Misuse& misuse = *static_cast<const Misuse*>(userData);
        const AllocatorKind& kind = *misuse.kind;
        volatile char* block = static_cast<volatile char*>(kind.allocate(nullptr, kind.size));
        block[0] = 1;
        block[kind.size - 1] = 2;
        switch (misuse.fault)
        {
            case kNoFault:
                break;
            case kOneByteOverrun:
                block[kind.size] = 3;
                break;
            case kReadAfterFree:
                kind.release(nullptr, const_cast<char*>(block));
                (void)block[0];
                break;
            case kDoubleFree:
                kind.release(nullptr, const_cast<char*>(block));
                kind.release(nullptr, const_cast<char*>(block));
                break;
        }
        printf("no report\n");
    }

    // The child's whole console, for the failure message.
    std::string RunMisuse(const AllocatorKind& kind, Fault fault, bool& reported)
    {
        Misuse misuse = { &kind, fault };
        const ChildProcessResult result = RunInChildProcess(&Misbehave, &misuse);
        reported = !(result.exited && result.exitCode == 0) && result.output.find("ERROR: AddressSanitizer") != std::string::npos
            && result.output.find("no report") == std::string::npos;
        return result.output;
    }

    void ExpectReportForEachKind(Fault fault)
    {
#if defined(ENGINE_ALLOCATOR_POISONING)
        // An allocator's own report of a second free reaches the child's console.
        EnableFullLogOutputForCurrentTest();
        for (const AllocatorKind& kind : kKinds)
        {
            if (fault != kOneByteOverrun && kind.release == nullptr)
                continue;
            bool reported = false;
            const std::string output = RunMisuse(kind, fault, reported);
            if (fault == kDoubleFree && kind.ownDoubleFreeReport != nullptr)
                reported = output.find(kind.ownDoubleFreeReport) != std::string::npos;
            // A failure names the kind and shows the child's console.
            CHECK_EQUAL(std::string(kind.name) + ": reported", std::string(kind.name) + (reported ? ": reported" : ": not reported in\n" + output));
        }
#else
        (void)fault;
#endif
    }
}

using namespace AllocatorPoisoningTestsDetail;

UNIT_TEST_SUITE(AllocatorPoisoning)
{
    TEST(CorrectUse_IsNotReported_ForEachAllocatorKind)
    {
#if defined(ENGINE_ALLOCATOR_POISONING)
        for (const AllocatorKind& kind : kKinds)
        {
            bool reported = true;
            const std::string output = RunMisuse(kind, kNoFault, reported);
            const bool clean = !reported && output.find("no report") != std::string::npos;
            CHECK_EQUAL(std::string(kind.name) + ": clean", std::string(kind.name) + (clean ? ": clean" : ": not clean\n" + output));
        }
#endif
    }

    TEST(OneByteOverrun_IsReported_ForEachAllocatorKind)
    {
        ExpectReportForEachKind(kOneByteOverrun);
    }

    TEST(ReadAfterFree_IsReported_ForEachAllocatorKind)
    {
        ExpectReportForEachKind(kReadAfterFree);
    }

    TEST(DoubleFree_IsReported_ForEachAllocatorKind)
    {
        ExpectReportForEachKind(kDoubleFree);
    }
}
