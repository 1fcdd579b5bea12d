#include "Runtime/Containers/blocking_ringbuffer_mixin.h"
#include "Runtime/Containers/dynamic_ringbuffer.h"
#include "Runtime/Containers/ringbuffer.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Thread.h"

#include <stdint.h>
#include <string.h>
#include <limits>
#include <type_traits>

namespace RingbufferTestsDetail
{
    enum
    {
        kRingbufferMaxSize = 64,
        kLargeRingbufferSize = 4096
    };

    typedef uint8_t UInt8;
    typedef uint64_t RingbufferDataType;

    // 20 bytes, byte-aligned, so arrays of it have a stride that is not a
    // power of two. The first 8 bytes are its key; the rest carry nothing.
    struct Struct20
    {
        Struct20() = default;
        Struct20(uint64_t key) { memcpy(bytes, &key, sizeof(key)); }

        Struct20& operator=(uint64_t key)
        {
            memcpy(bytes, &key, sizeof(key));
            return *this;
        }

        operator uint64_t() const
        {
            uint64_t key;
            memcpy(&key, bytes, sizeof(key));
            return key;
        }

        bool operator==(const Struct20& other) const { return uint64_t(*this) == uint64_t(other); }
        bool operator==(uint64_t key) const { return uint64_t(*this) == key; }
        bool operator!=(const Struct20& other) const { return !(*this == other); }

        unsigned char bytes[20];
    };
    static_assert(sizeof(Struct20) == 20 && alignof(Struct20) == 1, "Struct20 is 20 bytes with byte alignment");

    // Built with (size, kMemTest) where the buffer takes a size, value-
    // initialised where it is static.
    template<typename RingbufferType, size_t Size, bool kStatic = std::is_default_constructible<RingbufferType>::value>
    struct ConstructedRingbuffer : RingbufferType
    {
        ConstructedRingbuffer() : RingbufferType(Size, kMemTest) {}
    };

    template<typename RingbufferType, size_t Size>
    struct ConstructedRingbuffer<RingbufferType, Size, true> : RingbufferType
    {
    };

