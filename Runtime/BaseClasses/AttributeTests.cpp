#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Testing/TemplatedTest.h"

namespace SuiteAttributekUnitTestCategory
{
    struct TestIntArgumentAttribute
    {
        explicit TestIntArgumentAttribute(int value) : argument(value) {}
        int argument;
    };

    struct TestTypeArgumentAttribute
    {
        explicit TestTypeArgumentAttribute(const Ozmar::Type* value) : argument(value) {}
        const Ozmar::Type* argument;
    };

    struct TestDummyAttribute
    {
    };

    struct NonExistingEmptyAttribute
    {
    };

    struct NonExistingNonEmptyAttribute
    {
        int data;
    };

    class AClassWithTestIntArgumentAttribute
    {
    };

    class AClassWithTestTypeArgumentAttributeAndTestIntArgumentAttribute
    {
    };

    uint32_t gNextUniqueRuntimeTypeIndex = 1023;

    uint32_t GetUniqueRuntimeTypeIndex()
    {
        return gNextUniqueRuntimeTypeIndex--;
    }
}

template<>
const ConstVariantRef* RegisterAttributes<SuiteAttributekUnitTestCategory::AClassWithTestIntArgumentAttribute>(size_t& count)
{
    using namespace SuiteAttributekUnitTestCategory;
    static const TestIntArgumentAttribute intAttribute(99);
    static const ConstVariantRef attributes[] = { ConstVariantRef(intAttribute) };
    count = 1;
    return attributes;
}

template<>
const ConstVariantRef* RegisterAttributes<SuiteAttributekUnitTestCategory::AClassWithTestTypeArgumentAttributeAndTestIntArgumentAttribute>(size_t& count)
{
    using namespace SuiteAttributekUnitTestCategory;
    static const TestIntArgumentAttribute intAttribute(99);
    static const TestTypeArgumentAttribute typeAttribute(TypeOf<int>());
    static const ConstVariantRef attributes[] = { ConstVariantRef(intAttribute), ConstVariantRef(typeAttribute) };
    count = 2;
    return attributes;
}

namespace
{
    template<typename T>
    void SetAttributesOf(RTTI& type)
    {
        type.attributes = RegisterAttributes<T>(type.attributeCount);
    }

    template<typename Attribute>
    TypeAttributesIterator FindPositionOf(const TypeAttributes& attributes, const Attribute* value)
    {
        TypeAttributesIterator i = attributes.begin();
        for (; i != attributes.end(); ++i)
        {
            if (i->GetDataPtr() == value)
                break;
        }
        return i;
    }
}

