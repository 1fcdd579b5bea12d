#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <algorithm>
#include <string.h>

namespace
{
    TypeRegistrationDesc InitTypeRegistrationDesc(int persistentTypeID, RTTI* type, const RTTI* base, const char* className)
    {
        TypeRegistrationDesc desc = {};
        desc.init.base = base;
        desc.init.factory = nullptr;
        desc.init.className = className;
        desc.init.classNamespace = "";
        desc.init.module = "undefined";
        desc.init.persistentTypeID = persistentTypeID;
        desc.init.size = 10;
        desc.init.derivedFromInfo.typeIndex = RTTI::DefaultTypeIndex;
        desc.init.derivedFromInfo.descendantCount = 0;
        desc.init.attributes = nullptr;
        desc.init.attributeCount = 0;
        desc.type = type;
        return desc;
    }

    void RegisterTypeHelper(TypeManager& typeManager, int persistentTypeID, RTTI* type, const RTTI* base, const char* className,
        const char* classNamespace, int size, RTTI::FactoryFunction* factory, TypeFlags flags)
    {
        TypeRegistrationDesc desc = InitTypeRegistrationDesc(persistentTypeID, type, base, className);
        desc.init.classNamespace = classNamespace;
        desc.init.size = size;
        desc.init.factory = factory;
        desc.init.isAbstract = (flags & kTypeFlagAbstract) != 0;
        desc.init.isSealed = (flags & kTypeFlagSealed) != 0;
        desc.init.isEditorOnly = (flags & kTypeFlagEditorOnly) != 0;
        desc.init.isStripped = (flags & kTypeFlagStripped) != 0;
        typeManager.RegisterType(desc);
    }

    bool IsDerivedFrom(const RTTI* derived, const RTTI* base)
    {
        return RTTI::IsDerivedFrom(*derived, *base);
    }

    template<typename T>
    bool Contains(const dynamic_array<T, 0>& array, const T& value)
    {
        return std::find(array.begin(), array.end(), value) != array.end();
    }

    bool IsDerivedFromByWalkingBase(const RTTI* type, const RTTI* other)
    {
        for (const RTTI* current = type; current != nullptr; current = current->base)
        {
            if (current == other)
                return true;
        }
        return false;
    }

    namespace Helper
    {
        Object* Factory(MemLabelId, ObjectCreationMode)
        {
            return nullptr;
        }
    }

    namespace CallbackHelper
    {
        int init_called = 0;
        int postinit_called = 0;
        int cleanup_called = 0;

        void InitCallback() { ++init_called; }
        void PostInitCallback() { ++postinit_called; }
        void CleanupCallback() { ++cleanup_called; }
    }

    struct FixtureWithBaseClass
    {
        FixtureWithBaseClass()
            : manager(runtimeTypes)
        {
            RegisterTypeHelper(manager, baseClassID, &baseRecord, nullptr, "TestBaseClass", "", 42, nullptr, kTypeFlagAbstract);
        }

        ~FixtureWithBaseClass()
        {
            manager.CleanupAllTypes();
        }

        int baseClassID = 0;
        RTTI baseRecord;
        RTTI::RuntimeTypeArray runtimeTypes = {};
        TypeManager manager;
    };

