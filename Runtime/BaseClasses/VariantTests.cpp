#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/Variant.h"

UNIT_TEST_SUITE(VariantRef)
{
    TEST(VariantRef_WithDefaultConstruction_HasNoValue)
    {
        VariantRef v;
        CHECK(!v.HasValue());
    }

    TEST(VariantRef_WithIntConstruction_HasCorrectType)
    {
        int value = 1;
        VariantRef v(value);
        CHECK_EQUAL(TypeOf<int>(), v.GetType());
    }

    TEST(VariantRef_WithIntConstruction_HasValue)
    {
        int value = 1;
        VariantRef v(value);
        CHECK(v.HasValue());
    }

    TEST(VariantRef_WithManualConstruction_MatchesArgs)
    {
        float value = 2.0f;
        VariantRef v(TypeOf<float>(), &value);
        CHECK_EQUAL(TypeOf<float>(), v.GetType());
        CHECK_EQUAL(static_cast<void*>(&value), v.GetDataPtr());
        CHECK(v.HasValue());
    }

    TEST(VariantRef_WithIntConstruction_HasCorrectValue)
    {
        int value = 99;
        VariantRef v(value);
        CHECK_EQUAL(99, v.Get<int>());
    }
}

UNIT_TEST_SUITE(ConstVariantRef)
{
    TEST(ConstVariantRef_WithDefaultConstruction_HasNoValue)
    {
        ConstVariantRef v;
        CHECK(!v.HasValue());
    }

    TEST(ConstVariantRef_WithIntConstruction_HasCorrectType)
    {
        const int value = 1;
        ConstVariantRef v(value);
        CHECK_EQUAL(TypeOf<int>(), v.GetType());
    }

    TEST(ConstVariantRef_WithIntConstruction_HasValue)
    {
        const int value = 1;
        ConstVariantRef v(value);
        CHECK(v.HasValue());
    }

    TEST(ConstVariantRef_WithManualConstruction_MatchesArgs)
    {
        const float value = 2.0f;
        ConstVariantRef v(TypeOf<float>(), &value);
        CHECK_EQUAL(TypeOf<float>(), v.GetType());
        CHECK_EQUAL(static_cast<const void*>(&value), v.GetDataPtr());
        CHECK(v.HasValue());
    }

    TEST(ConstVariantRef_WithIntConstruction_HasCorrectValue)
    {
        const int value = 99;
        ConstVariantRef v(value);
        CHECK_EQUAL(99, v.Get<int>());
    }
}
