// The scripting API on the real runtime, over the C# fixtures of Managed/.
#include "Runtime/Scripting/ScriptingApiClasses.h"

#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Word.h"

#include <string.h>

#include <string>

namespace
{
    // Copies the message out before raising: the raise skips this frame's
    // destructors.
    void RaiseArgument(MonoString* message)
    {
        char text[128];
        {
            const core::string utf8 = ICallString{ message }.ToUTF8();
            strcpy_truncate(text, utf8);
        }
        Scripting::RaiseArgumentException("%s", text);
    }

    MonoString* ConvertToUtf8AndBack(MonoString* text)
    {
        const core::string utf8 = ICallString{ text }.ToUTF8();
        return scripting_string_new(utf8.c_str()).GetBackendPointer();
    }

    struct Fixtures
    {
        MonoImage* api = nullptr;
        MonoImage* engine = nullptr;
    };

    const Fixtures& LoadedFixtures()
    {
        static Fixtures fixtures;
        static bool loaded = false;
        MonoLayerRuntime();
        if (!loaded)
        {
            loaded = true;
            mono_add_internal_call("ScriptingApiFixture.Calls::RaiseArgument", reinterpret_cast<const void*>(&RaiseArgument));
            mono_add_internal_call("ScriptingApiFixture.Calls::ConvertToUtf8AndBack", reinterpret_cast<const void*>(&ConvertToUtf8AndBack));
            fixtures.api = LoadTestAssembly(SCRIPTING_FIXTURE_ASSEMBLY);
            fixtures.engine = LoadTestAssembly(SCRIPTING_ENGINE_ASSEMBLY);
        }
        return fixtures;
    }

    ScriptingClassPtr ApiFixtureClass(const char* name)
    {
        return scripting_class_from_name(LoadedFixtures().api, "ScriptingApiFixture", name);
    }

    ScriptingClassPtr FieldClass(ScriptingClassPtr klass, const char* field)
    {
        return FieldTypeOf(scripting_class_get_field_from_name(klass, field));
    }

    std::string MethodName(ScriptingMethodPtr method)
    {
        return method != nullptr ? scripting_method_get_name(method) : "(none)";
    }

    std::string ClassFullName(MonoObject* object)
    {
        if (object == nullptr)
            return "(null)";
        MonoClass* const klass = mono_object_get_class(object);
        return std::string(mono_class_get_namespace(klass)) + "." + mono_class_get_name(klass);
    }

    // A static call of the fixture's Calls class with string arguments.
    std::string CallStringMethod(const char* name, MonoString* argument, int argumentCount)
    {
        ScriptingMethodPtr method = scripting_class_get_method_from_name(ApiFixtureClass("Calls"), name, argumentCount);
        if (method == nullptr)
            return "(no method)";
        void* arguments[] = { argument };
        MonoObject* exception = nullptr;
        MonoObject* const result = mono_runtime_invoke(method, nullptr, argumentCount > 0 ? arguments : nullptr, &exception);
        if (exception != nullptr)
            return "(threw " + ClassFullName(exception) + ")";
        return MonoStringToCpp(reinterpret_cast<MonoString*>(result)).c_str();
    }
}

