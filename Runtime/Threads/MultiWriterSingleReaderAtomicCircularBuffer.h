#pragma once
// MultiWriterSingleReaderAtomicCircularBuffer: a byte ring in which any
// number of threads publish variable-size messages for one reader, without
// locks. A writer reserves a record, fills it (in one or several copies) and
// publishes it; records become readable in reservation order, so a writer
// that never publishes holds up every later one. The ring is never filled
// completely: equal read and published offsets mean empty.
//
// Record: a 32-bit payload size, then the payload padded to 4 bytes. A size
// word never wraps; payload bytes continue at the start of the block.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/BitUtility.h"

#include <stdint.h>
#include <string.h>
#include <atomic>

class MultiWriterSingleReaderAtomicCircularBuffer
{
public:
    // The largest ring: offsets and record lengths stay within 32 bits.
    static const uint32_t kMaxSize = 1u << 31;

    // The size is in bytes; one that is not a power of two is rounded up to
    // the next one (at least 8, at most kMaxSize). Allocated under kMemThread.
    explicit MultiWriterSingleReaderAtomicCircularBuffer(uint32_t size)
        : m_Size(RoundedSize(size))
        , m_ReadOffset(0)
        , m_PublishedOffset(0)
        , m_ReservedOffset(0)
    {
        m_Base = static_cast<uint8_t*>(malloc_internal(m_Size, 16, kMemThread, kAllocateOptionNone, __FILE__, __LINE__));
        m_End = m_Base + m_Size;
    }

    ~MultiWriterSingleReaderAtomicCircularBuffer() { free_alloc_internal(m_Base, kMemThread); }

    uint32_t GetSize() const { return m_Size; }

    // The ring size a requested size gets.
    static uint32_t RoundedSize(uint32_t size)
    {
        if (size <= 8)
            return 8;
        if (size >= kMaxSize)
            return kMaxSize;
        return NextPowerOfTwo(size);
    }

    // Writers. The handle is the record's address, or null when the ring has
    // no room for it (a negative size or a record longer than the free part).
    void* ReserveSpaceForData(int32_t payloadSize)
    {
        ValidateSentinels();
        if (payloadSize < 0 || static_cast<uint32_t>(payloadSize) >= m_Size)
        {
            ValidateSentinels();
            return nullptr;
        }
        const uint32_t length = RecordLength(payloadSize);
        uint32_t reserved = m_ReservedOffset.load(std::memory_order_relaxed);
        uint32_t wrapped;
        for (;;)
        {
            const uint32_t read = m_ReadOffset.load(std::memory_order_acquire);
            // The writer never catches up with the reader: at least one byte
            // stays free, so equal offsets keep meaning empty.
            const uint32_t used = (reserved - read) & (m_Size - 1);
            if (length >= m_Size - used)
            {
                ValidateSentinels();
                return nullptr;
            }
            wrapped = (reserved + length) & (m_Size - 1);
            if (m_ReservedOffset.compare_exchange_weak(reserved, wrapped, std::memory_order_acq_rel, std::memory_order_relaxed))
                break;
        }
        uint8_t* record = m_Base + reserved;
        memcpy(record, &payloadSize, sizeof(payloadSize));
        ValidateSentinels();
        return record;
    }

    // Copies count bytes to byte offset of the payload.
    void CopyDataToBuffer(void* handle, const void* source, uint32_t offset, uint32_t count)
    {
        ValidateSentinels();
        CopyIn(static_cast<uint8_t*>(handle) + sizeof(int32_t) + offset, source, count);
        ValidateSentinels();
    }