    struct FixtureWithSimpleHierarchy
    {
        FixtureWithSimpleHierarchy()
            : manager(runtimeTypes)
        {
            RegisterTypeHelper(manager, classID_Base, &rtti_Base, nullptr, "TestBaseClass", "", 42, nullptr, kTypeFlagAbstract);
            RegisterTypeHelper(manager, classID_Abstract, &rtti_Abstract, &rtti_Base, "Abstract", "", 42, nullptr, kTypeFlagAbstract);
            RegisterTypeHelper(manager, classID_Abstract_AbstractChild, &rtti_Abstract_AbstractChild, &rtti_Abstract, "Abstract_AbstractChild", "", 42, nullptr,
                kTypeFlagAbstract);
            manager.RegisterStrippedType(classID_Stripped_1, &rtti_Stripped_1, "Stripped_1", "");
            RegisterTypeHelper(manager, classID_Concrete, &rtti_Concrete, &rtti_Base, "Concrete", "", 42, nullptr, kTypeFlagNone);
            RegisterTypeHelper(manager, classID_Concrete_ConcreteChild, &rtti_Concrete_ConcreteChild, &rtti_Concrete, "Concrete_ConcreteChild", "", 42,
                nullptr, kTypeFlagNone);
            RegisterTypeHelper(manager, classID_Abstract_ConcreteChild, &rtti_Abstract_ConcreteChild, &rtti_Abstract, "Abstract_ConcreteChild", "", 42,
                nullptr, kTypeFlagNone);
            RegisterTypeHelper(manager, classID_Concrete_AbstractChild, &rtti_Concrete_AbstractChild, &rtti_Concrete, "Concrete_AbstractChild", "", 42,
                nullptr, kTypeFlagAbstract);
            manager.RegisterStrippedType(classID_Stripped_2, &rtti_Stripped_2, "Stripped_2", "");
            manager.InitializeAllTypes();
        }

        ~FixtureWithSimpleHierarchy()
        {
            manager.CleanupAllTypes();
        }

        int classID_Base = 0;
        int classID_Abstract = 50;
        int classID_Abstract_AbstractChild = 51;
        int classID_Abstract_ConcreteChild = 52;
        int classID_Stripped_1 = 90;
        int classID_Concrete = 60;
        int classID_Concrete_AbstractChild = 61;
        int classID_Concrete_ConcreteChild = 62;
        int classID_Stripped_2 = 92;
        RTTI rtti_Base;
        RTTI rtti_Abstract;
        RTTI rtti_Abstract_AbstractChild;
        RTTI rtti_Abstract_ConcreteChild;
        RTTI rtti_Stripped_1;
        RTTI rtti_Concrete;
        RTTI rtti_Concrete_AbstractChild;
        RTTI rtti_Concrete_ConcreteChild;
        RTTI rtti_Stripped_2;
        RTTI::RuntimeTypeArray runtimeTypes = {};
        TypeManager manager;
    };

    struct FixtureWithMultipleHierarchies
    {
        FixtureWithMultipleHierarchies()
            : manager(runtimeTypes)
        {
            RegisterTypeHelper(manager, classID_Base1, &rtti_Base1, nullptr, "Base1", "", 42, nullptr, kTypeFlagAbstract);
            RegisterTypeHelper(manager, classID_Derived1_a, &rtti_Derived1_a, &rtti_Base1, "Derived1_a", "", 42, nullptr, kTypeFlagAbstract);
            RegisterTypeHelper(manager, classID_Derived1_b, &rtti_Derived1_b, &rtti_Base1, "Derived1_b", "", 42, nullptr, kTypeFlagAbstract);
            RegisterTypeHelper(manager, classID_Base2, &rtti_Base2, nullptr, "Base2", "", 42, nullptr, kTypeFlagAbstract);
            RegisterTypeHelper(manager, classID_Derived2_a, &rtti_Derived2_a, &rtti_Base2, "Derived2_a", "", 42, nullptr, kTypeFlagAbstract);
            RegisterTypeHelper(manager, classID_Base3, &rtti_Base3, nullptr, "Base3", "", 42, nullptr, kTypeFlagAbstract);
            manager.InitializeAllTypes();
        }

        ~FixtureWithMultipleHierarchies()
        {
            manager.CleanupAllTypes();
        }

        int classID_Base1 = 50;
        int classID_Derived1_a = 51;
        int classID_Derived1_b = 52;
        int classID_Base2 = 60;
        int classID_Derived2_a = 61;
        int classID_Base3 = 70;
        RTTI rtti_Base1;
        RTTI rtti_Derived1_a;
        RTTI rtti_Derived1_b;
        RTTI rtti_Base2;
        RTTI rtti_Derived2_a;
        RTTI rtti_Base3;
        RTTI::RuntimeTypeArray runtimeTypes = {};
        TypeManager manager;
    };
}

