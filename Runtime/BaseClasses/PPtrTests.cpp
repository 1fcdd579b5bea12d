#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"

// Value semantics of references, built from constants: no object is made.
// NamedObject derives from Object.
UNIT_TEST_SUITE(PPtr)
{
    TEST(Constructor_FromMatchingType_PreservesInstanceID)
    {
        PPtr<Object> source(1);
        PPtr<Object> constructed(source);
        CHECK_EQUAL(1, constructed.GetInstanceID());
    }

    TEST(Constructor_FromDerivedType_PreservesInstanceID)
    {
        PPtr<NamedObject> derived(1);
        PPtr<Object> constructed(derived);
        CHECK_EQUAL(1, constructed.GetInstanceID());
    }

    TEST(Assignment_FromMatchingType_PreservesInstanceID)
    {
        PPtr<Object> source(1);
        PPtr<Object> assigned;
        assigned = source;
        CHECK_EQUAL(1, assigned.GetInstanceID());
    }

    TEST(Assignment_FromDerivedType_PreservesInstanceID)
    {
        PPtr<NamedObject> derived(1);
        PPtr<Object> assigned;
        assigned = derived;
        CHECK_EQUAL(1, assigned.GetInstanceID());
    }

    TEST(Equality_MatchingTypesMatchingInstanceID_Matches)
    {
        PPtr<Object> a(1);
        PPtr<Object> b(1);
        CHECK(a == b);
    }

    TEST(Equality_DerivedTypesSameInstanceID_Matches)
    {
        PPtr<Object> base(1);
        PPtr<NamedObject> derived(1);
        CHECK(base == derived);
    }

    TEST(IsEmpty_Unassigned_ReturnsTrue)
    {
        PPtr<Object> reference;
        CHECK(reference.IsNull());
    }

    TEST(IsEmpty_InstanceID_None_ReturnsTrue)
    {
        PPtr<Object> reference(0);
        CHECK(reference.IsNull());
    }

    TEST(IsEmpty_WithNullPtr_ReturnsTrue)
    {
        Object* object = nullptr;
        PPtr<Object> reference(object);
        CHECK(reference.IsNull());
    }

    TEST(IsEmpty_InstanceID_1_ReturnsFalse)
    {
        PPtr<Object> reference(1);
        CHECK(!reference.IsNull());
    }
}
