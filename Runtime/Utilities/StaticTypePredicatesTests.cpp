#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/NonCopyable.h"
#include "Runtime/Utilities/StaticTypePredicates.h"

namespace
{
    struct StructWithEqualsOperator
    {
        int value;
        bool operator==(const StructWithEqualsOperator& other) const { return value == other.value; }
    };

    struct StructWithInheritedEqualsOperator : StructWithEqualsOperator
    {
    };

    struct StructWithoutEqualsOperator
    {
        int value;
    };

    class NonAbstractClass
    {
    public:
        virtual ~NonAbstractClass() {}
        virtual void Function() {}
    };

    class AbstractClass
    {
    public:
        virtual ~AbstractClass() {}
        virtual void Function() = 0;
    };

    struct TriviallyCopyableStruct
    {
        int a;
        float b;
    };

    class ClassDerivedFromNonCopyable : public NonCopyable
    {
    };

    typedef void FunctionType(int);
}

UNIT_TEST_SUITE(StaticTypePredicates_EqualsOperatorExists)
{
    TEST(FindsOperatorDefinedDirectlyInClass)
    {
        CHECK(EqualsOperatorExists<StructWithEqualsOperator>::result);
    }

    TEST(DISABLED_FindsOperatorInheritedFromBaseClass)
    {
        CHECK(EqualsOperatorExists<StructWithInheritedEqualsOperator>::result);
    }

    TEST(DetectsIfTypeHasNoEqualsOperator)
    {
        CHECK(!EqualsOperatorExists<StructWithoutEqualsOperator>::result);
    }
}

UNIT_TEST_SUITE(StaticTypePredicates_IsAbstract)
{
    TEST(CanDetectNonAbstractClass)
    {
        CHECK(!IsAbstract<NonAbstractClass>::result);
    }

    TEST(CanDetectAbstractClass)
    {
        CHECK(IsAbstract<AbstractClass>::result);
    }

    TEST(CanHandlePrimitives)
    {
        CHECK(!IsAbstract<int>::result);
    }

    TEST(CanHandleVoid)
    {
        CHECK(!IsAbstract<void>::result);
    }

    TEST(CanHandleFunctionTypes)
    {
        CHECK(!IsAbstract<FunctionType>::result);
    }
}

UNIT_TEST_SUITE(StaticTypePredicates_IsCopyConstructible)
{
    TEST(CanDetectTriviallyCopyableClass)
    {
        CHECK(IsCopyConstructible<TriviallyCopyableStruct>::result);
    }

    TEST(CanDetectClassWithPrivateCopyConstructor_OnlyIfDerivedFromNonCopyable)
    {
        CHECK(!IsCopyConstructible<ClassDerivedFromNonCopyable>::result);
    }

    TEST(CanDetectAbstractClass)
    {
        CHECK(!IsCopyConstructible<AbstractClass>::result);
    }

    TEST(CanDetectPrimitiveType)
    {
        CHECK(IsCopyConstructible<int>::result);
    }

    TEST(CanDetectVoid)
    {
        CHECK(!IsCopyConstructible<void>::result);
    }
}
