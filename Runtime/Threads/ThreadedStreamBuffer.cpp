#include "Runtime/Threads/ThreadedStreamBuffer.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Threads/Semaphore.h"

namespace
{
    // Checks of the other side's published total before a side sleeps.
    const int kSpinCount = 10000;
    const uint32_t kMinGrowableSize = 4096;

    uint32_t AlignUp(uint32_t value, uint32_t alignment)
    {
        return (value + alignment - 1) & ~(alignment - 1);
    }

    // Only a misuse gets here: without the other thread nobody would ever
    // wake this side.
    void ReportNoOtherThread(const char* message)
    {
        DebugStringToFile(message, __FILE__, __LINE__, -1, kAssert);
    }

    // total - earlierBytes as a signed 32-bit distance, clamped to the block.
    uint32_t ClampedEnd(uint32_t total, uint32_t earlierBytes, uint32_t size)
    {
        const int32_t distance = static_cast<int32_t>(total - earlierBytes);
        if (distance < 0)
            return 0;
        return static_cast<uint32_t>(distance) < size ? static_cast<uint32_t>(distance) : size;
    }
}

ThreadedStreamBuffer::ThreadedStreamBuffer(Mode mode, size_t size, const MemLabelId& label)
    : ThreadedStreamBuffer(label)
{
    Create(mode, size);
}

ThreadedStreamBuffer::ThreadedStreamBuffer(const MemLabelId& label)
    : m_Mode(kModeReadOnly)
    , m_MaxNonStreamSize(0x7FFFFFFF)
    , m_Label(label)
    , m_OwnedBlock(nullptr)
    , m_WriterSemaphore(nullptr)
    , m_ReaderSemaphore(nullptr)
    , m_ReadStallMarker(nullptr)
    , m_IdleCallback(nullptr)
{
    ResetStates();
}

ThreadedStreamBuffer::ThreadedStreamBuffer(const void* data, size_t size)
    : ThreadedStreamBuffer(kMemUtility)
{
    CreateReadOnly(data, size);
}

ThreadedStreamBuffer::~ThreadedStreamBuffer()
{
    free_alloc_internal(m_OwnedBlock, m_Label);
    DestroySemaphores();
}

void ThreadedStreamBuffer::ResetStates()
{
    m_Reader = BufferState{};
    m_Writer = BufferState{};
    m_ConsumerShared.total.store(0, std::memory_order_relaxed);
    m_ConsumerShared.otherWaiting.store(0, std::memory_order_relaxed);
    m_ProducerShared.total.store(0, std::memory_order_relaxed);
    m_ProducerShared.otherWaiting.store(0, std::memory_order_relaxed);
}

void ThreadedStreamBuffer::CreateSemaphores()
{
    if (m_WriterSemaphore == nullptr)
        m_WriterSemaphore = new (kMemThread, alignof(Semaphore), __FILE__, __LINE__) Semaphore();
    if (m_ReaderSemaphore == nullptr)
        m_ReaderSemaphore = new (kMemThread, alignof(Semaphore), __FILE__, __LINE__) Semaphore();
}

void ThreadedStreamBuffer::DestroySemaphores()
{
    delete_internal(m_WriterSemaphore, kMemThread);
    delete_internal(m_ReaderSemaphore, kMemThread);
    m_WriterSemaphore = nullptr;
    m_ReaderSemaphore = nullptr;
}

