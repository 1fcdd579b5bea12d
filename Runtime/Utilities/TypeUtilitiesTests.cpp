#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/TypeUtilities.h"

namespace
{
    class UnrelatedA
    {
    };

    class UnrelatedB
    {
    };

    class Base
    {
    };

    class Derived : public Base
    {
    };

    class MoreDerived : public Derived
    {
    };

    class EmptyClass
    {
    };

    struct EmptyStructWithFunction
    {
        void Function() {}
    };

    class ClassWithMember
    {
    public:
        int member;
    };

    struct ConvertsToInt
    {
        operator int() const { return 1; }
    };

    struct PolymorphicStruct
    {
        virtual ~PolymorphicStruct() {}
    };

    struct NonPolymorphicStruct
    {
        int value;
    };
}

UNIT_TEST_SUITE(TypeUtilities)
{
    TEST(CanDetectTriviallyUnrelatedTypes)
    {
        CHECK(!(IsBaseOf<UnrelatedA, UnrelatedB>::result));
    }

    TEST(CanDetectDirectSubtypes)
    {
        CHECK((IsBaseOf<Base, Derived>::result));
    }

    TEST(CanDetectIndirectlyDerivedSubtype)
    {
        CHECK((IsBaseOf<Base, MoreDerived>::result));
    }

    TEST(TypeIsBaseTypeOfItself)
    {
        CHECK((IsBaseOf<Base, Base>::result));
    }

    TEST(IsConvertible_ReturnsTrueForDerivedTypes)
    {
        CHECK((IsConvertible<Derived*, Base*>::result));
    }

    TEST(IsConvertible_ReturnsTrueForConvertibleTypes)
    {
        CHECK((IsConvertible<ConvertsToInt, int>::result));
    }

    TEST(IsConvertible_ReturnsFalseForNonConvertibleTypes)
    {
        CHECK(!(IsConvertible<UnrelatedA, int>::result));
    }

    TEST(IsConvertible_ReturnsTrueForConvertibleRefTypes)
    {
        CHECK((IsConvertible<Derived&, const Base&>::result));
    }

    TEST(IsConvertible_ReturnsFalseForNonConvertibleRefTypes)
    {
        CHECK(!(IsConvertible<Base&, Derived&>::result));
    }

    TEST(is_class_ReturnsTrueForClass)
    {
        CHECK(core::is_class<UnrelatedA>::value);
        CHECK(core::is_class<ClassWithMember>::value);
        CHECK(core::is_class<PolymorphicStruct>::value);
    }

    TEST(is_class_ReturnsFalseForOtherTypes)
    {
        CHECK(!core::is_class<int>::value);
        CHECK(!core::is_class<UnrelatedA*>::value);
        CHECK(!core::is_class<void>::value);
    }

    TEST(is_empty_ReturnsTrueForEmptyClass)
    {
        CHECK(core::is_empty<EmptyClass>::value);
        CHECK(core::is_empty<EmptyStructWithFunction>::value);
    }

    TEST(is_empty_ReturnsFalseForNonEmptyClassOrOthersType)
    {
        CHECK(!core::is_empty<ClassWithMember>::value);
        CHECK(!core::is_empty<int>::value);
        CHECK(!core::is_empty<EmptyClass*>::value);
    }

    TEST(is_const_ReturnsTrueForConstTypes)
    {
        CHECK(core::is_const<const int>::value);
        CHECK(core::is_const<const EmptyClass>::value);
    }

    TEST(is_const_ReturnsTrueForNonConstTypes)
    {
        CHECK(!core::is_const<int>::value);
        CHECK(!core::is_const<const int*>::value);
    }
}

UNIT_TEST_SUITE(TypeUtilities_IsPolymorphic)
{
    TEST(CanDetectNonPolymorphicStruct)
    {
        CHECK(!IsPolymorphic<NonPolymorphicStruct>::result);
    }

    TEST(CanDetectNonStructType)
    {
        CHECK(!IsPolymorphic<int>::result);
    }

    TEST(CanDetectPolymorphicStruct)
    {
        CHECK(IsPolymorphic<PolymorphicStruct>::result);
    }
}
