// The shared class and method queries on the real runtime, over the
// wrapper fixture's structures, override chain and generic classes.
#include "Runtime/Scripting/ScriptingClassQueries.h"

#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Testing/Testing.h"

#include <string>

using namespace ScriptingManagerTesting;

namespace
{
    struct QueriesFixture
    {
        QueriesFixture()
            : loaded(AddEngineAssemblies(*scope.manager))
            , image(LoadTestAssembly(SCRIPTING_OBJECT_WRAPPER_FIXTURE_ASSEMBLY))
        {
        }

        ScriptingClassPtr Class(const char* name) const
        {
            return image != nullptr ? scripting_class_from_name(image, "ScriptingObjectWrapperFixture", name) : nullptr;
        }

        ScriptingClassPtr CorlibClass(const char* nameSpace, const char* name) const
        {
            return scripting_class_from_name(scripting_get_corlib(), nameSpace, name);
        }

        ScriptingTypePtr TypeOfClass(ScriptingClassPtr klass) const { return klass != nullptr ? scripting_class_get_type(klass) : nullptr; }

        ScopedScriptingManager scope;
        bool loaded;
        MonoImage* image;
    };

    std::string DeclaringClass(ScriptingMethodPtr method)
    {
        return method != nullptr ? scripting_class_get_name(scripting_method_get_class(method)) : "(none)";
    }
}