UNIT_TEST_SUITE(TypeManager)
{
    TEST_FIXTURE(FixtureWithBaseClass, RegisterNonObjectType_SetsClassNameInRTTI)
    {
        RTTI rtti;
        manager.RegisterNonObjectType(121, &rtti, "MyNonClassName", "");
        CHECK(strcmp(rtti.className, "MyNonClassName") == 0);
    }

    TEST_FIXTURE(FixtureWithBaseClass, RegisterNonObjectType_SetsNamespaceInRTTI)
    {
        RTTI rtti;
        manager.RegisterNonObjectType(121, &rtti, "MyClassName", "MyNamespace");
        CHECK(strcmp(rtti.classNamespace, "MyNamespace") == 0);
    }

    TEST_FIXTURE(FixtureWithBaseClass, GetFullName_HasExpectedNamespacePrefix)
    {
        RTTI rtti;
        manager.RegisterNonObjectType(121, &rtti, "MyClassName", nullptr);
        CHECK_EQUAL("MyClassName", rtti.GetFullName());
        manager.RegisterNonObjectType(122, &rtti, "MyClassName2", "");
        CHECK_EQUAL("MyClassName2", rtti.GetFullName());
        manager.RegisterNonObjectType(123, &rtti, "MyClassName3", "MyNamespace");
        CHECK_EQUAL("MyNamespace::MyClassName3", rtti.GetFullName());
    }

    TEST_FIXTURE(FixtureWithBaseClass, RegisterClass_SetsClassIDInRTTI)
    {
        RTTI rtti;
        RegisterTypeHelper(manager, 21, &rtti, &baseRecord, "MyClass", "", 10, nullptr, kTypeFlagNone);
        manager.InitializeAllTypes();
        CHECK_EQUAL(21, rtti.persistentTypeID);
    }

    TEST_FIXTURE(FixtureWithBaseClass, RegisterStrippedClass_SetsClassIDInRTTI)
    {
        RTTI rtti;
        manager.RegisterStrippedType(21, &rtti, "MyClass", "");
        manager.InitializeAllTypes();
        CHECK_EQUAL(21, rtti.persistentTypeID);
    }

    TEST_FIXTURE(FixtureWithBaseClass, RegisterClass_SetsClassNameInRTTI)
    {
        RTTI rtti;
        RegisterTypeHelper(manager, 21, &rtti, &baseRecord, "MyClass", "", 10, nullptr, kTypeFlagNone);
        manager.InitializeAllTypes();
        CHECK(strcmp(rtti.className, "MyClass") == 0);
    }

    TEST_FIXTURE(FixtureWithBaseClass, RegisterStrippedClass_SetsClassNameInRTTI)
    {
        RTTI rtti;
        manager.RegisterStrippedType(21, &rtti, "MyClass", "");
        manager.InitializeAllTypes();
        CHECK(strcmp(rtti.className, "MyClass") == 0);
    }

    TEST_FIXTURE(FixtureWithBaseClass, RegisterClass_SetsNamespaceInRTTI)
    {
        RTTI rtti;
        RegisterTypeHelper(manager, 21, &rtti, &baseRecord, "MyClass", "MyNamespace", 10, nullptr, kTypeFlagNone);
        manager.InitializeAllTypes();
        CHECK(strcmp(rtti.classNamespace, "MyNamespace") == 0);
    }

    TEST_FIXTURE(FixtureWithBaseClass, RegisterStrippedClass_SetsNamespaceInRTTI)
    {
        RTTI rtti;
        manager.RegisterStrippedType(21, &rtti, "MyClass", "MyNamespace");
        manager.InitializeAllTypes();
        CHECK(strcmp(rtti.classNamespace, "MyNamespace") == 0);
    }

    TEST_FIXTURE(FixtureWithBaseClass, RegisterClass_SetsFactoryInRTTI)
    {
        RTTI rtti;
        RegisterTypeHelper(manager, 21, &rtti, &baseRecord, "MyClass", "", 10, &Helper::Factory, kTypeFlagNone);
        manager.InitializeAllTypes();
        CHECK(rtti.factory == &Helper::Factory);
    }

    TEST_FIXTURE(FixtureWithBaseClass, RegisterClass_SetsIsAbstractInRTTI)
    {
        RTTI rtti_abstract;
        RTTI rtti_not_abstract;
        RegisterTypeHelper(manager, 21, &rtti_abstract, &baseRecord, "MyAbstractClass", "", 10, nullptr, kTypeFlagAbstract);
        RegisterTypeHelper(manager, 22, &rtti_not_abstract, &baseRecord, "MyNonAbstractClass", "", 10, nullptr, kTypeFlagNone);
        manager.InitializeAllTypes();
        CHECK(rtti_abstract.isAbstract);
        CHECK(!rtti_not_abstract.isAbstract);
    }

    TEST_FIXTURE(FixtureWithBaseClass, RegisterClass_SetsSealedInRTTI)
    {
        RTTI rtti_sealed;
        RTTI rtti_not_sealed;
        RegisterTypeHelper(manager, 21, &rtti_sealed, &baseRecord, "MySealedClass", "", 10, nullptr, kTypeFlagSealed);
        RegisterTypeHelper(manager, 22, &rtti_not_sealed, &baseRecord, "MyNonSealedClass", "", 10, nullptr, kTypeFlagNone);
        manager.InitializeAllTypes();
        CHECK(rtti_sealed.isSealed);
        CHECK(!rtti_not_sealed.isSealed);
    }

    TEST_FIXTURE(FixtureWithBaseClass, RegisterClass_SetsEditorOnlyInRTTI)
    {
        RTTI rtti_true;
        RTTI rtti_false;
        RegisterTypeHelper(manager, 21, &rtti_true, &baseRecord, "MyEditorOnlyClass", "", 10, nullptr, kTypeFlagEditorOnly);
        RegisterTypeHelper(manager, 22, &rtti_false, &baseRecord, "MyNotEditorOnlyClass", "", 10, nullptr, kTypeFlagNone);
        manager.InitializeAllTypes();
        CHECK(rtti_true.isEditorOnly);
        CHECK(!rtti_false.isEditorOnly);
    }

    TEST_FIXTURE(FixtureWithBaseClass, RegisterClass_DoesntSetIsStrippedInRTTI)
    {
        RTTI rtti;
        RegisterTypeHelper(manager, 21, &rtti, &baseRecord, "MyNotStrippedClass", "", 10, nullptr, kTypeFlagNone);
        manager.InitializeAllTypes();
        CHECK(!rtti.isStripped);
    }

    TEST_FIXTURE(FixtureWithBaseClass, RegisterStrippedClass_SetIsStrippedInRTTI)
    {
        RTTI rtti;
        manager.RegisterStrippedType(21, &rtti, "MyStrippedClass", "");
        manager.InitializeAllTypes();
        CHECK(rtti.isStripped);
    }

    TEST_FIXTURE(FixtureWithBaseClass, RegisterStrippedClass_SetsDefaultsInRTTI)
    {
        RTTI rtti;
        manager.RegisterStrippedType(21, &rtti, "MyClass", "");
        manager.InitializeAllTypes();
        CHECK_EQUAL(static_cast<const void*>(nullptr), static_cast<const void*>(rtti.base));
        CHECK_EQUAL(static_cast<RTTI::FactoryFunction*>(nullptr), rtti.factory);
        CHECK_EQUAL(-1, rtti.size);
        CHECK(!rtti.isAbstract);
        CHECK(!rtti.isSealed);
        CHECK(!rtti.isEditorOnly);
    }

    TEST_FIXTURE(FixtureWithBaseClass, TypeIndexToType_ReturnsValidTypeForValidTypeIndex)
    {
        RTTI rtti1;
        RTTI rtti2;
        RegisterTypeHelper(manager, 21, &rtti1, &baseRecord, "Class1", "", 42, nullptr, kTypeFlagNone);
        RegisterTypeHelper(manager, 22, &rtti2, &baseRecord, "Class2", "", 42, nullptr, kTypeFlagNone);
        manager.InitializeAllTypes();
        CHECK_EQUAL(&baseRecord, manager.RuntimeTypeIndexToRTTI(baseRecord.derivedFromInfo.typeIndex));
        CHECK_EQUAL(&rtti1, manager.RuntimeTypeIndexToRTTI(rtti1.derivedFromInfo.typeIndex));
        CHECK_EQUAL(&rtti2, manager.RuntimeTypeIndexToRTTI(rtti2.derivedFromInfo.typeIndex));
    }

    TEST_FIXTURE(FixtureWithBaseClass, ClassNameToType_ReturnsValidTypeForRegisteredName)
    {
        RTTI rtti1;
        RTTI rtti2;
        RegisterTypeHelper(manager, 21, &rtti1, &baseRecord, "Class1", "", 42, nullptr, kTypeFlagNone);
        RegisterTypeHelper(manager, 22, &rtti2, &baseRecord, "Class2", "", 42, nullptr, kTypeFlagNone);
        manager.InitializeAllTypes();
        CHECK_EQUAL(&rtti1, manager.ClassNameToRTTI("Class1", false));
        CHECK_EQUAL(&rtti2, manager.ClassNameToRTTI("Class2", false));
    }

    TEST_FIXTURE(FixtureWithBaseClass, ClassNameToType_ReturnsNullForUnregisteredName)
    {
        RTTI rtti1;
        RegisterTypeHelper(manager, 21, &rtti1, &baseRecord, "Class1", "", 42, nullptr, kTypeFlagNone);
        manager.InitializeAllTypes();
        CHECK_EQUAL(static_cast<RTTI*>(nullptr), manager.ClassNameToRTTI("NoClassWithThisName", false));
    }

    TEST_FIXTURE(FixtureWithBaseClass, ClassNameToType_ReturnsNullForStrippedClass)
    {
        RTTI rtti;
        manager.RegisterStrippedType(21, &rtti, "Class1", "");
        manager.InitializeAllTypes();
        CHECK_EQUAL(static_cast<RTTI*>(nullptr), manager.ClassNameToRTTI("Class1", false));
    }

    TEST_FIXTURE(FixtureWithSimpleHierarchy, IsDerivedFrom_SelfReturnTrue)
    {
        CHECK(IsDerivedFrom(&rtti_Base, &rtti_Base));
        CHECK(IsDerivedFrom(&rtti_Abstract, &rtti_Abstract));
        CHECK(IsDerivedFrom(&rtti_Abstract_AbstractChild, &rtti_Abstract_AbstractChild));
        CHECK(IsDerivedFrom(&rtti_Abstract_ConcreteChild, &rtti_Abstract_ConcreteChild));
        CHECK(IsDerivedFrom(&rtti_Concrete, &rtti_Concrete));
        CHECK(IsDerivedFrom(&rtti_Concrete_AbstractChild, &rtti_Concrete_AbstractChild));
        CHECK(IsDerivedFrom(&rtti_Concrete_ConcreteChild, &rtti_Concrete_ConcreteChild));
    }

    TEST_FIXTURE(FixtureWithSimpleHierarchy, IsDerivedFrom_DirectBaseReturnsTrue)
    {
        CHECK(IsDerivedFrom(&rtti_Abstract, &rtti_Base));
        CHECK(IsDerivedFrom(&rtti_Concrete, &rtti_Base));
        CHECK(IsDerivedFrom(&rtti_Abstract_AbstractChild, &rtti_Abstract));
        CHECK(IsDerivedFrom(&rtti_Abstract_ConcreteChild, &rtti_Abstract));
        CHECK(IsDerivedFrom(&rtti_Concrete_AbstractChild, &rtti_Concrete));
        CHECK(IsDerivedFrom(&rtti_Concrete_ConcreteChild, &rtti_Concrete));
    }

    TEST_FIXTURE(FixtureWithSimpleHierarchy, IsDerivedFrom_IndirectBaseReturnsTrue)
    {
        CHECK(IsDerivedFrom(&rtti_Abstract_AbstractChild, &rtti_Base));
        CHECK(IsDerivedFrom(&rtti_Abstract_ConcreteChild, &rtti_Base));
        CHECK(IsDerivedFrom(&rtti_Concrete_AbstractChild, &rtti_Base));
        CHECK(IsDerivedFrom(&rtti_Concrete_ConcreteChild, &rtti_Base));
    }

    TEST_FIXTURE(FixtureWithSimpleHierarchy, IsDerivedFrom_NonBaseReturnsFalse)
    {
        CHECK(!IsDerivedFrom(&rtti_Abstract, &rtti_Concrete));
        CHECK(!IsDerivedFrom(&rtti_Concrete, &rtti_Abstract));
        CHECK(!IsDerivedFrom(&rtti_Abstract_AbstractChild, &rtti_Concrete));
        CHECK(!IsDerivedFrom(&rtti_Abstract_ConcreteChild, &rtti_Concrete));
        CHECK(!IsDerivedFrom(&rtti_Concrete_AbstractChild, &rtti_Abstract));
        CHECK(!IsDerivedFrom(&rtti_Concrete_ConcreteChild, &rtti_Abstract));
    }

    TEST_FIXTURE(FixtureWithSimpleHierarchy, IsDerivedFrom_StrippedReturnsFalse)
    {
        CHECK(!IsDerivedFrom(&rtti_Stripped_1, &rtti_Base));
        CHECK(!IsDerivedFrom(&rtti_Stripped_2, &rtti_Base));
        CHECK(!IsDerivedFrom(&rtti_Stripped_1, &rtti_Concrete));
        CHECK(!IsDerivedFrom(&rtti_Stripped_1, &rtti_Abstract));
    }

    TEST_FIXTURE(FixtureWithSimpleHierarchy, FindAllRTTIDerivedTypes_Type_BothAbstractAndNonAbstract)
    {
        dynamic_array<const RTTI*> typeResult(kMemTempAlloc);
        manager.FindAllRTTIDerivedTypes(&rtti_Abstract, typeResult, false);
        CHECK_EQUAL(3, typeResult.size());
        CHECK(std::find(typeResult.begin(), typeResult.end(), &rtti_Abstract) != typeResult.end());
        CHECK(std::find(typeResult.begin(), typeResult.end(), &rtti_Abstract_ConcreteChild) != typeResult.end());
        CHECK(std::find(typeResult.begin(), typeResult.end(), &rtti_Abstract_AbstractChild) != typeResult.end());
        typeResult.clear_dealloc();
        manager.FindAllRTTIDerivedTypes(&rtti_Concrete, typeResult, false);
        CHECK_EQUAL(3, typeResult.size());
        CHECK(std::find(typeResult.begin(), typeResult.end(), &rtti_Concrete) != typeResult.end());
        CHECK(std::find(typeResult.begin(), typeResult.end(), &rtti_Concrete_ConcreteChild) != typeResult.end());
        CHECK(std::find(typeResult.begin(), typeResult.end(), &rtti_Concrete_AbstractChild) != typeResult.end());
    }

    TEST_FIXTURE(FixtureWithSimpleHierarchy, FindAllRTTIDerivedTypes_Type_OnlyNonAbstract)
    {
        dynamic_array<const RTTI*> typeResult(kMemTempAlloc);
        manager.FindAllRTTIDerivedTypes(&rtti_Abstract, typeResult, true);
        CHECK_EQUAL(1, typeResult.size());
        CHECK(std::find(typeResult.begin(), typeResult.end(), &rtti_Abstract_ConcreteChild) != typeResult.end());
        typeResult.clear_dealloc();
        manager.FindAllRTTIDerivedTypes(&rtti_Concrete, typeResult, true);
        CHECK_EQUAL(2, typeResult.size());
        CHECK(std::find(typeResult.begin(), typeResult.end(), &rtti_Concrete) != typeResult.end());
        CHECK(std::find(typeResult.begin(), typeResult.end(), &rtti_Concrete_ConcreteChild) != typeResult.end());
    }

    TEST_FIXTURE(FixtureWithSimpleHierarchy, FindAllRTTIDerivedTypes_PersistentTypeID_BothAbstractAndNonAbstract)
    {
        dynamic_array<int> classIDResult(kMemTempAlloc);
        manager.FindAllRTTIDerivedTypes(classID_Abstract, classIDResult, false);
        CHECK_EQUAL(3, classIDResult.size());
        CHECK(Contains(classIDResult, classID_Abstract));
        CHECK(Contains(classIDResult, classID_Abstract_AbstractChild));
        CHECK(Contains(classIDResult, classID_Abstract_ConcreteChild));
        classIDResult.clear_dealloc();
        manager.FindAllRTTIDerivedTypes(classID_Concrete, classIDResult, false);
        CHECK_EQUAL(3, classIDResult.size());
        CHECK(Contains(classIDResult, classID_Concrete));
        CHECK(Contains(classIDResult, classID_Concrete_AbstractChild));
        CHECK(Contains(classIDResult, classID_Concrete_ConcreteChild));
    }

    TEST_FIXTURE(FixtureWithSimpleHierarchy, FindAllRTTIDerivedTypes_PersistentTypeID_OnlyNonAbstract)
    {
        dynamic_array<int> classIDResult(kMemTempAlloc);
        manager.FindAllRTTIDerivedTypes(classID_Abstract, classIDResult, true);
        CHECK_EQUAL(1, classIDResult.size());
        CHECK(Contains(classIDResult, classID_Abstract_ConcreteChild));
        classIDResult.clear_dealloc();
        manager.FindAllRTTIDerivedTypes(classID_Concrete, classIDResult, true);
        CHECK_EQUAL(2, classIDResult.size());
        CHECK(Contains(classIDResult, classID_Concrete));
        CHECK(Contains(classIDResult, classID_Concrete_ConcreteChild));
    }

    TEST_FIXTURE(FixtureWithMultipleHierarchies, MultipleHierarchies_TypeIndicesAreValid)
    {
        CHECK(rtti_Base1.derivedFromInfo.typeIndex != RTTI::DefaultTypeIndex);
        CHECK(rtti_Derived1_a.derivedFromInfo.typeIndex != RTTI::DefaultTypeIndex);
        CHECK(rtti_Derived1_b.derivedFromInfo.typeIndex != RTTI::DefaultTypeIndex);
        CHECK(rtti_Base2.derivedFromInfo.typeIndex != RTTI::DefaultTypeIndex);
        CHECK(rtti_Derived2_a.derivedFromInfo.typeIndex != RTTI::DefaultTypeIndex);
        CHECK(rtti_Base3.derivedFromInfo.typeIndex != RTTI::DefaultTypeIndex);
    }

    TEST_FIXTURE(FixtureWithMultipleHierarchies, MultipleHierarchies_DescendantCountIsCorrect)
    {
        CHECK_EQUAL(3, rtti_Base1.derivedFromInfo.descendantCount);
        CHECK_EQUAL(2, rtti_Base2.derivedFromInfo.descendantCount);
        CHECK_EQUAL(1, rtti_Base3.derivedFromInfo.descendantCount);
    }

    TEST_FIXTURE(FixtureWithMultipleHierarchies, MultipleHierarchies_DerivedFromIsTrueWithinHierarchies)
    {
        CHECK(RTTI::IsDerivedFrom(rtti_Derived1_a, rtti_Base1));
        CHECK(RTTI::IsDerivedFrom(rtti_Derived2_a, rtti_Base2));
    }

    TEST_FIXTURE(FixtureWithMultipleHierarchies, MultipleHierarchies_DerivedFromIsFalseAcrossHierarchies)
    {
        CHECK(!RTTI::IsDerivedFrom(rtti_Base1, rtti_Base2));
        CHECK(!RTTI::IsDerivedFrom(rtti_Base1, rtti_Base3));
        CHECK(!RTTI::IsDerivedFrom(rtti_Derived1_a, rtti_Base2));
        CHECK(!RTTI::IsDerivedFrom(rtti_Derived1_b, rtti_Base3));
        CHECK(!RTTI::IsDerivedFrom(rtti_Derived2_a, rtti_Base1));
    }

    TEST(CallbacksAreCalledWhenExpected)
    {
        RTTI::RuntimeTypeArray runtimeTypes = {};
        TypeManager* manager = new TypeManager(runtimeTypes);
        RTTI baseRecord;
        RegisterTypeHelper(*manager, 0, &baseRecord, nullptr, "TestBaseClass", "", 42, nullptr, kTypeFlagAbstract);
        RTTI withInit;
        RTTI withPostInit;
        RTTI withCleanup;
        TypeRegistrationDesc desc = InitTypeRegistrationDesc(10, &withInit, &baseRecord, "ClassWithStaticInit");
        desc.initCallback = &CallbackHelper::InitCallback;
        manager->RegisterType(desc);
        desc = InitTypeRegistrationDesc(11, &withPostInit, &baseRecord, "ClassWithStaticPostInit");
        desc.postInitCallback = &CallbackHelper::PostInitCallback;
        manager->RegisterType(desc);
        desc = InitTypeRegistrationDesc(12, &withCleanup, &baseRecord, "ClassWithStaticCleanup");
        desc.cleanupCallback = &CallbackHelper::CleanupCallback;
        manager->RegisterType(desc);

        manager->InitializeAllTypes();
        CHECK_EQUAL(0, CallbackHelper::init_called);
        CHECK_EQUAL(0, CallbackHelper::postinit_called);
        CHECK_EQUAL(0, CallbackHelper::cleanup_called);
        manager->CallInitializeTypes();
        CHECK_EQUAL(1, CallbackHelper::init_called);
        CHECK_EQUAL(0, CallbackHelper::postinit_called);
        CHECK_EQUAL(0, CallbackHelper::cleanup_called);
        manager->CallPostInitializeTypes();
        CHECK_EQUAL(1, CallbackHelper::init_called);
        CHECK_EQUAL(1, CallbackHelper::postinit_called);
        CHECK_EQUAL(0, CallbackHelper::cleanup_called);
        manager->CleanupAllTypes();
        CHECK_EQUAL(1, CallbackHelper::init_called);
        CHECK_EQUAL(1, CallbackHelper::postinit_called);
        CHECK_EQUAL(1, CallbackHelper::cleanup_called);
        delete manager;
    }
}

