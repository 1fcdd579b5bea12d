#include "Runtime/Allocator/AllocationHeader.h"

#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OzmarDefaultAllocator.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/OptimizerPrevent.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <string.h>
#include <string>

namespace
{
    unsigned char* AllocateTestBuffer(size_t size)
    {
        return static_cast<unsigned char*>(malloc_internal(size, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__));
    }

    uint32_t ReadWord(const unsigned char* address)
    {
        uint32_t word;
        memcpy(&word, address, sizeof(word));
        return word;
    }
}

UNIT_TEST_SUITE(AllocationSizeHeader)
{
    TEST(InitAllocationSizeHeader_initializedWithoutPadding_HaveProperValues)
    {
        unsigned char* memory = AllocateTestBuffer(32);
        AllocationSizeHeader* header = reinterpret_cast<AllocationSizeHeader*>(memory);
        header->InitAllocationSizeHeader(0, 32);
        CHECK(!header->HasPadding());
        CHECK_EQUAL(size_t(32), header->GetRequestedSize());
        CHECK_EQUAL(size_t(0), header->GetPaddingCount());
        free_alloc_internal(memory, kMemTest);
    }

    TEST(InitAllocationSizeHeader_initializedWithoutPadding_DontSetPaddingPattern)
    {
        unsigned char* memory = AllocateTestBuffer(32);
        reinterpret_cast<AllocationSizeHeader*>(memory)->InitAllocationSizeHeader(0, 32);
        CHECK_NOT_EQUAL(171, int(memory[0]));
        free_alloc_internal(memory, kMemTest);
    }

    TEST(InitAllocationSizeHeader_initializeWithPadding_HaveProperValues)
    {
        unsigned char* memory = AllocateTestBuffer(40);
        AllocationSizeHeader* header = reinterpret_cast<AllocationSizeHeader*>(memory + 8);
        header->InitAllocationSizeHeader(8, 32);
        CHECK(header->HasPadding());
        CHECK_EQUAL(size_t(32), header->GetRequestedSize());
        CHECK_EQUAL(size_t(8), header->GetPaddingCount());
        free_alloc_internal(memory, kMemTest);
    }

    TEST(InitAllocationSizeHeader_initializeWitPadding4Bytes_SetPaddingSize)
    {
        unsigned char* memory = AllocateTestBuffer(40);
        reinterpret_cast<AllocationSizeHeader*>(memory + 4)->InitAllocationSizeHeader(4, 32);
        CHECK_EQUAL(9u, ReadWord(memory));
        free_alloc_internal(memory, kMemTest);
    }

    TEST(InitAllocationSizeHeader_initializeWitPaddingGreaterThan4Bytes_SetPaddingSizeAndPattern)
    {
        unsigned char* memory = AllocateTestBuffer(40);
        reinterpret_cast<AllocationSizeHeader*>(memory + 8)->InitAllocationSizeHeader(8, 32);
        CHECK_EQUAL(0xABABABABu, ReadWord(memory));
        CHECK_EQUAL(0x11u, ReadWord(memory + 4));
        free_alloc_internal(memory, kMemTest);
    }
}

