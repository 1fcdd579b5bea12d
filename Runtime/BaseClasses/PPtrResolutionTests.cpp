// Resolving references: the identifier map first, the persistent manager
// only for what is not in memory, class tests only in the casts.

#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/PersistentManagerTestDouble.h"
#include "Runtime/Testing/Testing.h"

namespace
{
    using namespace ObjectProduceTestTypes;

    template<typename T>
    T* ProduceReset()
    {
        Object* object = Object::Produce(TypeOf<Object>(), TypeOf<T>(), 0, kMemBaseObject, kObjectCreationDefault);
        object->Reset();
        return static_cast<T*>(object);
    }
}

UNIT_TEST_SUITE(PPtrResolution)
{
    TEST(IdentifierZero_ResolvesToNull_WithoutAskingThePersistentManager)
    {
        PersistentManagerTestDouble manager(1, TypeOf<Derived>());
        PPtr<Derived> reference;
        CHECK(static_cast<Derived*>(reference) == nullptr);
        CHECK(reference.ForceLoadPtr() == nullptr);
        CHECK(reference.operator->() == nullptr);
        CHECK(dynamic_pptr_cast<SubDerived*>(reference) == nullptr);
        CHECK(PPtrToObjectDontLoadNoThreadCheck(reference) == nullptr);
        CHECK_EQUAL(0, manager.readCalls);
    }

    TEST(DestroyedRuntimeObject_ResolvesToNull_ButItsReferenceIsNotNull)
    {
        Derived* object = ProduceReset<Derived>();
        PPtr<Derived> reference(object);
        CHECK(static_cast<Derived*>(reference) == object);
        CHECK(&*reference == object);
        DestroySingleObject(object);
        CHECK(static_cast<Derived*>(reference) == nullptr);
        CHECK(!reference.IsNull());
    }

    TEST(ObjectOfAFile_IsLoadedOnFirstUse_AndFoundInTheMapAfterwards)
    {
        PersistentManagerTestDouble manager(1, TypeOf<Derived>());
        PPtr<Derived> reference(PersistentManagerTestDouble::InstanceIDOf(1, 5));
        CHECK(PPtrToObjectDontLoadNoThreadCheck(reference) == nullptr);
        CHECK_EQUAL(0, manager.readCalls);
        Derived* loaded = reference;
        CHECK_NOT_NULL(loaded);
        CHECK_EQUAL(1, manager.readCalls);
        CHECK(reference.operator->() == loaded);
        CHECK(PPtrToObjectDontLoadNoThreadCheck(reference) == loaded);
        CHECK_EQUAL(1, manager.readCalls);
        DestroySingleObject(loaded);
    }

    TEST(DynamicCast_GivesTheObjectOnlyWhenItIsOfTheTargetClass)
    {
        Derived* derived = ProduceReset<Derived>();
        SubDerived* subDerived = ProduceReset<SubDerived>();
        PPtr<Object> toDerived(derived);
        PPtr<Object> toSubDerived(subDerived);
        CHECK(dynamic_pptr_cast<SubDerived*>(toDerived) == nullptr);
        CHECK(dynamic_pptr_cast<SiblingDerived*>(toDerived) == nullptr);
        CHECK(dynamic_pptr_cast<Derived*>(toDerived) == derived);
        CHECK(dynamic_pptr_cast<Derived*>(toSubDerived) == subDerived);
        CHECK(dynamic_pptr_cast<SubDerived*>(toSubDerived) == subDerived);
        DestroySingleObject(subDerived);
        DestroySingleObject(derived);
    }

    TEST(Ordering_IsTheOrderOfTheIdentifiers_AcrossRelatedClasses)
    {
        CHECK(PPtr<Object>(-14) < PPtr<Derived>(-12));
        CHECK(!(PPtr<Derived>(3) < PPtr<Object>(3)));
        CHECK(PPtr<Object>(3) != PPtr<Derived>(4));
    }
}