    // The element of the unit fixtures: byte i holds 41 + i.
    template<typename T>
    T MakeTestValue()
    {
        T value;
        unsigned char bytes[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<unsigned char>(41 + i);
        memcpy(static_cast<void*>(&value), bytes, sizeof(T));
        return value;
    }

    template<typename RingbufferType, typename T>
    struct RingbufferFixtureImpl
    {
        RingbufferFixtureImpl() : value(MakeTestValue<T>()) {}

        ConstructedRingbuffer<RingbufferType, kRingbufferMaxSize> buffer;
        T value;
    };

    template<typename RingbufferType, typename T = typename RingbufferType::value_type>
    struct RingbufferFixture : RingbufferFixtureImpl<RingbufferType, T>
    {
    };

    // The performance and stress fixture: a large buffer only.
    template<typename RingbufferType>
    struct RingbufferFixture<RingbufferType, RingbufferDataType>
    {
        ConstructedRingbuffer<RingbufferType, kLargeRingbufferSize> buffer;
    };

    // Stores the running total at the start of every granted chunk.
    template<typename RingbufferType>
    uint64_t TryWriteNumElements(RingbufferType& buffer, uint64_t maxWritePerOperation, uint64_t numElements)
    {
        typedef typename RingbufferType::value_type T;
        uint64_t written = 0;
        size_t count;
        do
        {
            count = static_cast<size_t>(maxWritePerOperation < numElements - written ? maxWritePerOperation : numElements - written);
            T* span = buffer.write_ptr(count);
            written += count;
            if (count != 0)
                span[0] = static_cast<T>(written);
            buffer.produce(count);
        } while (count != 0 && written < numElements);
        return written;
    }

    template<uint64_t N>
    void GetMaxReadWritePerOperation(Testing::TestCaseEmitter<size_t>& emitter)
    {
        emitter.WithName("BatchSize_One").WithValues(1);
        emitter.WithName("BatchSize_All").WithValues(N);
        emitter.WithName("BatchSize_All_Plus_One").WithValues(N + 1);
        emitter.WithName("BatchSize_Three").WithValues(3);
    }

    void StressTestParamSource_GetMaxReadWritePerOperation(Testing::TestCaseEmitter<size_t>& emitter)
    {
        GetMaxReadWritePerOperation<kLargeRingbufferSize>(emitter);
    }

    // The only writer of its buffer; stops when asked to quit or when it has
    // produced exactly numElements. Each element of a chunk holds the count
    // produced before the chunk.
    template<typename RingbufferType>
    struct Producer
    {
        static void* Run(void* userData)
        {
            Producer* producer = static_cast<Producer*>(userData);
            typedef typename RingbufferType::value_type T;
            if (producer->thread.IsQuitSignaled() || producer->numElements == 0)
                return nullptr;
            uint64_t produced = 0;
            do
            {
                size_t count = static_cast<size_t>(producer->maxWritePerOperation);
                T* span = producer->buffer->write_ptr(count);
                for (size_t i = 0; i < count; ++i)
                    span[i] = static_cast<T>(produced);
                producer->buffer->produce(count);
                if (producer->thread.IsQuitSignaled())
                    return nullptr;
                produced += count;
            } while (produced != producer->numElements);
            return nullptr;
        }

        RingbufferType* buffer;
        Thread thread;
        uint64_t maxWritePerOperation;
        uint64_t numElements;
    };

    // The read loop of the unit tests: chunks of maxPerOperation until 64
    // elements are read or nothing comes; with check, every chunk's first
    // element must hold the running total.
    template<typename RingbufferType>
    uint64_t ReadChunks(RingbufferType& buffer, uint64_t maxPerOperation, bool check)
    {
        uint64_t read = 0;
        size_t count;
        do
        {
            count = static_cast<size_t>(maxPerOperation);
            const auto* span = buffer.read_ptr(count);
            read += count;
            if (check && count != 0)
                CHECK_EQUAL(read, static_cast<uint64_t>(span[0]));
            buffer.consume(count);
        } while (count != 0 && read < kRingbufferMaxSize);
        return read;
    }
}

using namespace RingbufferTestsDetail;

// The fixture name as the parametric registrations record it.
#define RingbufferType T

UNIT_TEST_SUITE(BasicRingbuffer)
{
    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, Size_ReturnZero_AfterInitialization, static_ringbuffer<UInt8, kRingbufferMaxSize>,
        static_ringbuffer<Struct20, kRingbufferMaxSize>, fixed_ringbuffer<UInt8>, fixed_ringbuffer<Struct20>)
    {
        CHECK_EQUAL(0u, this->buffer.size());
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, Capacity_ReturnSizeUsedForConstruction_AfterInitialization,
        static_ringbuffer<UInt8, kRingbufferMaxSize>, static_ringbuffer<Struct20, kRingbufferMaxSize>, fixed_ringbuffer<UInt8>,
        fixed_ringbuffer<Struct20>)
    {
        CHECK_EQUAL(kRingbufferMaxSize, this->buffer.capacity());
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, ReadPtr_WithMaxSizeCountParameter_AfterInitialization_SetCountToZero,
        static_ringbuffer<UInt8, kRingbufferMaxSize>, static_ringbuffer<Struct20, kRingbufferMaxSize>, fixed_ringbuffer<UInt8>,
        fixed_ringbuffer<Struct20>)
    {
        size_t count = kRingbufferMaxSize;
        this->buffer.read_ptr(count);
        CHECK_EQUAL(0u, count);
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, WritePtr_WithMaxSizeCountParameter_AfterInitialization_SetCountMaxSize,
        static_ringbuffer<UInt8, kRingbufferMaxSize>, static_ringbuffer<Struct20, kRingbufferMaxSize>, fixed_ringbuffer<UInt8>,
        fixed_ringbuffer<Struct20>)
    {
        size_t count = kRingbufferMaxSize;
        this->buffer.write_ptr(count);
        CHECK_EQUAL(kRingbufferMaxSize, count);
    }

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(RingbufferFixture<RingbufferType>, ContinousWriting_StopsAt_NumElements_Exactly_MaxSize,
        GetMaxReadWritePerOperation<kRingbufferMaxSize>, (size_t maxPerOperation), static_ringbuffer<UInt8, kRingbufferMaxSize>,
        static_ringbuffer<Struct20, kRingbufferMaxSize>, fixed_ringbuffer<UInt8>, fixed_ringbuffer<Struct20>)
    {
        const uint64_t written = TryWriteNumElements(this->buffer, maxPerOperation, 2 * kRingbufferMaxSize);
        CHECK_EQUAL(kRingbufferMaxSize, written);
    }

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(RingbufferFixture<RingbufferType>, ContinousWriting_StopsAt_NumElements_LessThan_TwiceGrowThreshold,
        GetMaxReadWritePerOperation<kRingbufferMaxSize>, (size_t maxPerOperation), dynamic_ringbuffer<UInt8>, dynamic_ringbuffer<Struct20>)
    {
        const uint64_t writeCount = TryWriteNumElements(this->buffer, maxPerOperation, 2 * kRingbufferMaxSize);
        CHECK(writeCount >= kRingbufferMaxSize);
        CHECK(writeCount < kRingbufferMaxSize * 2);
    }

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(RingbufferFixture<RingbufferType>, Capacity_ReturnsLowerEqualThanGrowThreshold_After_ReadingEntireFullBuffer,
        GetMaxReadWritePerOperation<kRingbufferMaxSize>, (size_t maxPerOperation), dynamic_ringbuffer<UInt8>, dynamic_ringbuffer<Struct20>)
    {
        TryWriteNumElements(this->buffer, maxPerOperation, 2 * kRingbufferMaxSize);
        ReadChunks(this->buffer, maxPerOperation, false);
        CHECK(this->buffer.capacity() <= kRingbufferMaxSize);
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, ReadPtr_WithZeroCountParameter_ReturnValidPtr, static_ringbuffer<UInt8, kRingbufferMaxSize>,
        static_ringbuffer<Struct20, kRingbufferMaxSize>, fixed_ringbuffer<UInt8>, fixed_ringbuffer<Struct20>, dynamic_ringbuffer<UInt8>,
        dynamic_ringbuffer<Struct20>)
    {
        size_t ignore = 0;
        CHECK_NOT_NULL(this->buffer.read_ptr(ignore));
    }

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(RingbufferFixture<RingbufferType>, WritingMaxSizeNumberOfElements_ShouldBePossible_ForEmptyBuffer,
        GetMaxReadWritePerOperation<kRingbufferMaxSize>, (size_t maxPerOperation), static_ringbuffer<UInt8, kRingbufferMaxSize>,
        static_ringbuffer<Struct20, kRingbufferMaxSize>, fixed_ringbuffer<UInt8>, fixed_ringbuffer<Struct20>, dynamic_ringbuffer<UInt8>,
        dynamic_ringbuffer<Struct20>)
    {
        const uint64_t written = TryWriteNumElements(this->buffer, maxPerOperation, kRingbufferMaxSize);
        CHECK_EQUAL(kRingbufferMaxSize, written);
    }

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(RingbufferFixture<RingbufferType>, ReadingAfterWriting_Matches_WhatWasWritten,
        GetMaxReadWritePerOperation<kRingbufferMaxSize>, (size_t maxPerOperation), static_ringbuffer<UInt8, kRingbufferMaxSize>,
        static_ringbuffer<Struct20, kRingbufferMaxSize>, fixed_ringbuffer<UInt8>, fixed_ringbuffer<Struct20>, dynamic_ringbuffer<UInt8>,
        dynamic_ringbuffer<Struct20>)
    {
        const uint64_t written = TryWriteNumElements(this->buffer, maxPerOperation, kRingbufferMaxSize);
        const uint64_t read = ReadChunks(this->buffer, maxPerOperation, true);
        CHECK_EQUAL(written, read);
    }
}

