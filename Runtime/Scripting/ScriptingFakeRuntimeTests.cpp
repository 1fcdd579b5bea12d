// What the real runtime cannot show, on the recording test runtime with
// hand-laid objects: which entry points a conversion calls, that every
// holder store is one barrier call, and where the type record is read.
#include "Runtime/Scripting/ScriptingApiClasses.h"

#include "Runtime/Mono/FakeMonoRuntime.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
    // A managed string as the runtime lays it out: a 16-byte header, the
    // length in units at 16, the units from 20.
    class HandLaidString
    {
    public:
        explicit HandLaidString(const std::u16string& units)
            : m_Bytes(20 + 2 * units.size() + 2, 0)
        {
            const int32_t length = int32_t(units.size());
            memcpy(&m_Bytes[16], &length, sizeof(length));
            memcpy(&m_Bytes[20], units.data(), 2 * units.size());
        }

        MonoString* Get() { return reinterpret_cast<MonoString*>(m_Bytes.data()); }

    private:
        std::vector<char> m_Bytes;
    };

    // Two pages, the first unreadable: a class placed 8 bytes before the
    // second page faults on any read of its first word.
    class GuardedClass
    {
    public:
        GuardedClass()
            : m_PageSize(size_t(sysconf(_SC_PAGESIZE)))
            , m_Pages(static_cast<char*>(mmap(nullptr, 2 * m_PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
        {
            mprotect(m_Pages, m_PageSize, PROT_NONE);
        }
        ~GuardedClass() { munmap(m_Pages, 2 * m_PageSize); }

        MonoClass* Get() const { return reinterpret_cast<MonoClass*>(m_Pages + m_PageSize - 8); }
        // The word at this offset of the class.
        void Write(int offset, const void* value) { memcpy(reinterpret_cast<char*>(Get()) + offset, &value, sizeof(value)); }

        GuardedClass(const GuardedClass&) = delete;
        GuardedClass& operator=(const GuardedClass&) = delete;

    private:
        size_t m_PageSize;
        char* m_Pages;
    };

    // A user-data side table of one class, as a runtime without a slot keeps it.
    struct UserDataTable
    {
        static void Set(MonoClass* klass, void* data)
        {
            key = klass;
            value = data;
        }
        static void* Get(MonoClass* klass) { return klass == key ? value : nullptr; }
        static MonoClass* key;
        static void* value;
    };
    MonoClass* UserDataTable::key = nullptr;
    void* UserDataTable::value = nullptr;

    // A class with two methods named "Make": an open generic method
    // definition, then an instance of it with its type arguments.
    struct GenericMethodClass
    {
        static MonoMethod* Method(int index) { return reinterpret_cast<MonoMethod*>(uintptr_t(0x9000 + 16 * index)); }
        static MonoMethod* Next(MonoClass*, void** iterator)
        {
            const uintptr_t index = reinterpret_cast<uintptr_t>(*iterator);
            if (index >= 2)
                return nullptr;
            *iterator = reinterpret_cast<void*>(index + 1);
            return Method(int(index));
        }
        static const char* Name(MonoMethod*) { return "Make"; }
        static mono_bool IsGeneric(MonoMethod* method) { return method == Method(0); }
        static mono_bool IsInflated(MonoMethod* method) { return method == Method(1); }
        static MonoClass* NoParent(MonoClass*) { return nullptr; }

        GenericMethodClass()
        {
            mono_class_get_methods = &Next;
            mono_method_get_name = &Name;
            ozmar_mono_method_is_generic = &IsGeneric;
            ozmar_mono_method_is_inflated = &IsInflated;
            mono_class_get_parent = &NoParent;
        }
    };

    struct ScopedUserDataOffset
    {
        explicit ScopedUserDataOffset(int offset) { g_MonoClassUserDataOffset = offset; }
        ~ScopedUserDataOffset() { g_MonoClassUserDataOffset = 0; }
    };
}

INTEGRATION_TEST_SUITE(ScriptingFakeRuntime)
{
    TEST(IcallStringToUtf8_CallsTheRuntimeOnlyForLongOrNonAsciiStrings)
    {
        ScopedFakeMonoRuntime runtime;
        CHECK(runtime.IsBound());
        HandLaidString ascii256(std::u16string(256, u'a'));
        CHECK_EQUAL(std::string(256, 'a'), std::string(scripting_icall_string_to_utf8(ascii256.Get()).c_str()));
        CHECK_EQUAL(0, runtime.CountCalls("mono_string_to_utf8"));

        // The test runtime converts nothing: it answers null, the rejected case.
        struct Case
        {
            std::u16string units;
        };
        const Case cases[] = { { std::u16string(257, u'b') }, { u"caf\u00e9 au lt" } };
        for (const Case& c : cases)
        {
            runtime.Reset("mono_string_to_utf8");
            HandLaidString string(c.units);
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Error: UTF-16 to UTF-8 conversion failed because the input string is invalid");
            CHECK_EQUAL(std::string(""), std::string(scripting_icall_string_to_utf8(string.Get()).c_str()));
            CHECK_EQUAL(1, runtime.CountCalls("mono_string_to_utf8"));
            CHECK_EQUAL(0, runtime.CountCalls("mono_ozmar_g_free"));
        }

        runtime.Reset();
        CHECK_EQUAL(0, scripting_icall_string_utf16_code_units(nullptr));
        CHECK_EQUAL(std::string(""), std::string(scripting_icall_string_to_utf8(nullptr).c_str()));
        CHECK_EQUAL(std::string(""), runtime.Log());
    }

    TEST(HolderStores_AreOneBarrierCallEach)
    {
        ScopedFakeMonoRuntime runtime;
        char object[32] = {};
        MonoObject* const reference = reinterpret_cast<MonoObject*>(object);
        ScriptingObjectPtr objectHolder;
        ScriptingStringPtr stringHolder;
        ScriptingArrayPtr arrayHolder;
        ScriptingExceptionPtr exceptionHolder;
        ScriptingSystemTypeObjectPtr typeHolder;
        CHECK_EQUAL(std::string(""), runtime.Log());

        objectHolder = reference;
        CHECK_EQUAL(1, runtime.CountCalls("mono_gc_wbarrier_set_field"));
        stringHolder = reinterpret_cast<MonoString*>(object);
        CHECK_EQUAL(2, runtime.CountCalls("mono_gc_wbarrier_set_field"));
        arrayHolder = reinterpret_cast<MonoArray*>(object);
        CHECK_EQUAL(3, runtime.CountCalls("mono_gc_wbarrier_set_field"));
        exceptionHolder = reinterpret_cast<MonoException*>(object);
        CHECK_EQUAL(4, runtime.CountCalls("mono_gc_wbarrier_set_field"));
        typeHolder = reinterpret_cast<MonoReflectionType*>(object);
        CHECK_EQUAL(5, runtime.CountCalls("mono_gc_wbarrier_set_field"));

        // The runtime's barrier stores; without one bound the holders store plainly.
        runtime.Reset();
        mono_gc_wbarrier_set_field = nullptr;
        ScriptingStringPtr text = reinterpret_cast<MonoString*>(object);
        CHECK_EQUAL(reference, text.ToScriptingObject().GetBackendPointer());
        CHECK_EQUAL(std::string(""), runtime.Log());
    }

    TEST(ArrayElementStore_IsOneBarrierCallIntoTheElementSlot)
    {
        ScopedFakeMonoRuntime runtime;
        alignas(8) char array[32 + 3 * 8] = {};
        ScriptingArrayPtr arrayHolder = reinterpret_cast<MonoArray*>(array);
        ScriptingObjectPtr element = reinterpret_cast<MonoObject*>(0x5000);
        CHECK_EQUAL(static_cast<void*>(array + 32 + 2 * 8), static_cast<void*>(Scripting::GetScriptingArrayObjectElementImpl(arrayHolder, 2)));
        CHECK_EQUAL(static_cast<void*>(array + 32 + 12), scripting_array_element_ptr(arrayHolder, 3, 4));

        runtime.Reset();
        Scripting::SetScriptingArrayObjectElementImpl(arrayHolder, 1, element);
        CHECK_EQUAL(std::string("mono_gc_wbarrier_set_field(_, _, _)\n"), runtime.Log());
        CHECK_EQUAL(element.GetBackendPointer(), Scripting::GetScriptingArrayObjectElementNoRefImpl(arrayHolder, 1));
    }

    TEST(TypeRecord_IsReadAtTheOffset_OrThroughTheRuntime_NeverAtTheClassStart)
    {
        ScopedFakeMonoRuntime runtime;
        GuardedClass klass;
        const Ozmar::Type* const record = reinterpret_cast<const Ozmar::Type*>(0x7000);

        // A runtime with a slot: the record lies at the offset it answered.
        {
            ScopedUserDataOffset offset(8);
            klass.Write(8, record);
            CHECK_EQUAL(record, scripting_class_get_ozmarclassinformation(klass.Get()));
            CHECK_EQUAL(0, runtime.CountCalls("mono_class_get_userdata"));
        }

        // Offset 0: no slot, the runtime keeps the record.
        mono_class_set_userdata = &UserDataTable::Set;
        mono_class_get_userdata = &UserDataTable::Get;
        scripting_class_set_ozmarclassinformation(klass.Get(), record);
        CHECK_EQUAL(record, scripting_class_get_ozmarclassinformation(klass.Get()));
        CHECK_EQUAL(static_cast<void*>(klass.Get()), static_cast<void*>(UserDataTable::key));
        UserDataTable::key = nullptr;
        UserDataTable::value = nullptr;
    }

    TEST(LookupWithAnyCount_SkipsTheOpenDefinition_AndFindsTheInstance)
    {
        ScopedFakeMonoRuntime runtime;
        GenericMethodClass generic;
        MonoClass* const klass = reinterpret_cast<MonoClass*>(0x8000);
        CHECK_EQUAL(GenericMethodClass::Method(1), scripting_class_get_method_from_name_filter(klass, "Make", -1, 0, nullptr));
        CHECK_NULL(scripting_class_get_method_from_name_filter(klass, "Make", -1, 3, nullptr));
        ozmar_mono_method_is_generic = [](MonoMethod*) -> mono_bool { return 1; };
        ozmar_mono_method_is_inflated = [](MonoMethod*) -> mono_bool { return 0; };
        CHECK_NULL(scripting_class_get_method_from_name_filter(klass, "Make", -1, 0, nullptr));
    }

    TEST(SignatureCheck_LeavesOutMethodsWithoutASignature)
    {
        ScopedFakeMonoRuntime runtime;
        MonoMethod* const method = reinterpret_cast<MonoMethod*>(0x6000);
        CHECK_EQUAL(method, scripting_produce_method_from_backend(method));
        CHECK_NULL(scripting_produce_method_from_backend(nullptr));
        runtime.Reset("mono_method_signature,mono_ozmar_loader_get_last_error_and_error_prepare_exception");
        CHECK_NULL(scripting_produce_method_from_backend(method));
        CHECK_EQUAL(1, runtime.CountCalls("mono_ozmar_loader_get_last_error_and_error_prepare_exception"));
    }

    TEST(CreateException_PassesTheMessageCutTo5119Characters)
    {
        ScopedFakeMonoRuntime runtime;
        const std::string longText(6000, 'm');
        ScriptingExceptionPtr exception = Scripting::CreateInvalidOperationException("%s", longText.c_str());
        CHECK(!exception.IsNull());
        const std::string created = "mono_exception_from_name_msg(_, \"System\", \"InvalidOperationException\", \"" + std::string(5119, 'm') + "\")\n";
        CHECK(runtime.Log().find(created) != std::string::npos);

        const ScriptingObjectPtr object = reinterpret_cast<MonoObject*>(0x5000);
        runtime.Reset();
        Scripting::RaiseIfNull(static_cast<const void*>(&exception));
        Scripting::RaiseIfNull(object);
        CHECK_EQUAL(std::string(""), runtime.Log());
        Scripting::CreateOzmarException("engine");
        CHECK(std::string::npos != runtime.Log().find("mono_image_loaded(\"OzmarEngine\")\nmono_exception_from_name_msg(_, \"OzmarEngine\", \"OzmarException\", \"engine\")\n"));
    }
}
