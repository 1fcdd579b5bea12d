#include "Runtime/Utilities/dynamic_block_array.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>

UNIT_TEST_SUITE(DynamicBlockArray)
{
    const char* const kLogFile = "Runtime/Utilities/dynamic_block_array_tests";

    void LogRecordMessage(const core::string& message)
    {
        DebugStringToFile(message, kLogFile, __LINE__, -1, kLog, -1, 0, nullptr);
    }

    // Tells the running test that the next records log this message.
    void Announce(const char* message, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, message);
    }

    // Logs every construction and destruction with its two values.
    struct MultiArgLogData
    {
        MultiArgLogData() : m_first(0), m_second(0) { LogRecordMessage("Construct: Default"); }
        MultiArgLogData(int first) : m_first(first), m_second(0) { Log("Construct One Arg: %d %d"); }
        MultiArgLogData(int first, int second) : m_first(first), m_second(second) { Log("Construct Two Arg: %d %d"); }
        MultiArgLogData(const MultiArgLogData& other) : m_first(other.m_first), m_second(other.m_second) { Log("CopyConstruct: %d %d"); }
        ~MultiArgLogData() { Log("Destruct: %d %d"); }
        MultiArgLogData& operator=(const MultiArgLogData&) = default;

        void Log(const char* format) const { LogRecordMessage(Format(format, m_first, m_second)); }

        int m_first;
        int m_second;
    };

    // Takes the label of the container that builds it.
    struct LogDataWithLabel
    {
        explicit LogDataWithLabel(MemLabelId label) : m_value(0), m_label(SetCurrentMemoryOwner(label)) { LogRecordMessage("Construct: Label"); }
        LogDataWithLabel(const LogDataWithLabel& other, MemLabelId label) : m_value(other.m_value), m_label(label) { LogRecordMessage("CopyConstruct: Label"); }
        LogDataWithLabel& operator=(const LogDataWithLabel&) = default;

        int m_value;
        MemLabelId m_label;
    };

    template<typename T, typename... Args>
    T* NewHeapRecord(Args&&... args)
    {
        return new (kMemTempAlloc, 4, __FILE__, __LINE__) T(args...);
    }

    template<typename T>
    void DeleteHeapRecord(T* record)
    {
        delete_internal(record, kMemTempAlloc);
    }

    // The first two 32-bit lanes of a slot that was never constructed.
    int32_t* LanesOf(const math::_int2& slot)
    {
        return reinterpret_cast<int32_t*>(const_cast<math::_int2*>(&slot));
    }

    typedef dynamic_block_array<const math::_int2, 2> Int2BlockArray;

    TEST(DefaultConstructor_ConstructsWithZeroCapacity)
    {
        dynamic_block_array<int, 5> array;
        CHECK_EQUAL(0, array.capacity());
    }

    TEST(emplace_back_IncreasesSize)
    {
        dynamic_block_array<int, 2> array;
        array.emplace_back(1);
        CHECK_EQUAL(1, array.size());
    }

    TEST(emplace_back_IncreasesCapacity)
    {
        dynamic_block_array<int, 2> array;
        array.emplace_back(1);
        CHECK_EQUAL(2, array.capacity());
    }

    TEST(emplace_back_IncreasesCapacityByBlockSize)
    {
        dynamic_block_array<int, 2> array;
        array.emplace_back(1);
        array.emplace_back(2);
        array.emplace_back(3);
        CHECK_EQUAL(4, array.capacity());
    }

    TEST(emplace_back_DoesntIncreaseCapacityIfCurrentCapacityIsNotExceeded)
    {
        dynamic_block_array<int, 2> array;
        array.emplace_back(1);
        array.emplace_back(2);
        CHECK_EQUAL(2, array.capacity());
    }

    TEST(emplace_back_CallsDefaultConstructor)
    {
        dynamic_block_array<MultiArgLogData, 2> array;
        Announce("Construct: Default");
        array.emplace_back();
        Announce("Destruct: 0 0");
    }

    TEST(emplace_back_CallsDefaultConstructorWithLabelFromSetCurrentMemoryOwner)
    {
        dynamic_block_array<LogDataWithLabel, 2> array(kMemTempAlloc);
        Announce("Construct: Label");
        array.emplace_back();
    }

    TEST(emplace_back_CallsCopyConstructor)
    {
        dynamic_block_array<MultiArgLogData, 2> array(kMemTempAlloc);
        Announce("Construct: Default");
        MultiArgLogData* record = NewHeapRecord<MultiArgLogData>();
        record->m_first = 1;
        record->m_second = 2;
        Announce("CopyConstruct: 1 2");
        array.emplace_back(*record);
        record->m_first = 0;
        record->m_second = 0;
        Announce("Destruct: 0 0");
        DeleteHeapRecord(record);
        Announce("Destruct: 1 2");
    }

    TEST(emplace_back_CallsCopyConstructorWithLabelFromSetCurrentMemoryOwner)
    {
        dynamic_block_array<LogDataWithLabel, 2> array(kMemTempAlloc);
        Announce("Construct: Label");
        LogDataWithLabel record(kMemTempAlloc);
        Announce("CopyConstruct: Label");
        array.emplace_back(record);
        CHECK_EQUAL(kMemTempAlloc.identifier, array[0].m_label.identifier);
    }

    TEST(emplace_back_AddsElementToBack)
    {
        dynamic_block_array<char, 3> array;
        array.emplace_back('f');
        CHECK_EQUAL('f', array[array.size() - 1]);
    }

    TEST(emplace_back_ReturnsReferenceToAddedElement)
    {
        dynamic_block_array<MultiArgLogData, 2> array(kMemTempAlloc);
        Announce("Construct: Default");
        MultiArgLogData* record = NewHeapRecord<MultiArgLogData>();
        Announce("CopyConstruct: 0 0");
        MultiArgLogData& added = array.emplace_back(*record);
        added.m_first = 1;
        added.m_second = 2;
        CHECK_EQUAL(1, array[array.size() - 1].m_first);
        CHECK_EQUAL(2, array[array.size() - 1].m_second);
        record->m_first = -1;
        record->m_second = -1;
        Announce("Destruct: -1 -1");
        DeleteHeapRecord(record);
        Announce("Destruct: 1 2");
    }

    TEST(emplace_back_ImplicitlyCallsOneArgumentConstructor)
    {
        dynamic_block_array<MultiArgLogData, 2> array(kMemTempAlloc);
        Announce("Construct One Arg: 1 0");
        array.emplace_back(1);
        Announce("Destruct: 1 0");
    }

    TEST(emplace_back_ImplicitlyCallsTwoArgumentConstructor)
    {
        dynamic_block_array<MultiArgLogData, 2> array(kMemTempAlloc);
        Announce("Construct Two Arg: 1 2");
        array.emplace_back(1, 2);
        Announce("Destruct: 1 2");
    }

    TEST(emplace_back_uninitialized_IncreasesSize)
    {
        Int2BlockArray array;
        array.emplace_back_uninitialized();
        CHECK_EQUAL(1, array.size());
    }

    TEST(emplace_back_uninitialized_IncreasesCapacity)
    {
        Int2BlockArray array;
        array.emplace_back_uninitialized();
        CHECK_EQUAL(2, array.capacity());
    }

    TEST(emplace_back_uninitialized_IncreasesCapacityByBlockSize)
    {
        Int2BlockArray array;
        for (int i = 0; i < 3; ++i)
            array.emplace_back_uninitialized();
        CHECK_EQUAL(4, array.capacity());
    }

    TEST(emplace_back_uninitialized_DoesntIncreaseCapacityIfCurrentCapacityIsNotExceeded)
    {
        Int2BlockArray array;
        for (int i = 0; i < 2; ++i)
            array.emplace_back_uninitialized();
        CHECK_EQUAL(2, array.capacity());
    }

    TEST(emplace_back_uninitialized_ReturnsReferenceToAddedElement)
    {
        Int2BlockArray array;
        int32_t* const lanes = LanesOf(array.emplace_back_uninitialized());
        lanes[0] = 1;
        lanes[1] = 2;
        CHECK_EQUAL(1, LanesOf(array[array.size() - 1])[0]);
        CHECK_EQUAL(2, LanesOf(array[array.size() - 1])[1]);
    }

    TEST(pop_back_DecreasesSize)
    {
        Int2BlockArray array;
        array.emplace_back_uninitialized();
        array.pop_back();
        CHECK_EQUAL(0, array.size());
    }

    // Steps shared by the pop_back and clear destructor tests; remove
    // destroys the only element.
    template<typename Remove>
    void CheckRemovalDestroysElement(Remove remove)
    {
        dynamic_block_array<MultiArgLogData, 2> array(kMemTempAlloc);
        Announce("Construct: Default");
        MultiArgLogData* record = NewHeapRecord<MultiArgLogData>();
        record->m_first = 1;
        record->m_second = 2;
        Announce("CopyConstruct: 1 2");
        array.emplace_back(*record);
        record->m_first = 0;
        record->m_second = 0;
        Announce("Destruct: 0 0");
        DeleteHeapRecord(record);
        Announce("Destruct: 1 2");
        remove(array);
    }

    TEST(pop_back_CallsDestructorForNonTrivialTypes)
    {
        CheckRemovalDestroysElement([](dynamic_block_array<MultiArgLogData, 2>& array) { array.pop_back(); });
    }

    TEST(shtrink_to_fit_DecreasesCapacity)
    {
        Int2BlockArray array;
        for (int i = 0; i < 3; ++i)
            array.emplace_back_uninitialized();
        array.pop_back();
        array.shrink_to_fit();
        CHECK_EQUAL(2, array.capacity());
    }

    TEST(shtrink_to_fit_DoesntDecreaseCapacityIfBlockIsNotEmpty)
    {
        Int2BlockArray array;
        for (int i = 0; i < 3; ++i)
            array.emplace_back_uninitialized();
        array.shrink_to_fit();
        CHECK_EQUAL(4, array.capacity());
    }

    TEST(clear_SetsCapacityAndSizeToZero)
    {
        dynamic_block_array<int, 2> array;
        array.emplace_back(1);
        array.emplace_back(2);
        array.emplace_back(3);
        array.clear();
        CHECK_EQUAL(0, array.size());
        CHECK_EQUAL(0, array.capacity());
    }

    TEST(clear_CallsDestructorForNonTrivialTypes)
    {
        CheckRemovalDestroysElement([](dynamic_block_array<MultiArgLogData, 2>& array) { array.clear(); });
    }

    typedef dynamic_block_array<int, 2> IntBlockArray;

    void FillWithCount(IntBlockArray& array, int count)
    {
        for (int value = 1; value <= count; ++value)
            array.emplace_back(value);
    }

    TEST(begin_ReturnsIteratorToFirstElement)
    {
        IntBlockArray array;
        FillWithCount(array, 1);
        IntBlockArray::iterator it = array.begin();
        CHECK_EQUAL(1, *it);
    }

    TEST(iterator_dereference_ReturnsReference)
    {
        dynamic_block_array<LogDataWithLabel, 2> array(kMemTempAlloc);
        Announce("Construct: Label");
        array.emplace_back();
        (*array.begin()).m_value = 101;
        CHECK_EQUAL(101, array[0].m_value);
    }

    // The increment tests, written once for both iterator kinds.
    template<typename Iterator, typename Array>
    void CheckPreIncrementAdvances(Array& array)
    {
        FillWithCount(array, 2);
        Iterator it = array.begin();
        ++it;
        CHECK_EQUAL(2, *it);
    }

    template<typename Iterator, typename Array>
    void CheckPreIncrementIterates(Array& array)
    {
        FillWithCount(array, 3);
        Iterator it = array.begin();
        ++it;
        CHECK_EQUAL(2, *it);
        ++it;
        CHECK_EQUAL(3, *it);
        ++it;
        CHECK_EQUAL(Iterator(array.end()), it);
    }

    template<typename Iterator, typename Array>
    void CheckPostIncrementReturnsPrevious(Array& array)
    {
        FillWithCount(array, 2);
        Iterator it = array.begin();
        Iterator previous = it++;
        CHECK_EQUAL(1, *previous);
    }

    template<typename Iterator, typename Array>
    void CheckPostIncrementAdvances(Array& array)
    {
        FillWithCount(array, 2);
        Iterator it = array.begin();
        it++;
        CHECK_EQUAL(2, *it);
    }

    template<typename Iterator, typename Array>
    void CheckPostIncrementIterates(Array& array)
    {
        FillWithCount(array, 3);
        Iterator it = array.begin();
        it++;
        CHECK_EQUAL(2, *it);
        it++;
        CHECK_EQUAL(3, *it);
        it++;
        CHECK_EQUAL(Iterator(array.end()), it);
    }

    TEST(iterator_pre_increment_AdvancesIteratorToNextElement)
    {
        IntBlockArray array;
        CheckPreIncrementAdvances<IntBlockArray::iterator>(array);
    }

    TEST(iterator_pre_increment_CanIterateOverElements)
    {
        IntBlockArray array;
        CheckPreIncrementIterates<IntBlockArray::iterator>(array);
    }

    TEST(iterator_post_increment_ReturnsIteratorBeforeIncrement)
    {
        IntBlockArray array;
        CheckPostIncrementReturnsPrevious<IntBlockArray::iterator>(array);
    }

    TEST(iterator_post_increment_AdvancesIteratorToNextElement)
    {
        IntBlockArray array;
        CheckPostIncrementAdvances<IntBlockArray::iterator>(array);
    }

    TEST(iterator_post_increment_CanIterateOverElements)
    {
        IntBlockArray array;
        CheckPostIncrementIterates<IntBlockArray::iterator>(array);
    }

    TEST(iterator_arrow_ReturnsPointerToElement)
    {
        dynamic_block_array<core::string, 3> array(kMemTempAlloc);
        array.emplace_back("test_test");
        CHECK_EQUAL("test_test", array.begin()->c_str());
    }

    TEST(const_iterator_pre_increment_AdvancesIteratorToNextElement)
    {
        IntBlockArray array;
        CheckPreIncrementAdvances<IntBlockArray::const_iterator>(array);
    }

    TEST(const_iterator_pre_increment_CanIterateOverElements)
    {
        IntBlockArray array;
        CheckPreIncrementIterates<IntBlockArray::const_iterator>(array);
    }

    TEST(const_iterator_post_increment_ReturnsIteratorBeforeIncrement)
    {
        IntBlockArray array;
        CheckPostIncrementReturnsPrevious<IntBlockArray::const_iterator>(array);
    }

    TEST(const_iterator_post_increment_AdvancesIteratorToNextElement)
    {
        IntBlockArray array;
        CheckPostIncrementAdvances<IntBlockArray::const_iterator>(array);
    }

    TEST(const_iterator_post_increment_CanIterateOverElements)
    {
        IntBlockArray array;
        CheckPostIncrementIterates<IntBlockArray::const_iterator>(array);
    }

    TEST(const_iterator_arrow_ReturnsPointerToElement)
    {
        dynamic_block_array<core::string, 3> array(kMemTempAlloc);
        array.emplace_back("test_test");
        const dynamic_block_array<core::string, 3>& constArray = array;
        dynamic_block_array<core::string, 3>::const_iterator it = constArray.begin();
        CHECK_EQUAL("test_test", it->c_str());
    }

    // The resize tests, written once for the two resizing calls that take no value.
    struct ResizeInitialized
    {
        template<typename Array>
        void operator()(Array& array, size_t count) const { array.resize_initialized(count); }
    };

    struct ResizeUninitialized
    {
        template<typename Array>
        void operator()(Array& array, size_t count) const { array.resize_uninitialized(count); }
    };

    template<typename Resize>
    void CheckResizeIncreasesSize(Resize resize)
    {
        dynamic_block_array<int, 2> array;
        resize(array, 3);
        CHECK_EQUAL(3, array.size());
    }

    template<typename Resize>
    void CheckResizeDecreasesSize(Resize resize)
    {
        dynamic_block_array<int, 2> array;
        resize(array, 3);
        resize(array, 1);
        CHECK_EQUAL(1, array.size());
    }

    template<typename Resize>
    void CheckResizeIncreasesCapacity(Resize resize)
    {
        dynamic_block_array<int, 2> array;
        resize(array, 1);
        CHECK_EQUAL(2, array.capacity());
    }

    template<typename Resize>
    void CheckResizeGrowsCapacityPastIt(Resize resize)
    {
        dynamic_block_array<int, 2> array;
        resize(array, 1);
        CHECK_EQUAL(2, array.capacity());
        resize(array, 3);
        CHECK_EQUAL(4, array.capacity());
    }

    template<typename Resize>
    void CheckResizeKeepsCapacityWithinIt(Resize resize)
    {
        dynamic_block_array<int, 3> array;
        resize(array, 1);
        CHECK_EQUAL(3, array.capacity());
        resize(array, 3);
        CHECK_EQUAL(3, array.capacity());
    }

    template<typename Resize>
    void CheckResizeKeepsCapacityWhenShrinking(Resize resize)
    {
        dynamic_block_array<int, 3> array;
        resize(array, 11);
        resize(array, 4);
        CHECK_EQUAL(12, array.capacity());
    }

    TEST(resize_initialized_IncreasesSize)
    {
        CheckResizeIncreasesSize(ResizeInitialized());
    }

    TEST(resize_initialized_DecreasesSize)
    {
        CheckResizeDecreasesSize(ResizeInitialized());
    }

    TEST(resize_initialized_IncreasesCapacity)
    {
        CheckResizeIncreasesCapacity(ResizeInitialized());
    }

    TEST(resize_initialized_IncreaseCapacityIfSizeisGreaterThanCapacity)
    {
        CheckResizeGrowsCapacityPastIt(ResizeInitialized());
    }

    TEST(resize_initialized_DoesntIncreaseCapacityIfSizeisNotGreaterThanCapacity)
    {
        CheckResizeKeepsCapacityWithinIt(ResizeInitialized());
    }

    TEST(resize_initialized_DoesntDecreaseCapacity)
    {
        CheckResizeKeepsCapacityWhenShrinking(ResizeInitialized());
    }

    TEST(resize_initialized_CallsDefaultConstructor)
    {
        dynamic_block_array<MultiArgLogData, 2> array(kMemTempAlloc);
        Announce("Construct: Default", 3);
        array.resize_initialized(3);
        Announce("Destruct: 0 0", 3);
    }

    TEST(resize_initialized_CallsDefaultConstructorWithLabelFromSetCurrentMemoryOwner)
    {
        dynamic_block_array<LogDataWithLabel, 2> array(kMemTempAlloc);
        Announce("Construct: Label", 3);
        array.resize_initialized(3);
    }

    TEST(resize_initialized_CallsCopyConstructor)
    {
        dynamic_block_array<MultiArgLogData, 2> array(kMemTempAlloc);
        Announce("Construct: Default");
        MultiArgLogData* record = NewHeapRecord<MultiArgLogData>();
        record->m_first = 1;
        record->m_second = 2;
        Announce("CopyConstruct: 1 2", 3);
        array.resize_initialized(3, *record);
        record->m_first = 0;
        record->m_second = 0;
        Announce("Destruct: 0 0");
        DeleteHeapRecord(record);
        Announce("Destruct: 1 2", 3);
    }

    TEST(resize_initialized_CallsCopyConstructorWithLabelFromSetCurrentMemoryOwner)
    {
        dynamic_block_array<LogDataWithLabel, 2> array(kMemTempAlloc);
        Announce("Construct: Label");
        LogDataWithLabel* record = NewHeapRecord<LogDataWithLabel>(kMemTempAlloc);
        Announce("CopyConstruct: Label", 3);
        array.resize_initialized(3, *record);
        DeleteHeapRecord(record);
    }

    TEST(resize_initialized_CallsDestructorForNonTrivialTypes)
    {
        dynamic_block_array<MultiArgLogData, 2> array(kMemTempAlloc);
        Announce("Construct: Default");
        MultiArgLogData* record = NewHeapRecord<MultiArgLogData>();
        record->m_first = 1;
        record->m_second = 2;
        Announce("CopyConstruct: 1 2", 3);
        array.resize_initialized(3, *record);
        Announce("Destruct: 1 2", 3);
        array.resize_initialized(0);
        record->m_first = 0;
        record->m_second = 0;
        Announce("Destruct: 0 0");
        DeleteHeapRecord(record);
    }

    TEST(resize_initialized_PlacesElementsCorrectlyInExistingBlocks)
    {
        dynamic_block_array<LogDataWithLabel, 2> array(kMemTempAlloc);
        Announce("Construct: Label");
        array.emplace_back();
        Announce("Construct: Label");
        LogDataWithLabel* record = NewHeapRecord<LogDataWithLabel>(kMemTempAlloc);
        record->m_value = 3;
        Announce("CopyConstruct: Label");
        array.resize_initialized(2, *record);
        CHECK_EQUAL(record->m_value, array[1].m_value);
        DeleteHeapRecord(record);
    }

    TEST(resize_initialized_PlacesElementsCorrectlyInNewBlocks)
    {
        dynamic_block_array<int, 2> array;
        array.resize_initialized(2, 2);
        CHECK_EQUAL(2, array[0]);
        CHECK_EQUAL(2, array[1]);
        array.resize_initialized(3, 3);
        CHECK_EQUAL(3, array[2]);
    }

    template<typename Resize>
    void CheckResizeKeepsExistingElements(Resize resize)
    {
        dynamic_block_array<int, 2> array;
        array.emplace_back(2);
        array.emplace_back(3);
        resize(array);
        CHECK_EQUAL(2, array[0]);
        CHECK_EQUAL(3, array[1]);
    }

    TEST(resize_initialized_DoesNotOverrideExistingElementsInBlocks)
    {
        CheckResizeKeepsExistingElements([](dynamic_block_array<int, 2>& array) { array.resize_initialized(3, 4); });
    }

    TEST(resize_uninitialized_IncreasesSize)
    {
        CheckResizeIncreasesSize(ResizeUninitialized());
    }

    TEST(resize_uninitialized_DecreasesSize)
    {
        CheckResizeDecreasesSize(ResizeUninitialized());
    }

    TEST(resize_uninitialized_IncreasesCapacity)
    {
        CheckResizeIncreasesCapacity(ResizeUninitialized());
    }

    TEST(resize_uninitialized_IncreaseCapacityIfSizeisGreaterThanCapacity)
    {
        CheckResizeGrowsCapacityPastIt(ResizeUninitialized());
    }

    TEST(resize_uninitialized_DoesntIncreaseCapacityIfSizeisNotGreaterThanCapacity)
    {
        CheckResizeKeepsCapacityWithinIt(ResizeUninitialized());
    }

    TEST(resize_uninitialized_DoesntDecreaseCapacity)
    {
        CheckResizeKeepsCapacityWhenShrinking(ResizeUninitialized());
    }

    TEST(resize_uninitialized_DoesNotOverrideExistingElementsInBlocks)
    {
        CheckResizeKeepsExistingElements([](dynamic_block_array<int, 2>& array) { array.resize_uninitialized(3); });
    }

    struct PrimitiveBlockArrayFixture
    {
        PrimitiveBlockArrayFixture() : m_array(kMemTempAlloc)
        {
            for (int i = 0; i < 15; ++i)
                m_array.emplace_back(i);
        }

        dynamic_block_array<int, 5> m_array;
    };

    struct NonPODBlockArrayFixture
    {
        NonPODBlockArrayFixture() : m_array(kMemTempAlloc)
        {
            for (int i = 0; i < 15; ++i)
            {
                Announce("Construct: Label");
                m_array.emplace_back(kMemTempAlloc);
            }
        }

        dynamic_block_array<LogDataWithLabel, 5> m_array;
    };

    // Copies the fixture's array into an empty destination reserved to capacity.
    void CopyToReserved(const dynamic_block_array<LogDataWithLabel, 5>& source, dynamic_array<LogDataWithLabel>& destination, size_t capacity)
    {
        destination.reserve(capacity);
        Announce("CopyConstruct: Label", 15);
        source.copy_to(destination);
    }

    TEST_FIXTURE(NonPODBlockArrayFixture, copy_to_WhenCapacityEqualsSize_DoesNotChangeCapacity)
    {
        dynamic_array<LogDataWithLabel> destination(kMemTempAlloc);
        CopyToReserved(m_array, destination, 15);
        CHECK_EQUAL(15, destination.capacity());
    }

    TEST_FIXTURE(NonPODBlockArrayFixture, copy_to_WhenCapacityLessThanSize_IncreasesCapacityToSize)
    {
        dynamic_array<LogDataWithLabel> destination(kMemTempAlloc);
        CopyToReserved(m_array, destination, 0);
        CHECK_EQUAL(15, destination.capacity());
    }

    TEST_FIXTURE(NonPODBlockArrayFixture, copy_to_WhenCapacityGreaterThanSize_DoesNotChangeCapacity)
    {
        dynamic_array<LogDataWithLabel> destination(kMemTempAlloc);
        CopyToReserved(m_array, destination, 16);
        CHECK_EQUAL(16, destination.capacity());
    }

    TEST_FIXTURE(NonPODBlockArrayFixture, copy_to_DestinationContainsCorrectElements)
    {
        dynamic_array<LogDataWithLabel> destination(kMemTempAlloc);
        CopyToReserved(m_array, destination, 15);
        for (size_t j = 0; j < 15 && j < destination.size(); ++j)
            CHECK_EQUAL(m_array[j].m_value, destination[j].m_value);
    }

    void copy_range_indices(Testing::TestCaseEmitter<uint64_t, uint64_t>& emitter)
    {
        emitter.WithName("Single element").WithValues(0, 1);
        emitter.WithName("Read striding across 2 block").WithValues(3, 8);
        emitter.WithName("Read striding across 3 block").WithValues(3, 14);
        emitter.WithName("Read exactly one block").WithValues(0, 5);
        emitter.WithName("Read last block").WithValues(10, 15);
        emitter.WithName("Read single element last block").WithValues(10, 11);
        emitter.WithName("Read entire thing").WithValues(0, 15);
    }

    PARAMETRIC_TEST_FIXTURE(PrimitiveBlockArrayFixture, copy_range_WithPODType_ToDynamicArray, copy_range_indices, uint64_t begin, uint64_t end)
    {
        dynamic_array<int> destination(kMemTempAlloc);
        m_array.copy_range(destination, begin, end);
        CHECK_EQUAL(end - begin, destination.size());
        for (uint64_t i = 0; i < end - begin && i < destination.size(); ++i)
            CHECK_EQUAL(m_array[begin + i], destination[i]);
    }

    PARAMETRIC_TEST_FIXTURE(NonPODBlockArrayFixture, copy_range_WithNonPODType_ToDynamicArray, copy_range_indices, uint64_t begin, uint64_t end)
    {
        Announce("CopyConstruct: Label", int(end - begin));
        dynamic_array<LogDataWithLabel> destination(kMemTempAlloc);
        m_array.copy_range(destination, begin, end);
        CHECK_EQUAL(end - begin, destination.size());
        for (uint64_t i = 0; i < end - begin && i < destination.size(); ++i)
        {
            CHECK_EQUAL(m_array[begin + i].m_value, destination[i].m_value);
            CHECK_EQUAL(m_array[begin + i].m_label.identifier, destination[i].m_label.identifier);
        }
    }

    PARAMETRIC_TEST_FIXTURE(PrimitiveBlockArrayFixture, copy_range_WithPODType_ToArray, copy_range_indices, uint64_t begin, uint64_t end)
    {
        const size_t count = size_t(end - begin);
        const size_t kStackBytes = 2000;
        int stackBuffer[kStackBytes / sizeof(int)];
        const bool onStack = count * sizeof(int) < kStackBytes;
        int* const buffer = onStack ? stackBuffer : static_cast<int*>(malloc_internal(count * sizeof(int), alignof(int), kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        m_array.copy_range(buffer, begin, end);
        for (size_t i = 0; i < count; ++i)
            CHECK_EQUAL(m_array[begin + i], buffer[i]);
        if (!onStack)
            free_alloc_internal(buffer, kMemTempAlloc);
    }
}