#define QUEUE_RINGBUFFER_KINDS                                                                                                     \
    static_ringbuffer<UInt8, kRingbufferMaxSize>, static_ringbuffer<Struct20, kRingbufferMaxSize>, fixed_ringbuffer<UInt8>,      \
        fixed_ringbuffer<Struct20>, dynamic_ringbuffer<UInt8>, dynamic_ringbuffer<Struct20>

UNIT_TEST_SUITE(QueueRingbuffer)
{
    // Pointers no correct operation ever dereferences. The address passes
    // through the optimisation barrier so that the compiler does not judge
    // accesses on paths the test never takes.
    template<typename T>
    T* UnusablePointer(uintptr_t address)
    {
        return reinterpret_cast<T*>(PreventOptimization(address));
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, PushBack_ReturnsTrue_ForEmptyRingbuffer, QUEUE_RINGBUFFER_KINDS)
    {
        CHECK_EQUAL(true, this->buffer.push_back(this->value));
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, PushBack_IgnoresParameter_And_ReturnsFalse_ForFullRingbuffer, QUEUE_RINGBUFFER_KINDS)
    {
        TryWriteNumElements(this->buffer, 2 * kRingbufferMaxSize, 2 * kRingbufferMaxSize);
        CHECK_EQUAL(false, this->buffer.push_back(*UnusablePointer<typename T::value_type>(1)));
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, PushRange_ReturnsZero_And_IgnoresTargetBuffer_ForEmptyRange, QUEUE_RINGBUFFER_KINDS)
    {
        TryWriteNumElements(this->buffer, kRingbufferMaxSize, kRingbufferMaxSize);
        typename T::value_type* first = UnusablePointer<typename T::value_type>(1);
        CHECK_EQUAL(0u, this->buffer.push_range(first, first));
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, PushRange_ReturnsZero_And_IgnoresTargetBuffer_ForFullBuffer, QUEUE_RINGBUFFER_KINDS)
    {
        TryWriteNumElements(this->buffer, 1, 2 * kRingbufferMaxSize);
        typedef typename T::value_type Element;
        // 63 bytes: 63 UInt8 or 3 whole Struct20 elements.
        Element* first = UnusablePointer<Element>(1);
        CHECK_EQUAL(0u, this->buffer.push_range(first, first + 63 / sizeof(Element)));
    }

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(RingbufferFixture<RingbufferType>, PushRange_ReturnsMinOfMaxSizeAndNumRequestedWrites,
        GetMaxReadWritePerOperation<kRingbufferMaxSize>, (size_t n), static_ringbuffer<UInt8, kRingbufferMaxSize>,
        static_ringbuffer<Struct20, kRingbufferMaxSize>, fixed_ringbuffer<UInt8>, fixed_ringbuffer<Struct20>)
    {
        typename T::value_type source[2 * kRingbufferMaxSize] = {};
        CHECK_EQUAL(n < kRingbufferMaxSize ? n : size_t(kRingbufferMaxSize), this->buffer.push_range(source, source + n));
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, PushRange_PushesLessThan_TwiceGrowThreshold, dynamic_ringbuffer<UInt8>,
        dynamic_ringbuffer<Struct20>)
    {
        typename T::value_type source[2 * kRingbufferMaxSize] = {};
        const size_t writeCount = this->buffer.push_range(source, source + 2 * kRingbufferMaxSize);
        CHECK(writeCount >= kRingbufferMaxSize);
        CHECK(writeCount < kRingbufferMaxSize * 2);
    }

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(RingbufferFixture<RingbufferType>, PushRange_WritesNElements_Correctly,
        GetMaxReadWritePerOperation<kRingbufferMaxSize>, (size_t n), QUEUE_RINGBUFFER_KINDS)
    {
        typedef typename T::value_type Element;
        Element source[2 * kRingbufferMaxSize] = {};
        for (size_t i = 0; i < n; ++i)
            source[i] = static_cast<Element>(i);
        const size_t pushed = this->buffer.push_range(source, source + n);
        for (size_t i = 0; i < pushed; ++i)
            CHECK_EQUAL(static_cast<uint64_t>(i), static_cast<uint64_t>(this->buffer.pop_front()));
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, PopFront_ReadsPushedValue, QUEUE_RINGBUFFER_KINDS)
    {
        this->buffer.push_back(this->value);
        CHECK_EQUAL(static_cast<uint64_t>(this->value), static_cast<uint64_t>(this->buffer.pop_front()));
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, PopFront_ConsumesPushedValue, QUEUE_RINGBUFFER_KINDS)
    {
        this->buffer.push_back(this->value);
        this->buffer.pop_front();
        CHECK(this->buffer.empty());
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, PopRange_CopyToRange_ReturnsZero_And_IgnoresTargetBuffer_ForEmptyRange, QUEUE_RINGBUFFER_KINDS)
    {
        TryWriteNumElements(this->buffer, kRingbufferMaxSize, kRingbufferMaxSize);
        typename T::value_type* first = UnusablePointer<typename T::value_type>(1);
        CHECK_EQUAL(0u, this->buffer.pop_range(first, first));
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, PopRange_CopyToRange_ReturnsZero_And_IgnoresTargetBuffer_ForEmptyBuffer, QUEUE_RINGBUFFER_KINDS)
    {
        typedef typename T::value_type Element;
        Element* first = UnusablePointer<Element>(1);
        CHECK_EQUAL(0u, this->buffer.pop_range(first, first + 63 / sizeof(Element)));
    }

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(RingbufferFixture<RingbufferType>,
        PopRange_CopyToRange_ReturnsMinOfAvailableAndRequestedElements_AndIgnoresInvalidRange, GetMaxReadWritePerOperation<kRingbufferMaxSize>,
        (size_t n), QUEUE_RINGBUFFER_KINDS)
    {
        TryWriteNumElements(this->buffer, 1, kRingbufferMaxSize);
        // One element of slack behind the array stands for the position past
        // its end, which must not be written.
        typename T::value_type target[kRingbufferMaxSize + 1];
        CHECK_EQUAL(n < kRingbufferMaxSize ? n : size_t(kRingbufferMaxSize), this->buffer.pop_range(target, target + n));
    }

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(RingbufferFixture<RingbufferType>, PopRange_CopyToRange_ReadsCorrectValues,
        GetMaxReadWritePerOperation<kRingbufferMaxSize>, (size_t n), QUEUE_RINGBUFFER_KINDS)
    {
        TryWriteNumElements(this->buffer, 1, 2 * kRingbufferMaxSize);
        typename T::value_type target[2 * kRingbufferMaxSize];
        const size_t popped = this->buffer.pop_range(target, target + n);
        for (size_t j = 1; j <= popped; ++j)
            CHECK_EQUAL(static_cast<int>(j), static_cast<int>(static_cast<uint64_t>(target[j - 1])));
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, PopRange_CopyToRange_ConsumesValues, QUEUE_RINGBUFFER_KINDS)
    {
        TryWriteNumElements(this->buffer, 1, kRingbufferMaxSize);
        typename T::value_type target[kRingbufferMaxSize];
        size_t taken = 0;
        while (taken < kRingbufferMaxSize)
            taken += this->buffer.pop_range(target + taken, target + kRingbufferMaxSize);
        CHECK(this->buffer.empty());
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, PopRange_PopN_ReturnsZero_ForEmptyRange, QUEUE_RINGBUFFER_KINDS)
    {
        TryWriteNumElements(this->buffer, kRingbufferMaxSize, kRingbufferMaxSize);
        CHECK_EQUAL(0u, this->buffer.pop_range(0));
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, PopRange_PopN_ReturnsZero_ForEmptyBuffer, QUEUE_RINGBUFFER_KINDS)
    {
        CHECK_EQUAL(0u, this->buffer.pop_range(kRingbufferMaxSize));
    }

    TEMPLATED_PARAMETRIC_TEST_FIXTURE(RingbufferFixture<RingbufferType>, PopRange_PopN_ReturnsMinOfAvailableAndRequestedElements,
        GetMaxReadWritePerOperation<kRingbufferMaxSize>, (size_t n), QUEUE_RINGBUFFER_KINDS)
    {
        TryWriteNumElements(this->buffer, 1, kRingbufferMaxSize);
        CHECK_EQUAL(n < kRingbufferMaxSize ? n : size_t(kRingbufferMaxSize), this->buffer.pop_range(n));
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, PopRange_PopN_ConsumesValues, QUEUE_RINGBUFFER_KINDS)
    {
        TryWriteNumElements(this->buffer, 1, kRingbufferMaxSize);
        size_t taken = 0;
        while (taken < kRingbufferMaxSize)
            taken += this->buffer.pop_range(kRingbufferMaxSize - taken);
        CHECK(this->buffer.empty());
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, FrontPtr_ReturnsNull_ForEmptyRingbuffer, QUEUE_RINGBUFFER_KINDS)
    {
        CHECK_NULL(this->buffer.front_ptr());
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, FrontPtr_ReturnsPointerToPushedValue, QUEUE_RINGBUFFER_KINDS)
    {
        this->buffer.push_back(this->value);
        const typename T::value_type* element = this->buffer.front_ptr();
        CHECK_NOT_NULL(element);
        if (element != nullptr)
            CHECK_EQUAL(static_cast<uint64_t>(this->value), static_cast<uint64_t>(*element));
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, Front_ReturnsReferenceToPushedValue, QUEUE_RINGBUFFER_KINDS)
    {
        this->buffer.push_back(this->value);
        CHECK_EQUAL(static_cast<uint64_t>(this->value), static_cast<uint64_t>(this->buffer.front()));
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, Empty_ReturnsTrue_ForEmptyRingbuffer, QUEUE_RINGBUFFER_KINDS)
    {
        CHECK(this->buffer.empty());
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, Empty_ReturnsFalse_ForNonEmptyRingbuffer, QUEUE_RINGBUFFER_KINDS)
    {
        this->buffer.push_back(this->value);
        CHECK(!this->buffer.empty());
    }
}

