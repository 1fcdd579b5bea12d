// The runtime utilities on the real runtime, over the C# fixture of Managed/.
#include "Runtime/Mono/MonoUtility.h"

#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoNativeStructs.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <string.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
    ScriptingClassPtr FixtureClass(const char* name)
    {
        MonoLayerRuntime();
        MonoImage* const image = LoadTestAssembly(MONO_UTILITY_FIXTURE_ASSEMBLY);
        return image != nullptr ? scripting_class_from_name(image, "MonoUtilityFixture", name) : nullptr;
    }

    int StaticRuns(ScriptingClassPtr klass)
    {
        int runs = -1;
        mono_field_static_get_value(mono_class_vtable(MonoLayerRuntime().domain, klass), mono_class_get_field_from_name(klass, "Runs"), &runs);
        return runs;
    }

    // Counts the runtime's UTF-16 to UTF-8 conversions while it lives.
    class ScopedConversionCounter
    {
    public:
        ScopedConversionCounter()
            : m_Previous(mono_string_to_utf8)
        {
            s_Real = m_Previous;
            s_Count = 0;
            mono_string_to_utf8 = &Counting;
        }
        ~ScopedConversionCounter() { mono_string_to_utf8 = m_Previous; }

        static int Count() { return s_Count; }

    private:
        static char* Counting(MonoString* string)
        {
            ++s_Count;
            return s_Real(string);
        }

        char* (*m_Previous)(MonoString*);
        static char* (*s_Real)(MonoString*);
        static int s_Count;
    };
    char* (*ScopedConversionCounter::s_Real)(MonoString*) = nullptr;
    int ScopedConversionCounter::s_Count = 0;

    // Records the field offsets (from the object's start) of every barrier
    // store into one object while it lives.
    class ScopedBarrierRecorder
    {
    public:
        ScopedBarrierRecorder()
            : m_Previous(mono_gc_wbarrier_set_field)
        {
            s_Real = m_Previous;
            s_Offsets.clear();
            mono_gc_wbarrier_set_field = &Recording;
        }
        ~ScopedBarrierRecorder()
        {
            mono_gc_wbarrier_set_field = m_Previous;
            std::vector<size_t>().swap(s_Offsets); // no memory left to the leak check
        }

        static std::string Offsets()
        {
            std::string text;
            for (size_t offset : s_Offsets)
                text += (text.empty() ? "" : ",") + std::to_string(offset);
            return text;
        }

    private:
        static void Recording(MonoObject* object, void* field, MonoObject* value)
        {
            if (object != nullptr)
                s_Offsets.push_back(size_t(static_cast<char*>(field) - reinterpret_cast<char*>(object)));
            s_Real(object, field, value);
        }

        void (*m_Previous)(MonoObject*, void*, MonoObject*);
        static void (*s_Real)(MonoObject*, void*, MonoObject*);
        static std::vector<size_t> s_Offsets;
    };
    void (*ScopedBarrierRecorder::s_Real)(MonoObject*, void*, MonoObject*) = nullptr;
    std::vector<size_t> ScopedBarrierRecorder::s_Offsets;

    template<typename T>
    T FieldValue(ScriptingObjectPtr object, const char* name)
    {
        T value = T();
        mono_field_get_value(object.GetBackendPointer(), mono_class_get_field_from_name(scripting_object_get_class(object), name), &value);
        return value;
    }

    uint32_t FieldOffset(ScriptingClassPtr klass, const char* name)
    {
        return mono_field_get_offset(mono_class_get_field_from_name(klass, name));
    }
}