    // Copies (when there is something to copy), then publishes the record once
    // every earlier reservation is published.
    void CopyDataAndMakeAvailableForRead(void* handle, const void* source, uint32_t offset, uint32_t count)
    {
        ValidateSentinels();
        if (source != nullptr && count > 0)
            CopyIn(static_cast<uint8_t*>(handle) + sizeof(int32_t) + offset, source, count);

        int32_t payloadSize;
        memcpy(&payloadSize, handle, sizeof(payloadSize));
        const uint32_t recordOffset = static_cast<uint32_t>(static_cast<uint8_t*>(handle) - m_Base);
        const uint32_t published = (recordOffset + RecordLength(payloadSize)) & (m_Size - 1);
        for (;;)
        {
            uint32_t expected = m_PublishedOffset.load(std::memory_order_acquire);
            while (expected != recordOffset)
            {
                CurrentThread::SleepForSeconds(0.000001);
                expected = m_PublishedOffset.load(std::memory_order_acquire);
            }
            if (m_PublishedOffset.compare_exchange_strong(expected, published, std::memory_order_acq_rel, std::memory_order_relaxed))
                break;
        }
        ValidateSentinels();
    }

    // Reader. 0 when empty.
    int32_t GetNextPayloadSize() const
    {
        const uint32_t read = m_ReadOffset.load(std::memory_order_relaxed);
        if (read == m_PublishedOffset.load(std::memory_order_acquire))
            return 0;
        int32_t payloadSize;
        memcpy(&payloadSize, m_Base + read, sizeof(payloadSize));
        return payloadSize;
    }

    // Copies the next payload, padded to 4 bytes, into destination, but never
    // more than size bytes; the whole record is consumed either way. False
    // when empty.
    bool ReadNextPayload(void* destination, uint32_t size)
    {
        ValidateSentinels();
        const uint32_t read = m_ReadOffset.load(std::memory_order_relaxed);
        if (read == m_PublishedOffset.load(std::memory_order_acquire))
        {
            ValidateSentinels();
            return false;
        }
        int32_t payloadSize;
        memcpy(&payloadSize, m_Base + read, sizeof(payloadSize));
        const uint32_t padded = RecordLength(payloadSize) - sizeof(int32_t);
        const uint32_t copied = padded < size ? padded : size;
        const uint8_t* payload = m_Base + read + sizeof(int32_t);
        if (payload >= m_End)
            payload -= m_Size;
        const uint32_t beforeEnd = static_cast<uint32_t>(m_End - payload);
        if (copied <= beforeEnd)
            memcpy(destination, payload, copied);
        else
        {
            memcpy(destination, payload, beforeEnd);
            memcpy(static_cast<uint8_t*>(destination) + beforeEnd, m_Base, copied - beforeEnd);
        }
        // Hands the bytes back to the writers.
        m_ReadOffset.store((read + RecordLength(payloadSize)) & (m_Size - 1), std::memory_order_release);
        ValidateSentinels();
        return true;
    }

    // A consistency hook every operation calls on entry and exit; it checks
    // nothing in this build.
    void ValidateSentinels() const {}

    MultiWriterSingleReaderAtomicCircularBuffer(const MultiWriterSingleReaderAtomicCircularBuffer&) = delete;
    MultiWriterSingleReaderAtomicCircularBuffer& operator=(const MultiWriterSingleReaderAtomicCircularBuffer&) = delete;

private:
    static uint32_t RecordLength(int32_t payloadSize) { return sizeof(int32_t) + ((static_cast<uint32_t>(payloadSize) + 3u) & ~3u); }

    void CopyIn(uint8_t* destination, const void* source, uint32_t count)
    {
        if (destination >= m_End)
            destination -= m_Size;
        const uint32_t beforeEnd = static_cast<uint32_t>(m_End - destination);
        if (count <= beforeEnd)
            memcpy(destination, source, count);
        else
        {
            memcpy(destination, source, beforeEnd);
            memcpy(m_Base, static_cast<const uint8_t*>(source) + beforeEnd, count - beforeEnd);
        }
    }

    uint8_t* m_Base;
    uint8_t* m_End;
    const uint32_t m_Size;
    // Written by the reader only.
    std::atomic<uint32_t> m_ReadOffset;
    // Everything from the read offset up to here is complete.
    std::atomic<uint32_t> m_PublishedOffset;
    // Everything up to here has been handed to writers.
    std::atomic<uint32_t> m_ReservedOffset;
};
