// The suite of MultiWriterSingleReaderAtomicCircularBuffer, which is
// header-only (MultiWriterSingleReaderAtomicCircularBuffer.h).

#include "Runtime/Threads/MultiWriterSingleReaderAtomicCircularBuffer.h"

#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <string.h>

UNIT_TEST_SUITE(MultiWriterSingleReaderAtomicCircularBufferTestSuite)
{
    struct CircularBufferFixture
    {
        CircularBufferFixture()
            : m_Buffer(1024)
        {
            for (int i = 0; i < 200; ++i)
                m_Data[i] = static_cast<uint8_t>(i);
        }

        const uint8_t* Source() const { return m_Data; }
        uint8_t* Destination() { return m_Data + 200; }

        // Bytes 0-199 are the source, 200-399 the destination.
        uint8_t m_Data[400];
        MultiWriterSingleReaderAtomicCircularBuffer m_Buffer;
    };

    TEST_FIXTURE(CircularBufferFixture, MWSRACB_BasicFixedSizeAddsAndRemoves)
    {
        for (int32_t base = 0; base < 512; base += 128)
        {
            for (int32_t j = 0; j < 127; ++j)
            {
                void* handle = m_Buffer.ReserveSpaceForData(4);
                CHECK_EQUAL(false, handle == nullptr);
                if (handle == nullptr)
                    continue;
                const int32_t value = base + j;
                m_Buffer.CopyDataAndMakeAvailableForRead(handle, &value, 0, 4);
            }
            // 127 records of 8 bytes use 1016; one more would end at the reader.
            CHECK_EQUAL(false, m_Buffer.ReserveSpaceForData(4) != nullptr);
            for (int32_t count = 0; count < 127; ++count)
            {
                int32_t value = -1;
                m_Buffer.ReadNextPayload(&value, 4);
                CHECK_EQUAL(base + count, value);
            }
        }
    }

    TEST_FIXTURE(CircularBufferFixture, MWSRACB_VariableSizeAddsAndRemoves)
    {
        for (int pass = 0; pass < 10; ++pass)
        {
            int start = 0;
            for (;;)
            {
                int end = start;
                for (; end < 200; ++end)
                {
                    void* handle = m_Buffer.ReserveSpaceForData(end);
                    if (handle == nullptr)
                        break;
                    m_Buffer.CopyDataAndMakeAvailableForRead(handle, Source(), 0, static_cast<uint32_t>(end));
                }
                for (int size = start; size < end; ++size)
                {
                    m_Buffer.ReadNextPayload(Destination(), static_cast<uint32_t>(size));
                    CHECK_EQUAL(false, memcmp(Destination(), Source(), static_cast<size_t>(size)) != 0);
                }
                if (end == 200)
                    break;
                // The refused size is tried first in the next batch.
                start = end;
            }
        }
    }

    TEST_FIXTURE(CircularBufferFixture, MWSRACB_VariableOffsetWrites)
    {
        for (int pass = 0; pass < 10; ++pass)
        {
            void* handle = m_Buffer.ReserveSpaceForData(200);
            CHECK_EQUAL(false, handle == nullptr);
            if (handle == nullptr)
                continue;
            for (uint32_t offset = 0; offset < 200; offset += 8)
                m_Buffer.CopyDataToBuffer(handle, Source() + offset, offset, 8);
            m_Buffer.CopyDataAndMakeAvailableForRead(handle, Source(), 0, 0);
            m_Buffer.ReadNextPayload(Destination(), 200);
            CHECK_EQUAL(false, memcmp(Destination(), Source(), 200) != 0);
        }
    }
}