#undef QUEUE_RINGBUFFER_KINDS

namespace RingbufferTestsDetail
{
    // One thread that the test thread wakes by a write, a read or a release.
    template<typename RingbufferType>
    struct BlockingRingbufferFixture : RingbufferFixture<RingbufferType>
    {
        static void* ReadSingleElement(void* userData)
        {
            BlockingRingbufferFixture* fixture = static_cast<BlockingRingbufferFixture*>(userData);
            size_t count = 1;
            fixture->buffer.read_ptr(count);
            fixture->buffer.consume(count);
            return nullptr;
        }

        static void* WriteSingleElement(void* userData)
        {
            BlockingRingbufferFixture* fixture = static_cast<BlockingRingbufferFixture*>(userData);
            size_t count = 1;
            fixture->buffer.write_ptr(count);
            fixture->buffer.produce(count);
            return nullptr;
        }

        // Full, not released, both semaphores holding one signal.
        void FillRingbufferNonBlocking()
        {
            this->buffer.release(true);
            TryWriteNumElements(this->buffer, 1, 2 * kRingbufferMaxSize);
            this->buffer.release(false);
        }

        Thread thread;
    };
}

#define BLOCKING_RINGBUFFER_KINDS                                                                                                   \
    blocking_dynamic_ringbuffer<UInt8>, blocking_dynamic_ringbuffer<Struct20>, blocking_static_ringbuffer<UInt8, kRingbufferMaxSize>, \
        blocking_static_ringbuffer<Struct20, kRingbufferMaxSize>, blocking_fixed_ringbuffer<UInt8>, blocking_fixed_ringbuffer<Struct20>