INTEGRATION_TEST_SUITE(MonoUtility)
{
    TEST(StringToCpp_Takes256AsciiUnitsWithoutTheRuntime_AndLongerOrNonAsciiTextThroughIt)
    {
        if (FixtureClass("Shapes") == nullptr)
        {
            CHECK_NOT_NULL(FixtureClass("Shapes"));
            return;
        }
        struct Case
        {
            std::string text;
            int conversions;
        };
        const Case cases[] = {
            { std::string(256, 'a'), 0 },
            { std::string(257, 'b'), 1 },
            { std::string(255, 'c') + "\xc3\xa9", 1 },
            { "x", 0 },
        };
        for (const Case& c : cases)
        {
            ScriptingStringPtr string = MonoStringNew(c.text.c_str());
            char* const byRuntime = mono_string_to_utf8(string);
            ScopedConversionCounter counter;
            const core::string converted = MonoStringToCpp(string);
            CHECK_EQUAL(c.conversions, ScopedConversionCounter::Count());
            CHECK_EQUAL(std::string(byRuntime), std::string(converted.c_str()));
            CHECK_EQUAL(c.text, std::string(converted.c_str()));
            mono_ozmar_g_free(byRuntime);
        }
        CHECK_EQUAL(std::string(""), std::string(MonoStringToCpp(ScriptingStringPtr()).c_str()));
    }

    TEST(StringNew_OfEmptyTextIsTheRuntimesEmptyString_AndLengthCutsTheText)
    {
        FixtureClass("Shapes");
        CHECK_EQUAL(mono_ozmar_string_empty_wrapper(), MonoStringNew("").GetBackendPointer());
        CHECK_EQUAL(mono_ozmar_string_empty_wrapper(), MonoStringNewLength("", 4).GetBackendPointer());
        CHECK_EQUAL(std::string("abc"), std::string(MonoStringToCpp(MonoStringNewLength("abcdef", 3)).c_str()));
    }

    TEST(ObjectInit_RunsOnlyAParameterlessConstructor_AndReturnsWhatItThrew)
    {
        ScriptingClassPtr counted = FixtureClass("CountedConstructor");
        ScriptingClassPtr intOnly = FixtureClass("IntConstructorOnly");
        ScriptingClassPtr throwing = FixtureClass("ThrowingConstructor");
        if (counted == nullptr || intOnly == nullptr || throwing == nullptr)
        {
            CHECK(counted != nullptr && intOnly != nullptr && throwing != nullptr);
            return;
        }
        const int countedBefore = StaticRuns(counted);
        MonoException* exception = reinterpret_cast<MonoException*>(0x1);
        mono_runtime_object_init_exception(scripting_object_new(counted), &exception);
        CHECK_NULL(exception);
        CHECK_EQUAL(countedBefore + 1, StaticRuns(counted));

        const int intOnlyBefore = StaticRuns(intOnly);
        exception = reinterpret_cast<MonoException*>(0x1);
        mono_runtime_object_init_exception(scripting_object_new(intOnly), &exception);
        CHECK_NULL(exception);
        CHECK_EQUAL(intOnlyBefore, StaticRuns(intOnly));

        mono_runtime_object_init_exception(scripting_object_new(throwing), &exception);
        CHECK_NOT_NULL(exception);
        if (exception != nullptr)
            CHECK_EQUAL(std::string("constructed badly"), std::string(MonoExceptionMessage(exception).c_str()));

        // Nothing for null; the logging form logs what the constructor threw.
        ScopedLogRecordRecorder records;
        mono_runtime_object_init_log_exception(ScriptingObjectPtr());
        CHECK_EQUAL(0u, records.Records().size());
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "");
        mono_runtime_object_init_log_exception(scripting_object_new(throwing));
        CHECK_EQUAL(1u, records.CountOfType(LogType_Exception));
        if (records.Records().size() == 1)
            CHECK_EQUAL("InvalidOperationException", records.Records()[0].exceptionClass);
    }

    TEST(ObjectInit_OnAThreadNotAttachedToTheRuntime_LogsAndCallsNothing)
    {
        ScriptingClassPtr counted = FixtureClass("CountedConstructor");
        if (counted == nullptr)
        {
            CHECK_NOT_NULL(counted);
            return;
        }
        // The class's methods are loaded here, on an attached thread.
        dynamic_array<ScriptingMethodPtr> methods(kMemTempAlloc);
        scripting_class_get_methods(counted, methods);
        ScriptingObjectPtr object = scripting_object_new(counted);
        const int before = StaticRuns(counted);

        ScopedLogRecordRecorder records;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Thread is not attached to scripting runtime");
        MonoException* exception = reinterpret_cast<MonoException*>(0x1);
        MonoObject* const target = object.GetBackendPointer();
        std::thread unattached([target, &exception]() { mono_runtime_object_init_exception(target, &exception); });
        unattached.join();

        CHECK_NULL(exception);
        CHECK_EQUAL(before, StaticRuns(counted));
        CHECK_EQUAL(1u, records.Records().size());
        if (records.Records().size() == 1)
        {
            CHECK_EQUAL("Thread is not attached to scripting runtime", records.Records()[0].message);
            CHECK_EQUAL(0x40001u, records.Records()[0].mode);
        }
    }

    TEST(ClassOrElementClass_LatestTakesTheElementOfArrays_LegacyAsksTheType)
    {
        ScriptingClassPtr shapes = FixtureClass("Shapes");
        if (shapes == nullptr)
        {
            CHECK_NOT_NULL(shapes);
            return;
        }
        struct Case
        {
            const char* field;
            ScriptingClassPtr latest;
        };
        const Case cases[] = {
            { "Numbers", mono_get_int32_class() },
            { "Grid", mono_get_int32_class() },
            { "Name", mono_get_string_class() },
            { "Counted", FixtureClass("CountedConstructor") },
        };
        for (const Case& c : cases)
        {
            MonoType* const type = mono_field_get_type(mono_class_get_field_from_name(shapes, c.field));
            CHECK_EQUAL(c.latest, mono_type_get_class_or_element_class(type));
        }

        const ScriptingRuntimeVersion previous = ScriptingManager::GetScriptingRuntimeVersion();
        ScriptingManager::SetScriptingRuntimeVersion(kScriptingRuntimeVersionLegacy);
        for (const Case& c : cases)
        {
            MonoType* const type = mono_field_get_type(mono_class_get_field_from_name(shapes, c.field));
            CHECK_EQUAL(mono_type_get_class(type), mono_type_get_class_or_element_class(type));
        }
        ScriptingManager::SetScriptingRuntimeVersion(previous);

        CHECK_EQUAL(FixtureClass("CountedConstructor"), FieldTypeOf(mono_class_get_field_from_name(shapes, "Counted")));
        CHECK_EQUAL(1, mono_class_get_rank(FieldTypeOf(mono_class_get_field_from_name(shapes, "Numbers"))));
        CHECK_NULL(mono_class_get_object(nullptr));
        CHECK_NOT_NULL(mono_class_get_object(shapes));
    }

    TEST(NativeStruct_AnimationEvent_IsCopiedAfterTheHeader_ReferencesThroughTheBarrier)
    {
        ScriptingClassPtr klass = FixtureClass("AnimationEvent");
        if (klass == nullptr)
        {
            CHECK_NOT_NULL(klass);
            return;
        }
        // The managed class keeps the structure's layout.
        CHECK_EQUAL(16u + 8u, FieldOffset(klass, "functionName"));
        CHECK_EQUAL(16u + 48u, FieldOffset(klass, "stateSender"));
        CHECK_EQUAL(16u + 56u, FieldOffset(klass, "stateInfo0"));
        CHECK_EQUAL(16u + 96u, FieldOffset(klass, "clipWeight"));

        MonoAnimationEvent event;
        memset(static_cast<void*>(&event), 0, sizeof(event));
        event.time = 1.5f;
        event.functionName = MonoStringNew("OnStep");
        event.data = MonoStringNew("left");
        event.objectReferenceParameter = scripting_object_new(FixtureClass("Shapes"));
        event.floatParameter = 2.25f;
        event.intParameter = -7;
        event.messageOptions = 1;
        event.source = 2;
        event.animatorStateInfo[8] = 99;
        event.animatorClipInstanceID = 1234;
        event.animatorClipWeight = 0.5f;

        ScopedBarrierRecorder barriers;
        ScriptingObjectPtr object = CreateScriptingObjectFromNativeStruct(klass, event);
        CHECK(!object.IsNull());
        CHECK_EQUAL("24,32,40,64", ScopedBarrierRecorder::Offsets());
        if (object.IsNull())
            return;
        CHECK_EQUAL(1.5f, FieldValue<float>(object, "time"));
        CHECK_EQUAL(std::string("OnStep"), std::string(MonoStringToCpp(FieldValue<MonoString*>(object, "functionName")).c_str()));
        CHECK_EQUAL(std::string("left"), std::string(MonoStringToCpp(FieldValue<MonoString*>(object, "data")).c_str()));
        CHECK_EQUAL(event.objectReferenceParameter.GetBackendPointer(), FieldValue<MonoObject*>(object, "objectReferenceParameter"));
        CHECK_EQUAL(2.25f, FieldValue<float>(object, "floatParameter"));
        CHECK_EQUAL(-7, FieldValue<int32_t>(object, "intParameter"));
        CHECK_EQUAL(2, FieldValue<int32_t>(object, "source"));
        CHECK_NULL(FieldValue<MonoObject*>(object, "stateSender"));
        CHECK_EQUAL(99, FieldValue<int32_t>(object, "stateInfo8"));
        CHECK_EQUAL(1234, FieldValue<int32_t>(object, "clipInstanceID"));
        CHECK_EQUAL(0.5f, FieldValue<float>(object, "clipWeight"));
    }

    TEST(NativeStruct_Collisions_StoreTheirReferencesThroughTheBarrier)
    {
        ScriptingClassPtr collisionClass = FixtureClass("Collision");
        ScriptingClassPtr collision2DClass = FixtureClass("Collision2D");
        if (collisionClass == nullptr || collision2DClass == nullptr)
        {
            CHECK(collisionClass != nullptr && collision2DClass != nullptr);
            return;
        }
        ScriptingArrayPtr contacts = scripting_array_new(mono_get_int32_class(), 4, 3);

        MonoCollision collision;
        memset(static_cast<void*>(&collision), 0, sizeof(collision));
        collision.impulse = Vector3f(1.0f, 2.0f, 3.0f);
        collision.relativeVelocity = Vector3f(-1.0f, 0.0f, 4.0f);
        collision.collider = scripting_object_new(FixtureClass("Shapes"));
        collision.contactCount = 3;
        collision.legacyContacts = contacts;
        {
            ScopedBarrierRecorder barriers;
            ScriptingObjectPtr object = CreateScriptingObjectFromNativeStruct(collisionClass, collision);
            CHECK_EQUAL("40,48,64,72", ScopedBarrierRecorder::Offsets());
            CHECK_EQUAL(3.0f, FieldValue<float>(object, "impulseZ"));
            CHECK_EQUAL(4.0f, FieldValue<float>(object, "relativeVelocityZ"));
            CHECK_NULL(FieldValue<MonoObject*>(object, "rigidbody"));
            CHECK_EQUAL(collision.collider.GetBackendPointer(), FieldValue<MonoObject*>(object, "collider"));
            CHECK_EQUAL(3, FieldValue<int32_t>(object, "contactCount"));
            CHECK_EQUAL(contacts.GetBackendPointer(), FieldValue<MonoArray*>(object, "legacyContacts"));
        }

        ScriptingCollision2D collision2D;
        memset(static_cast<void*>(&collision2D), 0, sizeof(collision2D));
        collision2D.colliderInstanceID = 11;
        collision2D.otherRigidbodyInstanceID = -14;
        collision2D.relativeVelocity = Vector2f(0.5f, -0.25f);
        collision2D.enabled = 1;
        collision2D.contactCount = 3;
        collision2D.sharedContacts = contacts;
        {
            ScopedBarrierRecorder barriers;
            ScriptingObjectPtr object = CreateScriptingObjectFromNativeStruct(collision2DClass, collision2D);
            CHECK_EQUAL("48,56", ScopedBarrierRecorder::Offsets());
            CHECK_EQUAL(11, FieldValue<int32_t>(object, "colliderInstanceID"));
            CHECK_EQUAL(-14, FieldValue<int32_t>(object, "otherRigidbodyInstanceID"));
            CHECK_EQUAL(-0.25f, FieldValue<float>(object, "relativeVelocityY"));
            CHECK_EQUAL(1, FieldValue<int32_t>(object, "enabled"));
            CHECK_EQUAL(contacts.GetBackendPointer(), FieldValue<MonoArray*>(object, "sharedContacts"));
            CHECK_NULL(FieldValue<MonoArray*>(object, "ownContacts"));
        }
    }

    TEST(NativeStruct_IntoAClassTooSmallForIt_LogsAndGivesNull)
    {
        ScriptingClassPtr shortClass = FixtureClass("ShortCollision2D");
        if (shortClass == nullptr)
        {
            CHECK_NOT_NULL(shortClass);
            return;
        }
        ScriptingCollision2D collision2D;
        memset(static_cast<void*>(&collision2D), 0, sizeof(collision2D));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Cannot fill a managed ShortCollision2D from native data: its instances hold 32 bytes, 64 are needed");
        CHECK(CreateScriptingObjectFromNativeStruct(shortClass, collision2D).IsNull());
        MonoCollision collision;
        memset(static_cast<void*>(&collision), 0, sizeof(collision));
        CHECK(CreateScriptingObjectFromNativeStruct(nullptr, collision).IsNull());
    }
}