INTEGRATION_TEST_SUITE(ScriptingApi)
{
    TEST(Fixtures_Load)
    {
        CHECK_NOT_NULL(LoadedFixtures().api);
        CHECK_NOT_NULL(LoadedFixtures().engine);
        CHECK_NOT_NULL(ApiFixtureClass("Lookup"));
    }

    TEST(MethodLookup_FollowsCountFilterAndBaseClassRules)
    {
        ScriptingClassPtr lookup = ApiFixtureClass("Lookup");
        if (lookup == nullptr)
        {
            CHECK_NOT_NULL(lookup);
            return;
        }
        ScriptingClassPtr intHolder = FieldClass(lookup, "IntHolder");
        ScriptingTypePtr intType = scripting_class_get_type(mono_get_int32_class());
        ScriptingTypePtr stringType = scripting_class_get_type(mono_get_string_class());
        const ScriptingTypePtr intThenString[] = { intType, stringType };
        const ScriptingTypePtr stringThenInt[] = { stringType, intType };
        struct Case
        {
            ScriptingClassPtr klass;
            const char* name;
            int count;
            int filter;
            const ScriptingTypePtr* types;
            const char* found;
        };
        const Case cases[] = {
            { lookup, "Instance", 0, 0, nullptr, "Instance" },
            { lookup, "Instance", -1, 0, nullptr, "Instance" },
            { lookup, "Instance", 1, 0, nullptr, "(none)" },
            { lookup, "instance", 0, 0, nullptr, "(none)" },
            { lookup, "Pick", -1, 0, nullptr, "(none)" }, // an open generic method definition
            { lookup, "Pick", 1, 0, nullptr, "(none)" },
            { intHolder, "Pick", -1, 0, nullptr, "(none)" }, // still a definition of its own type parameter
            { lookup, "Instance", 0, 3, nullptr, "(none)" },
            { lookup, "Static", 0, 3, nullptr, "(none)" },
            { lookup, "Static", 0, 1, nullptr, "(none)" },
            { lookup, "Static", 0, 2, nullptr, "Static" },
            { lookup, "Instance", 0, 2, nullptr, "(none)" },
            { lookup, "Instance", 0, 1 | 4, nullptr, "Instance" },
            { lookup, "TwoParameters", 2, 4, nullptr, "(none)" },
            { lookup, "TwoParameters", 2, 0, intThenString, "TwoParameters" },
            { lookup, "TwoParameters", 2, 0, stringThenInt, "(none)" },
            { lookup, "OnlyInBase", 0, 0, nullptr, "OnlyInBase" },
            { lookup, "OnlyInBase", 0, 8, nullptr, "(none)" },
            { lookup, "OnlyInBase", 0, 1, nullptr, "OnlyInBase" },
            { lookup, nullptr, 0, 0, nullptr, "(none)" },
        };
        for (const Case& c : cases)
        {
            const std::string name = std::string(c.name != nullptr ? c.name : "null") + "/" + std::to_string(c.count) + "/" + std::to_string(c.filter) + ": ";
            const std::string found = MethodName(scripting_class_get_method_from_name_filter(c.klass, c.name, c.count, c.filter, c.types));
            CHECK_EQUAL(name + c.found, name + found);
        }
    }

    TEST(NthArgumentType_IsNullBeforeTheFirstAndAfterTheLastParameter)
    {
        ScriptingMethodPtr method = scripting_class_get_method_from_name(ApiFixtureClass("Lookup"), "TwoParameters", 2);
        if (method == nullptr)
        {
            CHECK_NOT_NULL(method);
            return;
        }
        CHECK_EQUAL(2, scripting_method_get_argument_count(method));
        CHECK_NULL(scripting_method_get_nth_argumenttype(method, -1));
        CHECK(scripting_types_equal(scripting_class_get_type(mono_get_int32_class()), scripting_method_get_nth_argumenttype(method, 0)));
        CHECK(scripting_types_equal(scripting_class_get_type(mono_get_string_class()), scripting_method_get_nth_argumenttype(method, 1)));
        CHECK_NULL(scripting_method_get_nth_argumenttype(method, 2));
        CHECK(scripting_method_is_instance(method));
        CHECK(!scripting_method_is_instance(nullptr));
    }

    TEST(GetMethods_LeavesOutAMethodWhoseSignatureNamesATypeThatCannotLoad)
    {
        ScriptingClassPtr klass = ApiFixtureClass("UnloadableSignatures");
        if (klass == nullptr)
        {
            CHECK_NOT_NULL(klass);
            return;
        }
        ScopedLogRecordRecorder records;
        // Without a runtime manager the record's message is empty.
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "");
        dynamic_array<ScriptingMethodPtr> methods(kMemTempAlloc);
        scripting_class_get_methods(klass, methods);
        std::string names;
        for (ScriptingMethodPtr method : methods)
            names += std::string(scripting_method_get_name(method)) + " ";
        CHECK_EQUAL(std::string(".ctor Before After "), names);
        CHECK_EQUAL(1u, records.CountOfType(LogType_Exception));
        if (records.Records().size() == 1)
            CHECK_EQUAL("TypeLoadException", records.Records()[0].exceptionClass);
    }

    TEST(Types_ByRefOutAndNames)
    {
        ScriptingClassPtr lookup = ApiFixtureClass("Lookup");
        ScriptingMethodPtr method = scripting_class_get_method_from_name(lookup, "OutAndRef", 2);
        if (method == nullptr)
        {
            CHECK_NOT_NULL(method);
            return;
        }
        ScriptingTypePtr out = scripting_method_get_nth_argumenttype(method, 0);
        ScriptingTypePtr byRef = scripting_method_get_nth_argumenttype(method, 1);
        CHECK(scripting_type_is_byref(out));
        CHECK(scripting_type_is_out(out));
        CHECK(scripting_type_is_byref(byRef));
        CHECK(!scripting_type_is_out(byRef));
        CHECK(!scripting_type_is_out(scripting_class_get_type(lookup)));

        const core::string qualified = scripting_type_get_assembly_qualified_name(scripting_class_get_type(mono_get_int32_class()));
        CHECK_EQUAL(0u, qualified.find("System.Int32, mscorlib, Version="));
        CHECK_EQUAL(std::string("Unsupported enum type 'System.DayOfWeek' used for field 'Day' in class 'Lookup'"),
            std::string(Scripting::ErrorMessageForUnsupportedEnumField(scripting_class_get_field_from_name(lookup, "Day")).c_str()));
    }

    TEST(ImageClass_ZeroIsTheFirstTypeDefinitionRow)
    {
        ScriptingImagePtr image = LoadedFixtures().api;
        if (image == nullptr)
        {
            CHECK_NOT_NULL(image);
            return;
        }
        ScriptingClassPtr first = scripting_image_get_class(image, 0);
        CHECK_NOT_NULL(first);
        CHECK_EQUAL(first, mono_ozmar_class_get(image, 0x02000001));
        CHECK_EQUAL(0x02000001u, mono_class_get_type_token(first));
        const int count = scripting_image_get_class_count(image);
        CHECK_EQUAL(10, count); // <Module> and the nine classes of the fixture
        CHECK_EQUAL(0x02000000u + uint32_t(count), mono_class_get_type_token(scripting_image_get_class(image, count - 1)));
    }

    TEST(GenericList_IsTheCoreLibrarysOnly_AndItsBackingArrayLiesAtOffset16)
    {
        ScriptingClassPtr userList = ApiFixtureClass("List`1");
        ScriptingClassPtr coreList = FieldClass(ApiFixtureClass("Lookup"), "Names");
        if (userList == nullptr || coreList == nullptr)
        {
            CHECK(userList != nullptr && coreList != nullptr);
            return;
        }
        CHECK_EQUAL(std::string("List`1"), scripting_class_get_name(userList));
        CHECK(!Scripting::IsSystemCollectionsGenericList(userList));
        CHECK_NULL(Scripting::BackingArrayFieldForListOfT(userList));
        CHECK(Scripting::IsSystemCollectionsGenericList(coreList));
        ScriptingFieldPtr backing = Scripting::BackingArrayFieldForListOfT(coreList);
        CHECK_NOT_NULL(backing);
        if (backing != nullptr)
        {
            CHECK_EQUAL(std::string("_items"), scripting_field_get_name(backing));
            CHECK_EQUAL(16u, scripting_field_get_offset(backing));
            CHECK_EQUAL(1, mono_class_get_rank(FieldTypeOf(backing)));
        }
    }

    TEST(IcallStringToUtf8_FastAndRuntimePaths_GiveTheRuntimesUtf8)
    {
        LoadedFixtures();
        const std::string ascii256(256, 'a');
        const std::string ascii257(257, 'b');
        const std::string accented = "caf\xc3\xa9 au lt"; // 10 units, one not ASCII
        const std::string texts[] = { ascii256, ascii257, accented, "", "x" };
        for (const std::string& text : texts)
        {
            ScriptingStringPtr string = scripting_string_new(text.c_str());
            char* const runtime = mono_string_to_utf8(string);
            CHECK_EQUAL(std::string(runtime), std::string(scripting_icall_string_to_utf8(string).c_str()));
            CHECK_EQUAL(text, std::string(MonoStringToCpp(string).c_str()));
            mono_ozmar_g_free(runtime);
        }
        CHECK_EQUAL(10, scripting_icall_string_utf16_code_units(scripting_string_new(accented.c_str())));
        CHECK_EQUAL(0, scripting_icall_string_utf16_code_units(nullptr));
        CHECK_EQUAL(std::string("h\xc3\xa9llo"), CallStringMethod("RoundTrip", scripting_string_new("h\xc3\xa9llo"), 1));
    }

    TEST(IcallStringToUtf8_OfAStringTheRuntimeRejects_LogsAndGivesEmpty)
    {
        ScriptingMethodPtr method = scripting_class_get_method_from_name(ApiFixtureClass("Calls"), "InvalidUtf16", 0);
        if (method == nullptr)
        {
            CHECK_NOT_NULL(method);
            return;
        }
        MonoObject* exception = nullptr;
        ScriptingStringPtr invalid = reinterpret_cast<MonoString*>(mono_runtime_invoke(method, nullptr, nullptr, &exception));
        CHECK_NULL(exception);
        CHECK_EQUAL(5, scripting_string_length(invalid));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Error: UTF-16 to UTF-8 conversion failed because the input string is invalid");
        CHECK_EQUAL(std::string(""), std::string(scripting_icall_string_to_utf8(invalid).c_str()));
        CHECK_EQUAL(std::string(""), std::string(MonoStringToCpp(invalid).c_str()));
    }

    TEST(StringNew_EmptyAndLength)
    {
        LoadedFixtures();
        CHECK_EQUAL(mono_ozmar_string_empty_wrapper(), scripting_string_new("").GetBackendPointer());
        CHECK_EQUAL(mono_ozmar_string_empty_wrapper(), scripting_string_new("", 3).GetBackendPointer());
        ScriptingStringPtr prefix = scripting_string_new("abcdef", 3);
        CHECK_EQUAL(std::string("abc"), std::string(scripting_cpp_string_for(prefix).c_str()));
    }

    TEST(CreateException_CutsALongMessageTo5119Characters)
    {
        LoadedFixtures();
        const std::string longText(6000, 'm');
        ScriptingExceptionPtr exception = Scripting::CreateArgumentException("%s", longText.c_str());
        CHECK_EQUAL(std::string("System.ArgumentException"), ClassFullName(reinterpret_cast<MonoObject*>(exception.GetBackendPointer())));
        CHECK_EQUAL(std::string(5119, 'm'), std::string(MonoExceptionMessage(exception).c_str()));
    }

    TEST(CreateFunctions_MakeTheirClassesWithTheFormattedMessage)
    {
        LoadedFixtures();
        struct Case
        {
            ScriptingExceptionPtr exception;
            const char* type;
            const char* message;
        };
        const Case cases[] = {
            { Scripting::CreateArgumentException("bad %d", 1), "System.ArgumentException", "bad 1" },
            { Scripting::CreateInvalidOperationException("state %s", "s"), "System.InvalidOperationException", "state s" },
            { Scripting::CreateNullReferenceException("none"), "System.NullReferenceException", "none" },
            { Scripting::CreateOutOfRangeException("index %d", 9), "System.IndexOutOfRangeException", "index 9" },
            { Scripting::CreateOzmarException("engine %s", "says"), "OzmarEngine.OzmarException", "engine says" },
            { Scripting::CreateArgumentNullException("target"), "System.ArgumentNullException", nullptr },
            { Scripting::CreateNullExceptionObject(nullptr), "System.NullReferenceException", "" },
        };
        for (const Case& c : cases)
        {
            CHECK_EQUAL(std::string(c.type), ClassFullName(reinterpret_cast<MonoObject*>(c.exception.GetBackendPointer())));
            if (c.message != nullptr)
                CHECK_EQUAL(std::string(c.message), std::string(MonoExceptionMessage(c.exception).c_str()));
        }
        ScriptingExceptionPtr engine = Scripting::CreateOzmarException("x");
        if (!engine.IsNull())
        {
            MonoClass* const klass = mono_object_get_class(reinterpret_cast<MonoObject*>(engine.GetBackendPointer()));
            CHECK_EQUAL(LoadedFixtures().engine, mono_class_get_image(klass));
            CHECK_EQUAL(std::string("OzmarEngine"), std::string(mono_image_get_name(mono_class_get_image(klass))));
        }
    }

    TEST(RaiseFromAnInternalCall_IsCaughtInManagedCode)
    {
        LoadedFixtures();
        CHECK_EQUAL(std::string("System.ArgumentException: bad value"),
            CallStringMethod("CatchRaisedArgumentException", scripting_string_new("bad value"), 1));
    }

    TEST(DefaultConstructor_RunsOnce_KeepsTheObjectWhenItThrows_AndSkipsParameterConstructors)
    {
        ScriptingClassPtr counting = ApiFixtureClass("CountingConstructor");
        if (counting == nullptr)
        {
            CHECK_NOT_NULL(counting);
            return;
        }
        MonoClassField* const runs = mono_class_get_field_from_name(counting, "Runs");
        int before = -1;
        mono_field_static_get_value(mono_class_vtable(MonoLayerRuntime().domain, counting), runs, &before);
        ScriptingExceptionPtr exception;
        ScriptingObjectPtr object = scripting_object_new_and_invoke_default_constructor(counting, &exception);
        CHECK(!object.IsNull());
        CHECK(exception.IsNull());
        int after = -1;
        mono_field_static_get_value(mono_class_vtable(MonoLayerRuntime().domain, counting), runs, &after);
        CHECK_EQUAL(before + 1, after);

        ScriptingObjectPtr thrower = scripting_object_new_and_invoke_default_constructor(ApiFixtureClass("ThrowingConstructor"), &exception);
        CHECK(!thrower.IsNull());
        CHECK_EQUAL(std::string("System.InvalidOperationException"), ClassFullName(reinterpret_cast<MonoObject*>(exception.GetBackendPointer())));

        ScriptingObjectPtr plain = scripting_object_new(ApiFixtureClass("ParameterConstructorOnly"));
        MonoException* none = reinterpret_cast<MonoException*>(0x1);
        mono_runtime_object_init_exception(plain, &none);
        CHECK_NULL(none);

        ScopedLogRecordRecorder records;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "");
        Scripting::RuntimeObjectInitLogException(thrower);
        CHECK_EQUAL(1u, records.CountOfType(LogType_Exception));
        if (records.Records().size() == 1)
        {
            CHECK_EQUAL("InvalidOperationException", records.Records()[0].exceptionClass);
            CHECK_EQUAL(0, records.Records()[0].instanceID);
        }
    }

    TEST(Arrays_LengthElementsAndRanks)
    {
        LoadedFixtures();
        ScriptingArrayPtr numbers = scripting_array_new(mono_get_int32_class(), 4, 5);
        CHECK_EQUAL(5, scripting_array_length(numbers));
        CHECK_EQUAL(0, scripting_array_length_safe(nullptr));
        CHECK_EQUAL(static_cast<void*>(mono_array_addr_with_size(numbers, 4, 3)), scripting_array_element_ptr(numbers, 3, 4));

        ScriptingArrayPtr grid = scripting_array_new_2d(mono_get_int32_class(), 4, 2, 3);
        CHECK_EQUAL(6, scripting_array_length(grid));
        CHECK_EQUAL(2, mono_class_get_rank(mono_object_get_class(reinterpret_cast<MonoObject*>(grid.GetBackendPointer()))));
        ScriptingArrayPtr cube = scripting_array_new_3d(mono_get_int32_class(), 4, 2, 3, 4);
        CHECK_EQUAL(24, scripting_array_length(cube));

        ScriptingArrayPtr strings = scripting_array_new(mono_get_string_class(), 8, 2);
        ScriptingStringPtr text = scripting_string_new("element");
        Scripting::SetScriptingArrayStringElementImpl(strings, 1, text);
        CHECK_EQUAL(text.GetBackendPointer(), Scripting::GetScriptingArrayStringElementNoRefImpl(strings, 1));
        CHECK_NULL(Scripting::GetScriptingArrayObjectElementNoRefImpl(strings, 0));
        CHECK_EQUAL(mono_get_int32_class(), scripting_type_get_class_or_element_class(scripting_class_get_type(mono_object_get_class(
                                                 reinterpret_cast<MonoObject*>(numbers.GetBackendPointer())))));
    }

    TEST(SystemTypeObject_LeadsBackToItsClass)
    {
        ScriptingClassPtr lookup = ApiFixtureClass("Lookup");
        ScriptingSystemTypeObjectPtr typeObject = scripting_class_get_object(lookup);
        CHECK(!typeObject.IsNull());
        CHECK_EQUAL(lookup, scripting_class_from_systemtypeinstance(typeObject));
        CHECK_NULL(scripting_class_from_systemtypeinstance(nullptr));
        CHECK(scripting_class_get_object(nullptr).IsNull());
    }
}