UNIT_TEST_SUITE(Attribute)
{
    TEST(AClass_WithATestIntArgumentAttribute_WillRegisterTheAttribute)
    {
        size_t count = 0;
        const ConstVariantRef* attributes = RegisterAttributes<AClassWithTestIntArgumentAttribute>(count);
        CHECK_EQUAL(1, count);
        CHECK_EQUAL(TypeOf<TestIntArgumentAttribute>(), attributes[0].GetType());
        CHECK_EQUAL(99, attributes[0].Get<TestIntArgumentAttribute>().argument);
    }

    TEST(IntType_FindAttributeUsingTestDummyAttribute_ReturnsNoAttribute)
    {
        CHECK(!TypeOf<int>()->HasAttribute<SuiteAttributekUnitTestCategory::TestDummyAttribute>());
        CHECK(!Ozmar::Type::HasAttribute<SuiteAttributekUnitTestCategory::TestDummyAttribute>(TypeOf<int>()->GetRuntimeTypeIndex()));
    }

    TEST(AClassWithTestIntArgumentAttribute_FindAttributeUsingTestIntArgumentAttribute_ReturnsExpectedAttribute)
    {
        const AttributeLookupMap lookup = TypeManager::CreateAttributeLookupMap();
        RTTI testType;
        SetAttributesOf<AClassWithTestIntArgumentAttribute>(testType);
        testType.derivedFromInfo.typeIndex = GetUniqueRuntimeTypeIndex();
        TypeManager::RegisterTypeInGlobalAttributeMap(testType, lookup);
        const TestIntArgumentAttribute* a = testType.FindAttribute<TestIntArgumentAttribute>();
        CHECK_NOT_NULL(const_cast<TestIntArgumentAttribute*>(a));
        if (a != nullptr)
            CHECK_EQUAL(99, a->argument);
        CHECK(testType.HasAttribute<TestIntArgumentAttribute>());
        CHECK(Ozmar::Type::HasAttribute<TestIntArgumentAttribute>(testType.GetRuntimeTypeIndex()));
    }

    TEST(AClassWithTestIntArgumentAttribute_GetAttributesOnType_ReturnsExpectedAttribute)
    {
        RTTI testType;
        SetAttributesOf<AClassWithTestIntArgumentAttribute>(testType);
        TypeAttributes attributes;
        testType.GetAttributes(attributes);
        const TestIntArgumentAttribute* a = testType.FindAttribute<TestIntArgumentAttribute>();
        TypeAttributesIterator i = FindPositionOf(attributes, a);
        CHECK(attributes.begin() != attributes.end());
        CHECK(++(attributes.begin()) == attributes.end());
        CHECK(i != attributes.end());
    }

    TEST(AClassWithTestTypeArgumentAttributeAndTestIntArgumentAttribute_GetAttributesOnType_ReturnsExpectedAttribute)
    {
        RTTI testType;
        SetAttributesOf<AClassWithTestTypeArgumentAttributeAndTestIntArgumentAttribute>(testType);
        TypeAttributes attributes;
        testType.GetAttributes(attributes);
        CHECK(attributes.begin() != attributes.end());
        CHECK(++(attributes.begin()) != attributes.end());
        CHECK(++(++(attributes.begin())) == attributes.end());
        {
            TypeAttributesIterator i = FindPositionOf(attributes, testType.FindAttribute<TestIntArgumentAttribute>());
            CHECK(i != attributes.end());
        }
        {
            TypeAttributesIterator i = FindPositionOf(attributes, testType.FindAttribute<TestTypeArgumentAttribute>());
            CHECK(i != attributes.end());
        }
    }

    TEST(AClass_WithAnIntArgumentAttributeAndTestTypeArgumentAttribute_WillRegisterBothAttributes)
    {
        size_t count = 0;
        const ConstVariantRef* attributes = RegisterAttributes<AClassWithTestTypeArgumentAttributeAndTestIntArgumentAttribute>(count);
        CHECK_EQUAL(2, count);
        CHECK_EQUAL(TypeOf<TestIntArgumentAttribute>(), attributes[0].GetType());
        CHECK_EQUAL(99, attributes[0].Get<TestIntArgumentAttribute>().argument);
        CHECK_EQUAL(TypeOf<TestTypeArgumentAttribute>(), attributes[1].GetType());
        CHECK_EQUAL(TypeOf<int>(), attributes[1].Get<TestTypeArgumentAttribute>().argument);
    }

    TEST(AClass_WithAnIntArgumentAttributeAndTestTypeArgumentAttribute_HasAttributeReturnsExpected)
    {
        const AttributeLookupMap lookup = TypeManager::CreateAttributeLookupMap();
        RTTI testType;
        SetAttributesOf<AClassWithTestTypeArgumentAttributeAndTestIntArgumentAttribute>(testType);
        testType.derivedFromInfo.typeIndex = GetUniqueRuntimeTypeIndex();
        TypeManager::RegisterTypeInGlobalAttributeMap(testType, lookup);
        CHECK(testType.HasAttribute<TestIntArgumentAttribute>());
        CHECK(Ozmar::Type::HasAttribute<TestIntArgumentAttribute>(testType.GetRuntimeTypeIndex()));
        CHECK(testType.HasAttribute<TestTypeArgumentAttribute>());
        CHECK(Ozmar::Type::HasAttribute<TestTypeArgumentAttribute>(testType.GetRuntimeTypeIndex()));
        CHECK(!testType.HasAttribute<TestDummyAttribute>());
        CHECK(!Ozmar::Type::HasAttribute<TestDummyAttribute>(testType.GetRuntimeTypeIndex()));
    }
}

INTEGRATION_TEST_SUITE(Attribute)
{
    TEST(AClassWithNoAttributes_GetAttributesOnType_ReturnsNoAttributes)
    {
        TypeAttributes attributes;
        TypeOf<int>()->GetAttributes(attributes);
        CHECK(attributes.begin() == attributes.end());
    }

    TEMPLATED_TEST(AnAttributeNoAssociatedWithAnyType_GetAllAttributes_ReturnsEmptyContainer,
        SuiteAttributekUnitTestCategory::NonExistingEmptyAttribute, SuiteAttributekUnitTestCategory::NonExistingNonEmptyAttribute)
    {
        const auto attributes = GetAllAttributes<T>();
        CHECK(attributes.begin() == attributes.end());
    }

    TEST(AttributesRegistered_GetAttributeCount_CanBeUsedToIndexAllAttributes)
    {
        const RTTI::RuntimeTypeArray& types = RTTI::GetRuntimeTypes();
        for (uint32_t i = 0; i < types.count; ++i)
        {
            const Ozmar::Type* t1 = types.Types[i];
            for (size_t j = 0; j < t1->GetAttributeCount(); ++j)
                CHECK(t1->GetAttribute(j).HasValue());
        }
    }

    TEST(AttributesRegistered_GetAttributes_CanBeIterated)
    {
        const RTTI::RuntimeTypeArray& types = RTTI::GetRuntimeTypes();
        for (uint32_t i = 0; i < types.count; ++i)
        {
            TypeAttributes attributes;
            types.Types[i]->GetAttributes(attributes);
            for (TypeAttributesIterator j = attributes.begin(); j != attributes.end(); ++j)
            {
                CHECK_NOT_NULL(const_cast<Ozmar::Type*>(j.GetType()));
                CHECK(j->HasValue());
            }
        }
    }
}