INTEGRATION_TEST_SUITE(ScriptingClassQueries)
{
    TEST_FIXTURE(QueriesFixture, IsUnmanaged_PrimitivesAndStructsOfUnmanagedFieldsOnly)
    {
        CHECK(loaded && image != nullptr);
        struct Case
        {
            const char* name;
            ScriptingClassPtr klass;
            bool unmanaged;
        };
        const Case cases[] = {
            { "struct of an int and a float", Class("IntAndFloat"), true },
            { "struct of a string", Class("WithString"), false },
            { "a class", Class("AClass"), false },
            { "struct holding a struct of ints", Class("HoldsTwoInts"), true },
            { "struct of a bool and a char (not blittable)", Class("BoolAndChar"), true },
            { "struct holding that struct", Class("HoldsBoolAndChar"), true },
            { "struct holding a struct of a string", Class("HoldsWithString"), false },
            { "struct with a static string", Class("StaticStringAndBool"), true },
            { "struct with a native int", Class("WithNativeInt"), true },
            { "Int32", CorlibClass("System", "Int32"), true },
            { "Double", CorlibClass("System", "Double"), true },
            { "String", CorlibClass("System", "String"), false },
            { "Object", CorlibClass("System", "Object"), false },
        };
        for (const Case& testCase : cases)
        {
            const std::string name(testCase.name);
            CHECK_EQUAL(name + (testCase.klass != nullptr ? "" : " missing"), name);
            CHECK_EQUAL(name + (testCase.unmanaged ? ": unmanaged" : ": managed"),
                name + (Scripting::IsUnmanaged(TypeOfClass(testCase.klass)) ? ": unmanaged" : ": managed"));
        }
        CHECK(!Scripting::IsUnmanaged(nullptr));
    }

    TEST_FIXTURE(QueriesFixture, GetOverrideMethodOnly_SearchesBelowTheStopClassOnly)
    {
        CHECK(image != nullptr);
        const ScriptingClassPtr root = Class("Root");
        const ScriptingClassPtr middle = Class("Middle");
        const ScriptingClassPtr leaf = Class("Leaf");
        const ScriptingClassPtr deepLeaf = Class("DeepLeaf");
        struct Case
        {
            const char* name;
            ScriptingClassPtr klass;
            ScriptingClassPtr stop;
            const char* declaredIn;
        };
        const Case cases[] = {
            { "OnlyInRoot", deepLeaf, root, "(none)" },
            { "OnlyInRoot", deepLeaf, nullptr, "Root" },
            { "Declared", deepLeaf, root, "Middle" },
            { "Declared", deepLeaf, middle, "(none)" },
            { "Declared", deepLeaf, leaf, "(none)" },
            { "Declared", middle, nullptr, "Middle" },
            { "Declared", middle, middle, "(none)" },
            { "Missing", deepLeaf, nullptr, "(none)" },
        };
        for (const Case& testCase : cases)
        {
            const std::string what = std::string(testCase.name) + " below " + (testCase.stop != nullptr ? scripting_class_get_name(testCase.stop) : "nothing");
            CHECK_EQUAL(what + ": " + testCase.declaredIn,
                what + ": " + DeclaringClass(Scripting::GetOverrideMethodOnly(testCase.name, testCase.klass, testCase.stop)));
        }
    }

    TEST_FIXTURE(QueriesFixture, GetMethodWithSearchOptions_FiltersByKindAndClass)
    {
        CHECK(image != nullptr);
        using namespace ScriptingMethodFiltering;
        const ScriptingClassPtr deepLeaf = Class("DeepLeaf");
        CHECK_EQUAL(std::string("Root"), DeclaringClass(Scripting::GetMethodWithSearchOptions(deepLeaf, "OnlyInRoot", kAnyMethod)));
        CHECK_EQUAL(std::string("Root"), DeclaringClass(Scripting::GetMethodWithSearchOptions(deepLeaf, "OnlyInRoot", kInstanceMethodsOnly)));
        CHECK_EQUAL(std::string("(none)"), DeclaringClass(Scripting::GetMethodWithSearchOptions(deepLeaf, "OnlyInRoot", kThisClassOnly)));
        CHECK_EQUAL(std::string("(none)"), DeclaringClass(Scripting::GetMethodWithSearchOptions(deepLeaf, "StaticInRoot", kInstanceMethodsOnly)));
        CHECK_EQUAL(std::string("Root"), DeclaringClass(Scripting::GetMethodWithSearchOptions(deepLeaf, "StaticInRoot", kStaticMethodsOnly)));
        CHECK_NULL(Scripting::GetMethodWithSearchOptions(nullptr, "OnlyInRoot", kAnyMethod));

        CHECK_EQUAL(std::string("Middle"), DeclaringClass(Scripting::GetMethod(deepLeaf, "Declared")));
        CHECK_NULL(Scripting::GetMethod(nullptr, "Declared"));
        CHECK_NOT_NULL(Scripting::GetMethod(kCoreModuleAssembly, "OzmarEngine", "Debug", "CallOverridenDebugHandler"));
        CHECK_NULL(Scripting::GetMethod(kCoreModuleAssembly, "OzmarEngine", "NoSuchClass", "CallOverridenDebugHandler"));
    }

    TEST_FIXTURE(QueriesFixture, GetFirstNonGenericParentClass_SkipsGenericClassesUpToTheStopClass)
    {
        CHECK(image != nullptr);
        const ScriptingClassPtr closedChild = Class("ClosedChild");
        const ScriptingClassPtr constructed = scripting_class_get_parent(closedChild);
        CHECK(constructed != nullptr && scripting_class_is_inflated(constructed));
        CHECK_EQUAL(closedChild, Scripting::GetFirstNonGenericParentClass(closedChild, nullptr));
        CHECK_EQUAL(Class("Root"), Scripting::GetFirstNonGenericParentClass(constructed, nullptr));
        CHECK_EQUAL(constructed, Scripting::GetFirstNonGenericParentClass(constructed, constructed));
        CHECK_EQUAL(Class("Root"), Scripting::GetFirstNonGenericParentClass(Class("Generic`1"), nullptr));
    }

    TEST_FIXTURE(QueriesFixture, IsSystemCollectionsGenericDictionary_OnlyTheCoreLibrarysClass)
    {
        CHECK(image != nullptr);
        CHECK(Scripting::IsSystemCollectionsGenericDictionary(CorlibClass("System.Collections.Generic", "Dictionary`2")));
        CHECK(!Scripting::IsSystemCollectionsGenericDictionary(Class("Dictionary`2")));
        CHECK(!Scripting::IsSystemCollectionsGenericDictionary(CorlibClass("System.Collections.Generic", "List`1")));
        CHECK(!Scripting::IsSystemCollectionsGenericDictionary(nullptr));
    }

    TEST_FIXTURE(QueriesFixture, CreateScriptingArrayFromScriptingObjects_HoldsTheObjectsInOrder)
    {
        CHECK(image != nullptr);
        const ScriptingClassPtr klass = Class("AClass");
        ScriptingObjectPtr objects[3] = { scripting_object_new(klass), scripting_object_new(klass), scripting_object_new(klass) };
        ScriptingArrayPtr array = Scripting::CreateScriptingArrayFromScriptingObjects(objects, 3, klass);
        CHECK_EQUAL(3, int(scripting_array_length_safe(array)));
        for (int i = 0; i < 3; ++i)
            CHECK(Scripting::GetScriptingArrayObjectElementNoRefImpl(array, i) == objects[i].GetBackendPointer());
        CHECK_EQUAL(0, int(scripting_array_length_safe(Scripting::CreateScriptingArrayFromScriptingObjects(nullptr, 0, klass))));
    }
}
