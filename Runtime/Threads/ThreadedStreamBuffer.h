#pragma once
// ThreadedStreamBuffer: a byte stream between one producer thread and one
// consumer thread in one memory block. The producer appends values at its
// write position, the consumer takes them in the same order, and each side
// publishes how far it has come. A side that runs out (no data, no space)
// spins, then sleeps on a semaphore that the other side posts only when it
// sees the sleeper's waiting flag. The same class serves as a growable
// single-threaded buffer and as a read-only view of existing bytes.
//
// The data is untyped: both sides must agree on the sequence of values and
// their sizes and alignments. A value takes its size padded to 4 bytes and
// starts at a multiple of its alignment when that exceeds 4. A single value
// larger than GetMaxNonStreamSize() must go through the streaming calls.

#include "Runtime/Allocator/MemLabelId.h"

#include <stdint.h>
#include <string.h>
#include <atomic>

class Semaphore;

namespace profiling
{
    class Marker;
}

class ThreadedStreamBuffer
{
public:
    enum Mode : int32_t
    {
        // A fixed block used circularly by two threads; both semaphores exist.
        kModeThreaded = 0,
        // Reads over bytes the caller owns; nothing is allocated.
        kModeReadOnly = 1,
        // One thread writes (and may read); the block doubles when full.
        kModeGrowable = 2,
        // ThreadedBlockAllocatingBuffer.
        kModeBlockAllocating = 3,
    };

    enum SignalMode : int32_t
    {
        // Wake the other side only when it is seen waiting.
        kSignalRelaxed = 0,
        // Always run the wake step.
        kSignalGuaranteed = 1,
    };

    // The range a read or write wants in the current block.
    struct DataOffsets
    {
        uint32_t start;
        uint32_t end;
    };

    // Called with true right before a side sleeps and with false right after.
    typedef void (*WaitCallback)(bool sleeping);
    // The consumer's poll: true when it did useful work (the spin starts over).
    typedef bool (*PollCallback)();
    // Called by the consumer while it spins and around each of its sleeps.
    typedef void (*IdleCallback)(ThreadedStreamBuffer* buffer);

    ThreadedStreamBuffer(Mode mode, size_t size, const MemLabelId& label);
    // Empty and read-only until Create.
    explicit ThreadedStreamBuffer(const MemLabelId& label);
    ThreadedStreamBuffer(const void* data, size_t size);
    virtual ~ThreadedStreamBuffer();

    // Resets both sides; allocates (or reallocates) the block when size is not 0.
    void Create(Mode mode, size_t size);
    // The bytes count as already published; they are neither copied nor freed.
    void CreateReadOnly(const void* data, size_t size);
    // The producer starts over at 0.
    void ResetGrowable();
    void ResizeBuffer(size_t size);

    Mode GetMode() const { return m_Mode; }
    // In growable mode the bytes written, otherwise the block size.
    size_t GetCurrentSize() const { return m_Mode == kModeGrowable ? m_Writer.position : m_Writer.size; }
    void* GetBuffer() const { return m_Writer.buffer; }
    uint32_t GetMaxNonStreamSize() const { return m_MaxNonStreamSize; }
    // Whether published data lies beyond the read position; the reader's own
    // publishing plays no part.
    bool HasDataToRead() const;

    // Producer side.
    // Returns the value's slot (valid until the next write).
    template<typename T>
    T& WriteValueType(const T& value)
    {
        void* slot = GetWriteDataPointer(sizeof(T), alignof(T));
        memcpy(slot, &value, sizeof(T));
        return *static_cast<T*>(slot);
    }
    // Room for size bytes (padded to 4) at the given alignment.
    void* GetWriteDataPointer(uint32_t size, uint32_t alignment);
    // Publishes the produced total; wakes the consumer as the mode says.
    void PublishWritePosition(SignalMode signalMode = kSignalRelaxed);
    // A 32-bit length word, then the data in chunks of at most chunkSize,
    // each published as soon as it is written.
    void WriteStreamingData(const void* data, uint32_t size, SignalMode signalMode = kSignalRelaxed, uint32_t alignment = 4,
        uint32_t chunkSize = 4096);

    // Consumer side.
    template<typename T>
    T& ReadValueType()
    {
        return *static_cast<T*>(GetReadDataPointer(sizeof(T), alignof(T)));
    }
    void* GetReadDataPointer(uint32_t size, uint32_t alignment);
    void PublishReadPosition(SignalMode signalMode = kSignalRelaxed);
    // A null destination skips the data.
    void ReadStreamingData(void* destination, uint32_t size, SignalMode signalMode = kSignalRelaxed, uint32_t alignment = 4,
        uint32_t chunkSize = 4096);

    // The producer's wake step.
    virtual void WakeConsumerThread();
    // Post the other side's semaphore when its waiting flag was set.
    void SendWriteSignal();
    void SendReadSignal();

    // Set by the owners before the threads start.
    void SetWriterWaitCallback(WaitCallback callback) { m_Writer.waitCallback = callback; }
    void SetReaderWaitCallback(WaitCallback callback) { m_Reader.waitCallback = callback; }
    void SetReaderPollCallback(PollCallback callback) { m_Reader.pollCallback = callback; }
    void SetReaderIdleCallback(IdleCallback callback) { m_IdleCallback = callback; }
    // Consumer stalls become samples of the marker (null: none).
    void SetReadStallMarker(const profiling::Marker* marker) { m_ReadStallMarker = marker; }

    ThreadedStreamBuffer(const ThreadedStreamBuffer&) = delete;
    ThreadedStreamBuffer& operator=(const ThreadedStreamBuffer&) = delete;

protected:
    // Return the range to use for a read or write that passes its side's end.
    virtual DataOffsets HandleOutOfBufferToReadFrom(DataOffsets offsets);
    virtual DataOffsets HandleOutOfBufferToWriteTo(DataOffsets offsets);
    DataOffsets HandleOutOfBufferToReadFromMaybeWithProfiler(DataOffsets offsets);

    // Spins, then sleeps, until the producer has published past offsets.end.
    DataOffsets WaitForDataToRead(DataOffsets offsets);
    void ResetStates();
    void CreateSemaphores();
    void DestroySemaphores();

    // One side's view of the block; owned by that side's thread.
    struct alignas(64) BufferState
    {
        char* buffer;
        uint32_t position;
        // Writable end for the producer, readable end for the consumer.
        uint32_t end;
        uint32_t size;
        // Sizes of the laps (ring) or blocks left behind; with the position
        // it makes the running total the side publishes.
        uint32_t earlierBytes;
        WaitCallback waitCallback;
        PollCallback pollCallback;
    };

    // Published by one side, read by the other; each on its own cache line.
    struct alignas(64) SharedState
    {
        // Running total; compared as 32-bit values, so it may wrap.
        std::atomic<uint32_t> total;
        // The other side's waiting flag, changed only by exchanges.
        std::atomic<uint32_t> otherWaiting;
    };

    Mode m_Mode;
    uint32_t m_MaxNonStreamSize;
    MemLabelId m_Label;
    // Null for read-only bytes.
    void* m_OwnedBlock;
    Semaphore* m_WriterSemaphore; // the producer sleeps here for space
    Semaphore* m_ReaderSemaphore; // the consumer sleeps here for data
    const profiling::Marker* m_ReadStallMarker;
    IdleCallback m_IdleCallback;

    // Consumed total and the producer-waiting flag.
    SharedState m_ConsumerShared;
    // Produced total and the consumer-waiting flag.
    SharedState m_ProducerShared;
    BufferState m_Reader;
    BufferState m_Writer;
};