UNIT_TEST_SUITE(AllocationHeader)
{
    const size_t kAllocationAlign = 16;
    const size_t kBufferSize = 128;
    const size_t kRequestedSize = 48;
    const int kValidateParam = 20170201;

    // The padding scenarios every parametric test of the suite runs.
    void PaddingCases(Testing::TestCaseEmitter<unsigned>& emitter)
    {
        emitter.WithName("No Padding").WithValues(0);
        emitter.WithName("4 Bytes Padding").WithValues(4);
        emitter.WithName("8 Bytes Padding").WithValues(8);
    }

    // Distance from the raw pointer to the next multiple of 16 (the buffer is 16-aligned).
    size_t ExpectedPadding(unsigned testPadding)
    {
        return (kAllocationAlign - testPadding % kAllocationAlign) % kAllocationAlign;
    }

    TEST(AllocationHeaderStructsHaveCorrectSize)
    {
        CHECK_EQUAL(uint64_t(8), uint64_t(sizeof(AllocationHeader)));
        static_assert(AllocationHeader::kHeaderSize == sizeof(AllocationHeader) + sizeof(ProfilerAllocationHeader), "the header is the size word and the root word");
    }

    TEST(HasAllocationSizeWorks)
    {
        static_assert(AllocationSizeHeader::kHasAllocationSize, "the size record carries the requested size");
        static_assert(!NullAllocationSizeHeader::kHasAllocationSize, "the null record carries no size");
        static_assert(AllocationHeader::kHasAllocationSize, "the allocators' header carries the requested size");
    }

    TEST(ValidateTestRequestedSizeIsBigEnough)
    {
        static_assert(kRequestedSize >= AllocationHeader::kHeaderSize && 8 + kAllocationAlign + AllocationHeader::kHeaderSize + kRequestedSize <= kBufferSize,
            "the block of every scenario holds the header and fits the buffer");
    }

    PARAMETRIC_TEST(ValidateTestsPaddingIsSmallerThanAlignment, PaddingCases, unsigned kTestPadding)
    {
        CHECK(kTestPadding <= kAllocationAlign);
    }

    PARAMETRIC_TEST(Init_InitializeProperlyFields, PaddingCases, unsigned kTestPadding)
    {
        unsigned char* memory = AllocateTestBuffer(kBufferSize);
        unsigned char* raw = memory + kTestPadding;
        const AllocationHeader* header = AllocationHeader::Init(raw, kRequestedSize, kAllocationAlign);
        const size_t expected = ExpectedPadding(kTestPadding);
        CHECK_EQUAL(expected != 0, header->HasPadding());
        CHECK_EQUAL(expected, header->GetPaddingCount());
        CHECK_EQUAL(static_cast<void*>(raw), header->GetRawPtr());
        const uintptr_t alignedUser = (reinterpret_cast<uintptr_t>(raw) + 16 + kAllocationAlign - 1) & ~uintptr_t(kAllocationAlign - 1);
        CHECK_EQUAL(reinterpret_cast<void*>(alignedUser), header->GetUserPtr());
        free_alloc_internal(memory, kMemTest);
    }

    PARAMETRIC_TEST(GetAllocationHeaderFromRawPtr_returnMemoryHeader, PaddingCases, unsigned kTestPadding)
    {
        unsigned char* memory = AllocateTestBuffer(kBufferSize);
        const AllocationHeader* header = AllocationHeader::Init(memory + kTestPadding, kRequestedSize, kAllocationAlign);
        CHECK_EQUAL(header, AllocationHeader::GetAllocationHeaderFromRawPtr(memory + kTestPadding));
        free_alloc_internal(memory, kMemTest);
    }

    PARAMETRIC_TEST(ValidateIntegrity_succeed, PaddingCases, unsigned kTestPadding)
    {
        unsigned char* memory = AllocateTestBuffer(kBufferSize);
        AllocationHeader::Init(memory + kTestPadding, kRequestedSize, kAllocationAlign);
        ScopedConsoleCapture console;
        CHECK(AllocationHeader::ValidateIntegrity(memory + kTestPadding, kValidateParam));
        CHECK_EQUAL(std::string(), console.GetText());
        free_alloc_internal(memory, kMemTest);
    }

    TEST(ValidateIntegrity_NotAlignAllocationPointer_ResultInUnalignedMemoryError)
    {
        unsigned char* memory = AllocateTestBuffer(kBufferSize);
        AllocationHeader::Init(memory, kRequestedSize, kAllocationAlign);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unaligned memory is passed");
        CHECK(!AllocationHeader::ValidateIntegrity(memory + 1, kValidateParam));
        free_alloc_internal(memory, kMemTest);
    }

    PARAMETRIC_TEST(ValidateIntegrity_CorruptionOfAllocatedMemoryBegin_ResultInHeaderError, PaddingCases, unsigned kTestPadding)
    {
        unsigned char* memory = AllocateTestBuffer(kBufferSize);
        AllocationHeader::Init(memory + kTestPadding, kRequestedSize, kAllocationAlign);
        const uint32_t corrupt = 0xDEEDBEEF;
        memcpy(memory + kTestPadding, &corrupt, sizeof(corrupt));

        // Without padding the corrupt word sends the check into the real
        // header word; with padding it lands on the pattern or the padding word.
        const char* const expected = kTestPadding == 0 ? "Padded allocation doesn't has a padding flag. Header is corrupted!"
                                                       : "Header have invalid padding count. Header is corrupted!";
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, expected);
        CHECK(!AllocationHeader::ValidateIntegrity(memory + kTestPadding, kValidateParam));
        free_alloc_internal(memory, kMemTest);
    }
}

// Lookups over 1000 live blocks of 1024 to 2023 bytes, so the headers lie
// spread over memory.
class AllocationHeaderPerformanceFixture
{
public:
    static const int kBlockCount = 1000;

    AllocationHeaderPerformanceFixture()
        : m_Allocator("Performance tests")
    {
        for (int i = 0; i < kBlockCount; ++i)
        {
            m_UserPointers[i] = m_Allocator.Allocate(size_t(1024 + i), 16);
            const AllocationHeader* header = AllocationHeader::GetAllocationHeader(m_UserPointers[i]);
            m_RawPointers[i] = header->GetRawPtr();
        }
    }

    ~AllocationHeaderPerformanceFixture()
    {
        for (int i = 0; i < kBlockCount; ++i)
            m_Allocator.Deallocate(m_UserPointers[i]);
    }

protected:
    OzmarDefaultAllocator<LowLevelAllocator> m_Allocator;
    void* m_UserPointers[kBlockCount];
    void* m_RawPointers[kBlockCount];
};

PERFORMANCE_TEST_SUITE(AllocationHeader)
{
    TEST_FIXTURE(AllocationHeaderPerformanceFixture, GetAllocationHeader)
    {
        size_t i = 0;
        PERFORMANCE_TEST_LOOP(1000000, -1)
        {
            AllocationHeader* header = AllocationHeader::GetAllocationHeader(m_UserPointers[i++ % kBlockCount]);
            PreventOptimization(header);
        }
    }

    TEST_FIXTURE(AllocationHeaderPerformanceFixture, GetAllocationHeaderFromRawPtr)
    {
        size_t i = 0;
        PERFORMANCE_TEST_LOOP(1000000, -1)
        {
            AllocationHeader* header = AllocationHeader::GetAllocationHeaderFromRawPtr(m_RawPointers[i++ % kBlockCount]);
            PreventOptimization(header);
        }
    }

    TEST_FIXTURE(AllocationHeaderPerformanceFixture, ValidateIntegrity)
    {
        size_t i = 0;
        PERFORMANCE_TEST_LOOP(1000000, -1)
        {
            bool valid = AllocationHeader::ValidateIntegrity(m_RawPointers[i++ % kBlockCount], 0);
            PreventOptimization(valid);
        }
    }
}
