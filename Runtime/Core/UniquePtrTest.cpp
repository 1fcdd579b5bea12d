#include "Runtime/Core/unique_ptr.h"
#include "Runtime/Testing/Testing.h"

#include <utility>

UNIT_TEST_SUITE(UniquePtr)
{
    class DestructionTester
    {
    public:
        explicit DestructionTester(int& counter) : m_Counter(counter) {}
        ~DestructionTester() { ++m_Counter; }

    private:
        int& m_Counter;
    };

    TEST(MakeUniqueCreatesUniquePtrPointingToInstance)
    {
        core::unique_ptr<int> ptr = core::make_unique<int>(kMemTest, 42);
        CHECK_EQUAL(42, *ptr);
    }

    TEST(DestructorDestroysInstance)
    {
        int counter = 0;
        {
            core::unique_ptr<DestructionTester> ptr = core::make_unique<DestructionTester>(kMemTempAlloc, counter);
        }
        CHECK_EQUAL(1, counter);
    }

    TEST(DefaultConstructedIsNull)
    {
        core::unique_ptr<int> ptr;
        CHECK_NULL(ptr.get());
        CHECK(!ptr);
        CHECK(ptr == nullptr);
        CHECK(!(ptr != nullptr));
    }

    TEST(NullptrConstructedIsNull)
    {
        core::unique_ptr<int> ptr(nullptr);
        CHECK_NULL(ptr.get());
        CHECK(!ptr);
        CHECK(ptr == nullptr);
        CHECK(!(ptr != nullptr));
    }

    TEST(MemLabelReturnsMemLabelFromConstruction)
    {
        core::unique_ptr<int> ptr = core::make_unique<int>(kMemTest, 42);
        CHECK_EQUAL(kMemTest.identifier, ptr.get_memory_label().identifier);
    }

    TEST(MoveConstructorMoves)
    {
        core::unique_ptr<int> ptr = core::make_unique<int>(kMemTest, 42);
        core::unique_ptr<int> ptr2(std::move(ptr));
        CHECK_NULL(ptr.get());
        CHECK(42 == *ptr2);
    }

    TEST(MoveAssignmentMoves)
    {
        core::unique_ptr<int> ptr = core::make_unique<int>(kMemTest, 42);
        core::unique_ptr<int> ptr2;
        ptr2 = std::move(ptr);
        CHECK_NULL(ptr.get());
        CHECK(42 == *ptr2);
    }

    TEST(MovedFromUniquePtrDoesNotDestroy)
    {
        int counter = 0;
        {
            core::unique_ptr<DestructionTester> ptr2;
            {
                core::unique_ptr<DestructionTester> ptr = core::make_unique<DestructionTester>(kMemTempAlloc, counter);
                ptr2 = std::move(ptr);
                CHECK_EQUAL(0, counter);
            }
            CHECK_EQUAL(0, counter);
        }
        CHECK_EQUAL(1, counter);
    }

    TEST(MoveFromUniquePtrStateIsEqualToDefaultConstructed)
    {
        core::unique_ptr<int> ptr = core::make_unique<int>(kMemTest, 42);
        core::unique_ptr<int> ptr2(std::move(ptr));
        CHECK_NULL(ptr.get());
        CHECK(!ptr);
        CHECK_EQUAL(kMemDefault.identifier, ptr.get_memory_label().identifier);
    }

    TEST(SwapSwapsUniquePtrs)
    {
        core::unique_ptr<char> ptr1 = core::make_unique<char>(kMemTest, '-');
        core::unique_ptr<char> ptr2 = core::make_unique<char>(kMemTest, '+');
        ptr1.swap(ptr2);
        CHECK_EQUAL('+', *ptr1);
        CHECK_EQUAL('-', *ptr2);
    }

    TEST(ResetDestroysInstance)
    {
        int counter = 0;
        core::unique_ptr<DestructionTester> ptr = core::make_unique<DestructionTester>(kMemTempAlloc, counter);
        ptr.reset();
        CHECK_EQUAL(1, counter);
    }
}
