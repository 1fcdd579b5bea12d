#include "Runtime/Testing/TestAttributes.h"

#include "Runtime/Testing/Testing.h"

#include <memory>

UNIT_TEST_SUITE(TestAttributes)
{
    TEST(KnownFailureClone_KeepsKindNumberAndTheSameText)
    {
        char const* const reason = "Unstable on Linux";
        const TestAttributes::KnownFailure original(1234, reason);
        std::unique_ptr<TestAttributes::KnownFailure> clone(original.Clone());
        CHECK_EQUAL(TestAttributes::BaseAttribute::kKnownFailure, clone->kind);
        CHECK_EQUAL(1234, clone->issueNumber);
        CHECK(clone->reason == reason);
    }

    TEST(NotYetImplementedClone_KeepsKindAndTheSameText)
    {
        char const* const reason = "963080, 963081, 963082";
        const TestAttributes::NotYetImplemented original(reason);
        std::unique_ptr<TestAttributes::NotYetImplemented> clone(original.Clone());
        CHECK_EQUAL(TestAttributes::BaseAttribute::kNotYetImplemented, clone->kind);
        CHECK(clone->reason == reason);
    }

    // Counts its deletions, to see the test delete each attribute once.
    class CountingAttribute : public TestAttributes::BaseAttribute
    {
    public:
        explicit CountingAttribute(int& deletions_)
            : BaseAttribute(kIgnoreLogMessages)
            , deletions(deletions_)
        {
        }

        ~CountingAttribute() override { ++deletions; }

        CountingAttribute* Clone() const override { return new CountingAttribute(deletions); }

        int& deletions;
    };

    TEST(DeletingATest_DeletesEachOfItsAttributesOnce)
    {
        int deletions = 0;
        {
            UnitTest::Test test("Test", "Suite", "Unit", "file.cpp", 1);
            test.m_attributes.push_back(new CountingAttribute(deletions));
            test.m_attributes.push_back(new CountingAttribute(deletions));
        }
        CHECK_EQUAL(2, deletions);
    }

    bool Yes()
    {
        return true;
    }

    TEST(ConditionalIgnore_AsksItsPredicate_AndWithoutOneNeverIgnores)
    {
        CHECK(TestAttributes::ConditionalIgnore("reason", &Yes).ShouldIgnore());
        CHECK(!TestAttributes::ConditionalIgnore("reason", nullptr).ShouldIgnore());
        std::unique_ptr<TestAttributes::ConditionalIgnore> clone(TestAttributes::ConditionalIgnore("reason", &Yes).Clone());
        CHECK_EQUAL(TestAttributes::BaseAttribute::kConditionalIgnore, clone->kind);
        CHECK(clone->ShouldIgnore());
    }
}
