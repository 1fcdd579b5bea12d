#include "Runtime/Containers/GrowableBuffer.h"

#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <string.h>

UNIT_TEST_SUITE(GrowableBuffer)
{
    TEST(EnlargeBuffer_GrowsByStepOrByWriteSize_DoublingInDoublingMode)
    {
        struct Case
        {
            GrowableBuffer::GrowMode mode;
            size_t growStep;
            size_t writeSize;
            size_t expectedCapacity;
        };
        const Case cases[] = {
            { GrowableBuffer::kGrowLinear, 256, 4, 356 },
            { GrowableBuffer::kGrowDoubling, 256, 4, 712 },
            { GrowableBuffer::kGrowLinear, 2, 4, 104 },
            { GrowableBuffer::kGrowDoubling, 2, 4, 208 },
        };
        for (const Case& testCase : cases)
        {
            GrowableBuffer buffer(kMemTest, 100, testCase.growStep, testCase.mode);
            buffer.m_Size = 100;
            buffer.EnlargeBuffer(100, 100 + testCase.writeSize);
            CHECK_EQUAL(testCase.expectedCapacity, buffer.m_Capacity);
        }
    }

    TEST(Write_AlignsEachValueAndKeepsContentsAcrossGrowth)
    {
        GrowableBuffer buffer(kMemTest, 4, 4, GrowableBuffer::kGrowLinear);
        buffer.Write(uint8_t(1));
        buffer.Write(uint32_t(0xAABBCCDD));
        buffer.Write(uint64_t(7));
        CHECK_EQUAL(16u, buffer.m_Size);
        CHECK_EQUAL(0u, uintptr_t(buffer.m_Data) % 64);
        CHECK_EQUAL(1u, unsigned(uint8_t(buffer.m_Data[0])));
        uint32_t word;
        memcpy(&word, buffer.m_Data + 4, sizeof(word));
        CHECK_EQUAL(0xAABBCCDDu, word);
        uint64_t wide;
        memcpy(&wide, buffer.m_Data + 8, sizeof(wide));
        CHECK_EQUAL(7u, wide);
    }

    TEST(CopyConstructor_CopiesSettingsAndUsedBytes)
    {
        GrowableBuffer buffer(kMemTest, 32, 16, GrowableBuffer::kGrowDoubling);
        buffer.Write(uint32_t(42));
        const GrowableBuffer copy(buffer);
        CHECK_EQUAL(buffer.m_Capacity, copy.m_Capacity);
        CHECK_EQUAL(buffer.m_Size, copy.m_Size);
        CHECK_EQUAL(buffer.m_GrowStep, copy.m_GrowStep);
        CHECK_EQUAL(int(buffer.m_GrowMode), int(copy.m_GrowMode));
        CHECK_EQUAL(kMemTest.identifier, copy.m_Label.identifier);
        CHECK(copy.m_Data != buffer.m_Data);
        CHECK_EQUAL(0, memcmp(copy.m_Data, buffer.m_Data, copy.m_Size));
    }

    TEST(Constructor_WithZeroCapacity_AllocatesOnFirstWrite)
    {
        GrowableBuffer buffer(kMemTest, 0, 8, GrowableBuffer::kGrowLinear);
        CHECK(buffer.m_Data == nullptr);
        buffer.Write(uint16_t(3));
        CHECK_EQUAL(8u, buffer.m_Capacity);
        CHECK(buffer.m_Data != nullptr);
    }
}