UNIT_TEST_SUITE(BlockingRingbuffer)
{
    TEMPLATED_TEST_FIXTURE(BlockingRingbufferFixture<T>, WritePtr_DoesNotBlock_And_DoesNotSetCountToZero_ForEmptyRingbuffer,
        BLOCKING_RINGBUFFER_KINDS)
    {
        size_t writeSize = kRingbufferMaxSize;
        this->buffer.write_ptr(writeSize);
        CHECK(writeSize > 0);
    }

    TEMPLATED_TEST_FIXTURE(BlockingRingbufferFixture<T>, WritePtr_DoesNotBlock_And_SetsCountToZero_AfterPermanentlyReleased_ForFullRingbuffer,
        BLOCKING_RINGBUFFER_KINDS)
    {
        this->FillRingbufferNonBlocking();
        this->buffer.release(true);
        size_t count = kRingbufferMaxSize;
        this->buffer.write_ptr(count);
        CHECK_EQUAL(0u, count);
    }

    TEMPLATED_TEST_FIXTURE(BlockingRingbufferFixture<T>, ReadPtr_DoesNotBlock_And_SetsCountToOne_ForRingbufferWithOneElement,
        BLOCKING_RINGBUFFER_KINDS)
    {
        this->buffer.push_back(this->value);
        size_t count = kRingbufferMaxSize;
        this->buffer.read_ptr(count);
        CHECK_EQUAL(1u, count);
    }

    TEMPLATED_TEST_FIXTURE(BlockingRingbufferFixture<T>, ReadPtr_DoesNotBlock_And_SetsCountToZero_AfterPermanentlyReleased_ForEmptyRingbuffer,
        BLOCKING_RINGBUFFER_KINDS)
    {
        this->buffer.release(true);
        size_t count = kRingbufferMaxSize;
        this->buffer.read_ptr(count);
        CHECK_EQUAL(0u, count);
    }

    TEMPLATED_TEST_FIXTURE(BlockingRingbufferFixture<T>, Empty_ReturnsTrue_And_DoesNotBlock_ForEmptyRingbuffer, BLOCKING_RINGBUFFER_KINDS)
    {
        CHECK(this->buffer.empty());
    }

    TEMPLATED_TEST_FIXTURE(BlockingRingbufferFixture<T>, Empty_ReturnsFals_And_DoesNotBlock_ForFilledRingbuffer, BLOCKING_RINGBUFFER_KINDS)
    {
        this->buffer.push_back(this->value);
        CHECK(!this->buffer.empty());
    }

    // The rest pass by returning: a broken blocking contract hangs them.
    TEMPLATED_TEST_FIXTURE(BlockingRingbufferFixture<T>, Read_ZeroElements_OnEmptyBuffer_DoesNotBlock, BLOCKING_RINGBUFFER_KINDS)
    {
        size_t count = 0;
        this->buffer.read_ptr(count);
    }

    TEMPLATED_TEST_FIXTURE(BlockingRingbufferFixture<T>, Write_ZeroElements_FullBuffer_DoesNotBlock, BLOCKING_RINGBUFFER_KINDS)
    {
        this->FillRingbufferNonBlocking();
        size_t count = 0;
        this->buffer.write_ptr(count);
    }

    TEMPLATED_TEST_FIXTURE(BlockingRingbufferFixture<T>, Read_OnEmptyBuffer_IsUnblockedByWrite, BLOCKING_RINGBUFFER_KINDS)
    {
        this->thread.Run(&BlockingRingbufferFixture<T>::ReadSingleElement, this, 0, -1);
        this->buffer.push_back(this->value);
        this->thread.WaitForExit(false);
    }

    TEMPLATED_TEST_FIXTURE(BlockingRingbufferFixture<T>, Read_OnEmptyBuffer_IsUnblockedByReleaseCall, BLOCKING_RINGBUFFER_KINDS)
    {
        this->thread.Run(&BlockingRingbufferFixture<T>::ReadSingleElement, this, 0, -1);
        this->buffer.release(false);
        this->thread.WaitForExit(false);
    }

    TEMPLATED_TEST_FIXTURE(BlockingRingbufferFixture<T>, Write_OnFullBuffer_IsUnblockedByRead, BLOCKING_RINGBUFFER_KINDS)
    {
        this->FillRingbufferNonBlocking();
        this->thread.Run(&BlockingRingbufferFixture<T>::WriteSingleElement, this, 0, -1);
        BlockingRingbufferFixture<T>::ReadSingleElement(this);
        this->thread.WaitForExit(false);
    }

    TEMPLATED_TEST_FIXTURE(BlockingRingbufferFixture<T>, Write_OnFullBuffer_IsUnblockedByReleaseCall, BLOCKING_RINGBUFFER_KINDS)
    {
        this->FillRingbufferNonBlocking();
        this->thread.Run(&BlockingRingbufferFixture<T>::WriteSingleElement, this, 0, -1);
        this->buffer.release(false);
        this->thread.WaitForExit(false);
    }
}

