#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Core/Containers/hash_set.h"

#include "External/UnitTest++/src/CurrentTest.h"
#include "External/UnitTest++/src/TestProperty.h"
#include "External/UnitTest++/src/TestResults.h"
#include "External/plinth/PAL_Timer.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <functional>
#include <utility>

#include <sparsehash/dense_hash_map>

PERFORMANCE_TEST_SUITE(HashTablePerformance)
{
    typedef core::hash_map<int, void*> core_hash_map_InstanceID;
    typedef core::hash_set<int> core_hash_set_InstanceID;

    // The baseline, on the standard allocator. Keys 0 and -1 are its empty
    // and deleted markers and are never generated.
    class dense_hash_map_InstanceID : public google::dense_hash_map<int, void*, core::hash<int>, std::equal_to<int> >
    {
    public:
        explicit dense_hash_map_InstanceID(size_t expectedCount)
            : google::dense_hash_map<int, void*, core::hash<int>, std::equal_to<int> >(expectedCount)
        {
            set_empty_key(0);
            set_deleted_key(-1);
        }
    };

    const size_t kExpectedElementCount = 131072;

    // The engine containers start from a table reserved for that many
    // elements (262144 buckets), the dense map from its size argument.
    template<typename T>
    struct ContainerSetup
    {
        static MemLabelId Argument() { return kMemHashMap; }
        static void Prepare(T& container) { container.reserve(kExpectedElementCount); }
    };

    template<>
    struct ContainerSetup<dense_hash_map_InstanceID>
    {
        static size_t Argument() { return kExpectedElementCount; }
        static void Prepare(dense_hash_map_InstanceID&) {}
    };

    void InsertKey(core_hash_map_InstanceID& container, int key) { container.insert(key, nullptr); }
    void InsertKey(core_hash_set_InstanceID& container, int key) { container.insert(key); }
    void InsertKey(dense_hash_map_InstanceID& container, int key) { container.insert(std::make_pair(key, static_cast<void*>(nullptr))); }

    int FoundKey(const core_hash_map_InstanceID::iterator& it) { return it->first; }
    int FoundKey(const core_hash_set_InstanceID::iterator& it) { return *it; }
    int FoundKey(const dense_hash_map_InstanceID::iterator& it) { return it->first; }

    // Back to no table for the engine containers, the minimum table for the
    // dense map.
    void Empty(core_hash_map_InstanceID& container) { container.clear_dealloc(); }
    void Empty(core_hash_set_InstanceID& container) { container.clear_dealloc(); }
    void Empty(dense_hash_map_InstanceID& container) { container.clear(); }

    void InstanceIDHashStructStates(Testing::TestCaseEmitter<unsigned long>& emitter)
    {
        emitter.WithValues(100000);
        emitter.WithValues(1000000);
    }

    struct Shuffler
    {
        explicit Shuffler(Rand& rand) : m_Rand(rand) {}
        uint32_t operator()(uint32_t n) { return m_Rand.Get() % n; }
        Rand& m_Rand;
    };

    void ShuffleKeys(dynamic_array<int>& keys, Shuffler shuffler)
    {
        for (size_t i = 1; i < keys.size(); ++i)
        {
            const size_t j = shuffler(uint32_t(i + 1));
            if (i != j)
                std::swap(keys[i], keys[j]);
        }
    }

    void ReportTime(uint64_t startTicks, uint64_t endTicks)
    {
        const PAL_TimerRatio ratio = PAL_Timer_GetTicksToNanosecondsConversionRatio();
        const double nanoseconds = double(endTicks - startTicks) * double(ratio.numerator) / double(ratio.denominator);
        UnitTest::TestProperty property;
        property.kind = UnitTest::TestProperty::kDouble;
        property.value.asDouble = nanoseconds / 1000000.0;
        (*UnitTest::CurrentTest::Results())->OnTestReportPropery(**UnitTest::CurrentTest::Details(), "Time", property);
    }

    template<typename T>
    class IntFixture
    {
    public:
        IntFixture() : m_Container(ContainerSetup<T>::Argument()), m_Rand(123) { ContainerSetup<T>::Prepare(m_Container); }

        // 60 % even positive keys in ascending blocks (2 to 2000, then 999
        // keys from base + 4 to base + 2000 for every further base of
        // 100000), 4 % negative keys scattered among them at random, 36 %
        // negative keys appended in descending order.
        void GenerateInstanceIDKeys(dynamic_array<int>& keys, unsigned long count)
        {
            const size_t positiveCount = count * 60 / 100;
            const size_t negativeCount = count - positiveCount;
            const size_t scatteredCount = negativeCount / 10;

            dynamic_array<size_t> positions(kMemTempAlloc);
            positions.resize_uninitialized(scatteredCount);
            for (size_t i = 0; i < scatteredCount; ++i)
                positions[i] = m_Rand.Get() % uint32_t(positiveCount + i);

            // Negative key i went in at positions[i] of an array of
            // positiveCount + i keys. Replayed backwards, its final slot is
            // the positions[i]-th slot that no later key took.
            const size_t scatteredSize = positiveCount + scatteredCount;
            dynamic_array<int> freeSlots(kMemTempAlloc);
            freeSlots.resize_initialized(scatteredSize + 1);
            for (size_t slot = 1; slot <= scatteredSize; ++slot)
            {
                freeSlots[slot] += 1;
                const size_t parent = slot + (slot & (0 - slot));
                if (parent <= scatteredSize)
                    freeSlots[parent] += freeSlots[slot];
            }
            dynamic_array<int> scatteredAt(kMemTempAlloc);
            scatteredAt.resize_initialized(scatteredSize, 0);
            for (size_t i = scatteredCount; i-- > 0;)
            {
                const size_t slot = TakeFreeSlot(freeSlots, positions[i]);
                scatteredAt[slot] = -10 - 2 * int(i);
            }

            keys.clear_dealloc();
            keys.reserve(count);
            int base = 0;
            int step = 1;
            int positiveKey = 2;
            for (size_t slot = 0; slot < scatteredSize; ++slot)
            {
                if (scatteredAt[slot] != 0)
                {
                    keys.push_back(scatteredAt[slot]);
                    continue;
                }
                keys.push_back(positiveKey);
                if (step == 1000)
                {
                    step = 1;
                    base += 100000;
                }
                ++step;
                positiveKey = base + 2 * step;
            }
            for (size_t i = scatteredCount; i < negativeCount; ++i)
                keys.push_back(-10 - 2 * int(i));
        }

    protected:
        T m_Container;
        Rand m_Rand;

    private:
        // The 0-based slot of the (rank + 1)-th free slot of a Fenwick tree of
        // free counts, which then counts it as taken.
        static size_t TakeFreeSlot(dynamic_array<int>& freeSlots, size_t rank)
        {
            const size_t size = freeSlots.size() - 1;
            size_t highestStep = 1;
            while (highestStep * 2 <= size)
                highestStep *= 2;
            size_t position = 0;
            int remaining = int(rank) + 1;
            for (size_t step = highestStep; step != 0; step /= 2)
            {
                if (position + step <= size && freeSlots[position + step] < remaining)
                {
                    position += step;
                    remaining -= freeSlots[position];
                }
            }
            for (size_t slot = position + 1; slot <= size; slot += slot & (0 - slot))
                freeSlots[slot] -= 1;
            return position;
        }
    };

    template<typename T>
    class TestInstanceID_insert : public IntFixture<T>
    {
    public:
        typedef void (*Function)(unsigned long);
        typedef typename Testing::ParametricTestTraits<Function>::TestCase TestCase;

        explicit TestInstanceID_insert(const TestCase& testCase) : m_TestCase(testCase) {}

        static void GenerateTestCases(Testing::TestCaseEmitter<unsigned long>& emitter) { InstanceIDHashStructStates(emitter); }
        static void CreateAttributes(Testing::TestAttributeList&) {}

        void RunImpl(unsigned long count)
        {
            dynamic_array<int> keys(kMemTempAlloc);
            this->GenerateInstanceIDKeys(keys, count);
            for (int key : keys)
                InsertKey(this->m_Container, key);
            Empty(this->m_Container);
            PreventOptimization(keys);
            PreventOptimization(this->m_Container);

            const uint64_t start = PAL_Timer_GetHighPrecisionTimerTicks();
            for (int key : keys)
                InsertKey(this->m_Container, key);
            const uint64_t end = PAL_Timer_GetHighPrecisionTimerTicks();

            ReportTime(start, end);
            PreventOptimization(this->m_Container);
        }

        const TestCase& m_TestCase;
    };

    template<typename T>
    class TestInstanceID_erase : public IntFixture<T>
    {
    public:
        typedef void (*Function)(unsigned long);
        typedef typename Testing::ParametricTestTraits<Function>::TestCase TestCase;

        explicit TestInstanceID_erase(const TestCase& testCase) : m_TestCase(testCase) {}

        static void GenerateTestCases(Testing::TestCaseEmitter<unsigned long>& emitter) { InstanceIDHashStructStates(emitter); }
        static void CreateAttributes(Testing::TestAttributeList&) {}

        void RunImpl(unsigned long count)
        {
            dynamic_array<int> keys(kMemTempAlloc);
            this->GenerateInstanceIDKeys(keys, count);
            for (int key : keys)
                InsertKey(this->m_Container, key);
            ShuffleKeys(keys, Shuffler(this->m_Rand));
            PreventOptimization(keys);
            PreventOptimization(this->m_Container);
            uint64_t erased = 0;

            const uint64_t start = PAL_Timer_GetHighPrecisionTimerTicks();
            for (int key : keys)
            {
                size_t removed = this->m_Container.erase(key);
                erased ^= PreventOptimization(removed);
            }
            const uint64_t end = PAL_Timer_GetHighPrecisionTimerTicks();

            ReportTime(start, end);
            PreventOptimization(this->m_Container);
            PreventOptimization(erased);
        }

        const TestCase& m_TestCase;
    };

    template<typename T>
    class TestInstanceID_find : public IntFixture<T>
    {
    public:
        typedef void (*Function)(unsigned long);
        typedef typename Testing::ParametricTestTraits<Function>::TestCase TestCase;

        explicit TestInstanceID_find(const TestCase& testCase) : m_TestCase(testCase) {}

        static void GenerateTestCases(Testing::TestCaseEmitter<unsigned long>& emitter) { InstanceIDHashStructStates(emitter); }
        static void CreateAttributes(Testing::TestAttributeList&) {}

        void RunImpl(unsigned long count)
        {
            dynamic_array<int> keys(kMemTempAlloc);
            this->GenerateInstanceIDKeys(keys, count);
            for (int key : keys)
                InsertKey(this->m_Container, key);
            ShuffleKeys(keys, Shuffler(this->m_Rand));
            uint64_t found = 0;
            PreventOptimization(keys);
            PreventOptimization(this->m_Container);

            size_t i = 0;
            PERFORMANCE_TEST_LOOP(100000, -1)
            {
                int key = FoundKey(this->m_Container.find(keys[i]));
                found ^= uint64_t(int64_t(PreventOptimization(key)));
                i = i + 1 == count ? 0 : i + 1;
            }
            PreventOptimization(this->m_Container);
            PreventOptimization(found);
        }

        const TestCase& m_TestCase;
    };

#define HASH_TABLE_PERFORMANCE_TEST(Operation, Container)                                                                                 \
    static Testing::ParametricTestWithFixture<TestInstanceID_##Operation<Container> > parametricTestInstanceID_##Operation##_##Container( \
        "InstanceID_" #Operation "<" #Container ">", UnitTestSuite::GetSuiteName(), UnitTestSuite::GetSuiteCategory(), __FILE__, __LINE__, "IntFixture<T>")

    HASH_TABLE_PERFORMANCE_TEST(insert, core_hash_map_InstanceID);
    HASH_TABLE_PERFORMANCE_TEST(insert, core_hash_set_InstanceID);
    HASH_TABLE_PERFORMANCE_TEST(insert, dense_hash_map_InstanceID);
    HASH_TABLE_PERFORMANCE_TEST(erase, core_hash_map_InstanceID);
    HASH_TABLE_PERFORMANCE_TEST(erase, core_hash_set_InstanceID);
    HASH_TABLE_PERFORMANCE_TEST(erase, dense_hash_map_InstanceID);
    HASH_TABLE_PERFORMANCE_TEST(find, core_hash_map_InstanceID);
    HASH_TABLE_PERFORMANCE_TEST(find, core_hash_set_InstanceID);
    HASH_TABLE_PERFORMANCE_TEST(find, dense_hash_map_InstanceID);

#undef HASH_TABLE_PERFORMANCE_TEST
}