void ThreadedStreamBuffer::Create(Mode mode, size_t size)
{
    m_Mode = mode;
    ResetStates();
    if (size != 0)
        m_OwnedBlock = realloc_internal(m_OwnedBlock, size, 64, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
    const uint32_t blockSize = m_OwnedBlock != nullptr ? static_cast<uint32_t>(size) : 0;
    m_Reader.buffer = m_Writer.buffer = static_cast<char*>(m_OwnedBlock);
    m_Reader.size = m_Writer.size = blockSize;
    m_Writer.end = blockSize;
    if (mode == kModeThreaded)
        CreateSemaphores();
    m_MaxNonStreamSize = (mode == kModeThreaded || mode == kModeBlockAllocating) ? blockSize / 2 : 0x7FFFFFFF;
}

void ThreadedStreamBuffer::CreateReadOnly(const void* data, size_t size)
{
    m_Mode = kModeReadOnly;
    ResetStates();
    m_Reader.buffer = m_Writer.buffer = static_cast<char*>(const_cast<void*>(data));
    m_Reader.size = m_Writer.size = static_cast<uint32_t>(size);
    m_Reader.end = static_cast<uint32_t>(size);
    m_ProducerShared.total.store(static_cast<uint32_t>(size), std::memory_order_relaxed);
    m_MaxNonStreamSize = 0x7FFFFFFF;
}

void ThreadedStreamBuffer::ResetGrowable()
{
    m_Writer.position = 0;
    m_ProducerShared.total.store(0, std::memory_order_relaxed);
}

void ThreadedStreamBuffer::ResizeBuffer(size_t size)
{
    m_OwnedBlock = realloc_internal(m_OwnedBlock, size, 64, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
}

bool ThreadedStreamBuffer::HasDataToRead() const
{
    const uint32_t produced = m_ProducerShared.total.load(std::memory_order_acquire);
    return static_cast<int32_t>(produced - (m_Reader.position + m_Reader.earlierBytes)) > 0;
}

void* ThreadedStreamBuffer::GetWriteDataPointer(uint32_t size, uint32_t alignment)
{
    DataOffsets offsets;
    offsets.start = alignment > 4 ? AlignUp(m_Writer.position, alignment) : m_Writer.position;
    offsets.end = offsets.start + AlignUp(size, 4);
    if (offsets.end > m_Writer.end)
        offsets = HandleOutOfBufferToWriteTo(offsets);
    m_Writer.position = offsets.end;
    return m_Writer.buffer + offsets.start;
}

void* ThreadedStreamBuffer::GetReadDataPointer(uint32_t size, uint32_t alignment)
{
    DataOffsets offsets;
    offsets.start = alignment > 4 ? AlignUp(m_Reader.position, alignment) : m_Reader.position;
    offsets.end = offsets.start + AlignUp(size, 4);
    if (offsets.end > m_Reader.end)
        offsets = HandleOutOfBufferToReadFromMaybeWithProfiler(offsets);
    m_Reader.position = offsets.end;
    return m_Reader.buffer + offsets.start;
}

void ThreadedStreamBuffer::PublishWritePosition(SignalMode signalMode)
{
    m_ProducerShared.total.store(m_Writer.position + m_Writer.earlierBytes, std::memory_order_release);
    if (signalMode == kSignalGuaranteed || m_ProducerShared.otherWaiting.load(std::memory_order_acquire) != 0)
        SendWriteSignal();
}

void ThreadedStreamBuffer::PublishReadPosition(SignalMode signalMode)
{
    m_ConsumerShared.total.store(m_Reader.position + m_Reader.earlierBytes, std::memory_order_release);
    if (signalMode == kSignalGuaranteed || m_ConsumerShared.otherWaiting.load(std::memory_order_acquire) != 0)
        SendReadSignal();
}

void ThreadedStreamBuffer::SendWriteSignal()
{
    if (m_ProducerShared.otherWaiting.exchange(0, std::memory_order_acq_rel) != 0)
        m_ReaderSemaphore->Signal();
}

void ThreadedStreamBuffer::SendReadSignal()
{
    if (m_ConsumerShared.otherWaiting.exchange(0, std::memory_order_acq_rel) != 0)
        m_WriterSemaphore->Signal();
}

void ThreadedStreamBuffer::WakeConsumerThread()
{
    SendWriteSignal();
}

void ThreadedStreamBuffer::WriteStreamingData(const void* data, uint32_t size, SignalMode signalMode, uint32_t alignment, uint32_t chunkSize)
{
    *static_cast<uint32_t*>(GetWriteDataPointer(sizeof(uint32_t), 4)) = size;
    const uint32_t step = alignment > 4 ? alignment : 4;
    if (chunkSize == 0)
        chunkSize = 1;
    const char* source = static_cast<const char*>(data);
    for (uint32_t offset = 0; offset < size;)
    {
        const uint32_t chunk = size - offset < chunkSize ? size - offset : chunkSize;
        memcpy(GetWriteDataPointer(AlignUp(chunk, step), step), source + offset, chunk);
        offset += chunk;
        m_ProducerShared.total.store(m_Writer.position + m_Writer.earlierBytes, std::memory_order_release);
        if (m_ProducerShared.otherWaiting.load(std::memory_order_acquire) != 0)
            SendWriteSignal();
    }
    m_ProducerShared.total.store(m_Writer.position + m_Writer.earlierBytes, std::memory_order_release);
    if (m_ProducerShared.otherWaiting.load(std::memory_order_acquire) != 0)
        SendWriteSignal();
    if (signalMode == kSignalGuaranteed)
        WakeConsumerThread();
}

void ThreadedStreamBuffer::ReadStreamingData(void* destination, uint32_t size, SignalMode signalMode, uint32_t alignment, uint32_t chunkSize)
{
    GetReadDataPointer(sizeof(uint32_t), 4);
    const uint32_t step = alignment > 4 ? alignment : 4;
    if (chunkSize == 0)
        chunkSize = 1;
    char* target = static_cast<char*>(destination);
    for (uint32_t offset = 0; offset < size;)
    {
        const uint32_t chunk = size - offset < chunkSize ? size - offset : chunkSize;
        const void* source = GetReadDataPointer(AlignUp(chunk, step), step);
        if (target != nullptr)
            memcpy(target + offset, source, chunk);
        offset += chunk;
        PublishReadPosition(kSignalRelaxed);
    }
    PublishReadPosition(signalMode);
}

ThreadedStreamBuffer::DataOffsets ThreadedStreamBuffer::HandleOutOfBufferToReadFromMaybeWithProfiler(DataOffsets offsets)
{
    if (m_ReadStallMarker == nullptr)
        return HandleOutOfBufferToReadFrom(offsets);
    profiler_begin(m_ReadStallMarker);
    const DataOffsets result = HandleOutOfBufferToReadFrom(offsets);
    profiler_end(m_ReadStallMarker);
    return result;
}

ThreadedStreamBuffer::DataOffsets ThreadedStreamBuffer::HandleOutOfBufferToReadFrom(DataOffsets offsets)
{
    if (offsets.end > m_Reader.size)
    {
        // The producer wrapped at the same point: continue at the start.
        m_Reader.earlierBytes += m_Reader.size;
        m_Reader.position = 0;
        offsets = DataOffsets{ 0, offsets.end - offsets.start };
    }
    return WaitForDataToRead(offsets);
}

ThreadedStreamBuffer::DataOffsets ThreadedStreamBuffer::WaitForDataToRead(DataOffsets offsets)
{
    int spins = 0;
    for (;;)
    {
        const uint32_t produced = m_ProducerShared.total.load(std::memory_order_acquire);
        m_Reader.end = ClampedEnd(produced, m_Reader.earlierBytes, m_Reader.size);
        if (m_Reader.end >= offsets.end)
            return offsets;

        if (m_IdleCallback != nullptr)
            m_IdleCallback(this);
        if (m_Reader.pollCallback != nullptr && m_Reader.pollCallback())
        {
            spins = 0;
            continue;
        }
        __builtin_ia32_pause();
        if (spins++ < kSpinCount)
            continue;
        if (m_ReaderSemaphore == nullptr)
        {
            ReportNoOtherThread("Reading past the data written to a stream buffer that has no producer thread.");
            return offsets;
        }

        // Announce the sleep; if the producer published meanwhile and has not
        // yet taken the flag, take it back and look again.
        m_ProducerShared.otherWaiting.exchange(1, std::memory_order_acq_rel);
        if (m_ProducerShared.total.load(std::memory_order_acquire) != produced &&
            m_ProducerShared.otherWaiting.exchange(0, std::memory_order_acq_rel) != 0)
            continue;

        // Never both asleep: wake a producer that waits for space first.
        SendReadSignal();
        if (m_Reader.waitCallback != nullptr)
            m_Reader.waitCallback(true);
        if (m_IdleCallback != nullptr)
            m_IdleCallback(this);
        m_ReaderSemaphore->WaitForSignal();
        if (m_IdleCallback != nullptr)
            m_IdleCallback(this);
        if (m_Reader.waitCallback != nullptr)
            m_Reader.waitCallback(false);
    }
}

ThreadedStreamBuffer::DataOffsets ThreadedStreamBuffer::HandleOutOfBufferToWriteTo(DataOffsets offsets)
{
    if (m_Mode == kModeGrowable)
    {
        uint32_t newSize = m_Writer.size * 2;
        if (newSize < kMinGrowableSize)
            newSize = kMinGrowableSize;
        if (newSize < offsets.end)
            newSize = offsets.end;
        ResizeBuffer(newSize);
        m_Reader.buffer = m_Writer.buffer = static_cast<char*>(m_OwnedBlock);
        m_Reader.size = m_Writer.size = newSize;
        m_Writer.end = newSize;
        return offsets;
    }

    if (offsets.end > m_Writer.size)
    {
        m_Writer.earlierBytes += m_Writer.size;
        m_Writer.position = 0;
        offsets = DataOffsets{ 0, offsets.end - offsets.start };
    }

    int spins = 0;
    for (;;)
    {
        const uint32_t consumed = m_ConsumerShared.total.load(std::memory_order_acquire);
        m_Writer.end = ClampedEnd(consumed + m_Writer.size, m_Writer.earlierBytes, m_Writer.size);
        if (m_Writer.end >= offsets.end)
            return offsets;
        if (spins++ < kSpinCount)
            continue;
        if (m_WriterSemaphore == nullptr)
        {
            ReportNoOtherThread("Writing past the end of a stream buffer that has no consumer thread.");
            return offsets;
        }

        m_ConsumerShared.otherWaiting.exchange(1, std::memory_order_acq_rel);
        if (m_ConsumerShared.total.load(std::memory_order_acquire) != consumed &&
            m_ConsumerShared.otherWaiting.exchange(0, std::memory_order_acq_rel) != 0)
            continue;

        SendWriteSignal();
        if (m_Writer.waitCallback != nullptr)
            m_Writer.waitCallback(true);
        m_WriterSemaphore->WaitForSignal();
        if (m_Writer.waitCallback != nullptr)
            m_Writer.waitCallback(false);
    }
}