INTEGRATION_TEST_SUITE(TypeManagerIntegration)
{
    TEST(TypeIndicesAreConsecutive)
    {
        for (uint32_t i = 0; i < RTTI::GetRuntimeTypes().count; ++i)
            CHECK(TypeManager::Get().RuntimeTypeIndexToRTTI(i) != NULL);
    }

    TEST(IsDerivedFrom_ForAllRegisteredClasses_MatchesDataInType)
    {
        for (uint32_t i = 0; i < RTTI::GetRuntimeTypes().count; ++i)
        {
            for (uint32_t j = 0; j < RTTI::GetRuntimeTypes().count; ++j)
            {
                const RTTI* t1 = RTTI::GetRuntimeTypes().Types[i];
                const RTTI* t2 = RTTI::GetRuntimeTypes().Types[j];
                CHECK_EQUAL(IsDerivedFromByWalkingBase(t1, t2), RTTI::IsDerivedFrom(*t1, *t2));
            }
        }
    }

    TEST(TypeIndex_ForAllRegisteredClasses_IsUnique)
    {
        for (uint32_t i = 0; i < RTTI::GetRuntimeTypes().count; ++i)
        {
            for (uint32_t j = 0; j < RTTI::GetRuntimeTypes().count; ++j)
            {
                if (i == j)
                    continue;
                const RTTI* t1 = TypeManager::Get().RuntimeTypeIndexToRTTI(i);
                const RTTI* t2 = TypeManager::Get().RuntimeTypeIndexToRTTI(j);
                CHECK(t1->derivedFromInfo.typeIndex != t2->derivedFromInfo.typeIndex);
            }
        }
    }
}
