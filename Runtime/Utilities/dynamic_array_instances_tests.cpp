#include "Runtime/Utilities/dynamic_array.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Containers/ConstantString.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <vector>

UNIT_TEST_SUITE(DynamicArrayInstances)
{
    // Records the order in which elements go away.
    struct DestructionRecorder
    {
        static std::vector<int>& Order()
        {
            static std::vector<int> order;
            return order;
        }

        DestructionRecorder() : index(-1) {}
        explicit DestructionRecorder(int i) : index(i) {}
        DestructionRecorder(const DestructionRecorder& other) = default;
        DestructionRecorder& operator=(const DestructionRecorder& other) = default;
        ~DestructionRecorder() { Order().push_back(index); }

        int index;
    };

    TEST(Destruction_DestroysElementsInAscendingOrder)
    {
        {
            dynamic_array<DestructionRecorder> array(kMemTest);
            for (int i = 0; i < 4; ++i)
                array.push_back(DestructionRecorder(i));
            DestructionRecorder::Order().clear();
        }
        const int expected[] = { 0, 1, 2, 3 };
        CHECK_EQUAL(4, (int)DestructionRecorder::Order().size());
        if (DestructionRecorder::Order().size() == 4)
            CHECK_ARRAY_EQUAL(expected, DestructionRecorder::Order().data(), 4);
        std::vector<int>().swap(DestructionRecorder::Order());
    }

    struct AlignmentCase
    {
        size_t alignment;
        uintptr_t address;
    };

    TEST(OverAlignedInstances_AlignTheirBuffers)
    {
        dynamic_array<unsigned char, 4> align4(kMemTest);
        dynamic_array<unsigned char, 16> align16(kMemTest);
        dynamic_array<unsigned char, 32> align32(kMemTest);
        dynamic_array<float, 16> floats16(kMemTest);
        for (int i = 0; i < 3; ++i)
        {
            align4.push_back((unsigned char)i);
            align16.push_back((unsigned char)i);
            align32.push_back((unsigned char)i);
            floats16.push_back((float)i);
        }
        const AlignmentCase cases[] =
        {
            { 4, reinterpret_cast<uintptr_t>(align4.data()) },
            { 16, reinterpret_cast<uintptr_t>(align16.data()) },
            { 32, reinterpret_cast<uintptr_t>(align32.data()) },
            { 16, reinterpret_cast<uintptr_t>(floats16.data()) },
        };
        for (const AlignmentCase& alignmentCase : cases)
            CHECK_EQUAL(0u, (unsigned)(alignmentCase.address % alignmentCase.alignment));
    }

    TEST(ConstantStringElements_StartEmpty_AndReleaseTheirTextOnce)
    {
        const size_t before = GetMemoryManager().GetAllocatedMemory(kMemString);
        {
            dynamic_array<ConstantString> names(kMemDynamicArray);
            names.resize_initialized(3);
            CHECK_EQUAL("", names[2].c_str());

            ConstantString shared;
            shared.assign("NameSharedByElements", kMemString);
            for (size_t i = 0; i < names.size(); ++i)
                names[i] = shared;
            names.push_back(shared);
            CHECK_EQUAL("NameSharedByElements", names[3].c_str());
        }
        CHECK_EQUAL(before, GetMemoryManager().GetAllocatedMemory(kMemString));
    }

    TEST(CopyConstructor_OfNestedArrays_CopiesEveryElementUnderTheNewLabel)
    {
        dynamic_array<dynamic_array<Vector2f> > source(kMemTest);
        source.resize_initialized(2);
        source[1].push_back(Vector2f(1.0f, 2.0f));

        const dynamic_array<dynamic_array<Vector2f> > copy(source);
        CHECK_EQUAL(kMemTest.identifier, copy.get_memory_label().identifier);
        CHECK_EQUAL(kMemTest.identifier, copy[1].get_memory_label().identifier);
        CHECK_EQUAL(1, (int)copy[1].size());
        CHECK(copy[1].data() != source[1].data());
    }

    TEST(ResizeInitializedWithValue_FillsNumbers)
    {
        dynamic_array<unsigned long> values(kMemTest);
        values.resize_initialized(3, 7ul);
        values.resize_initialized(5, 9ul);
        const unsigned long expected[] = { 7, 7, 7, 9, 9 };
        CHECK_ARRAY_EQUAL(expected, values.data(), 5);
    }

    struct Base
    {
        virtual ~Base() {}
    };

    struct CountedDerived : Base
    {
        static int& Destroyed()
        {
            static int destroyed = 0;
            return destroyed;
        }
        ~CountedDerived() override { ++Destroyed(); }
    };

    TEST(ElementsWithVirtualDestructors_AreDestroyedOnce)
    {
        CountedDerived::Destroyed() = 0;
        {
            dynamic_array<CountedDerived> array(kMemTest);
            array.resize_initialized(3);
            CountedDerived::Destroyed() = 0;
            array.clear_dealloc();
            CHECK_EQUAL(3, CountedDerived::Destroyed());
        }
        CHECK_EQUAL(3, CountedDerived::Destroyed());
    }
}