#undef BLOCKING_RINGBUFFER_KINDS

STRESS_TEST_SUITE(BasicRingbuffer)
{
    TEMPLATED_PARAMETRIC_TEST_FIXTURE(RingbufferFixture<RingbufferType>, ParallelReadWrite, StressTestParamSource_GetMaxReadWritePerOperation,
        (size_t maxPerOperation), fixed_ringbuffer<RingbufferDataType>, static_ringbuffer<RingbufferDataType, kLargeRingbufferSize>,
        dynamic_ringbuffer<RingbufferDataType>)
    {
        const uint64_t kElementCount = 16777216;
        Producer<T> producer;
        producer.buffer = &this->buffer;
        producer.maxWritePerOperation = maxPerOperation;
        producer.numElements = kElementCount;
        producer.thread.Run(&Producer<T>::Run, &producer, 0, -1);

        uint64_t consumed = 0;
        while (consumed < kElementCount)
        {
            size_t count = maxPerOperation;
            const RingbufferDataType* span = this->buffer.read_ptr(count);
            if (count > 0)
            {
                CHECK_EQUAL(consumed, span[0]);
                consumed += count;
            }
            this->buffer.consume(count);
        }
        producer.thread.WaitForExit(true);
    }
}

PERFORMANCE_TEST_SUITE(BasicRingbuffer)
{
    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, SingleThreaded, fixed_ringbuffer<RingbufferDataType>,
        static_ringbuffer<RingbufferDataType, kLargeRingbufferSize>, dynamic_ringbuffer<RingbufferDataType>)
    {
        size_t count = 1;
        PERFORMANCE_TEST_LOOP(16777216, -1)
        {
            count = 1;
            this->buffer.write_ptr(count);
            this->buffer.produce(count);
            this->buffer.read_ptr(count);
            this->buffer.consume(count);
        }
        PreventOptimization(count);
        CHECK(count);
    }

    TEMPLATED_TEST_FIXTURE(RingbufferFixture<T>, MultiThreaded, fixed_ringbuffer<RingbufferDataType>,
        static_ringbuffer<RingbufferDataType, kLargeRingbufferSize>, dynamic_ringbuffer<RingbufferDataType>)
    {
        Producer<T> producer;
        producer.buffer = &this->buffer;
        producer.maxWritePerOperation = 1;
        producer.numElements = std::numeric_limits<uint64_t>::max();
        producer.thread.Run(&Producer<T>::Run, &producer, 0, -1);

        size_t count = 1;
        PERFORMANCE_TEST_LOOP(16777216, -1)
        {
            count = 1;
            this->buffer.read_ptr(count);
            this->buffer.consume(count);
        }
        PreventOptimization(count);
        producer.thread.WaitForExit(true);
    }
}

#undef RingbufferType
