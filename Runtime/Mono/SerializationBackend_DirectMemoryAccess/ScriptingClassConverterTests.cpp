// The textual identity of managed classes over the fixture game assembly:
// nested classes, the end-of-list handle and the way back.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptingClassConverter.h"

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <string>

using namespace SerializationTesting;

namespace
{
    std::string Describe(const ScriptingClassConverter& converter)
    {
        return std::string(converter.className.c_str()) + "|" + converter.namespaceName.c_str() + "|" + converter.assemblyName.c_str();
    }

    ScriptingClassPtr NestedIn(ScriptingClassPtr outer, const char* name)
    {
        if (outer == nullptr)
            return nullptr;
        dynamic_array<ScriptingClassPtr> nested(kMemTempAlloc);
        scripting_class_get_nested_types(outer, nested);
        for (ScriptingClassPtr klass : nested)
        {
            if (strcmp(scripting_class_get_name(klass), name) == 0)
                return klass;
        }
        return nullptr;
    }

    struct ConverterFixture
    {
        ScopedSerializationScripts scripts;
    };
}

UNIT_TEST_SUITE(ScriptingClassConverter)
{
    TEST_FIXTURE(ConverterFixture, NestedClass_NamedByItsDeclaringChain_InTheOutermostNamespace_AndFoundAgain)
    {
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        ScriptingClassPtr a = scripting_class_from_name(FixtureImage(), "SerializationFixtures.Identity", "A");
        ScriptingClassPtr c = NestedIn(NestedIn(a, "B"), "C");
        CHECK_NOT_NULL(c);
        if (c == nullptr)
            return;
        ScriptingClassConverter converter;
        converter.ToNative(c);
        CHECK_EQUAL(std::string("A/B/C|SerializationFixtures.Identity|") + scripting_class_get_assemblyname(c), Describe(converter));
        CHECK_EQUAL("SerializationFixtures", std::string(converter.assemblyName.c_str()));
        CHECK(converter.ToManaged() == c);

        converter.ToNative(a);
        CHECK_EQUAL("A|SerializationFixtures.Identity|SerializationFixtures", Describe(converter));
        CHECK(converter.ToManaged() == a);
    }

    TEST_FIXTURE(ConverterFixture, EndOfListHandle_HasItsOwnIdentity_AndOnlyTheExactOneGivesItBack)
    {
        if (!scripts.loaded)
            return;
        ScriptingClassConverter converter;
        converter.ToNative(EndOfTypeListClassHandle());
        CHECK_EQUAL("Terminus|OzmarEngine.DMAT|FAKE_ASM", Describe(converter));
        CHECK(converter.ToManaged() == EndOfTypeListClassHandle());
        CHECK_EQUAL(uintptr_t(0xFAFAFAFAFAFAFAFAull), reinterpret_cast<uintptr_t>(EndOfTypeListClassHandle()));

        struct Case
        {
            const char* className;
            const char* namespaceName;
            const char* assemblyName;
        };
        const Case changed[] = {
            { "Terminus", "OzmarEngine.DMAT", "FAKE_ASM2" },
            { "Terminus2", "OzmarEngine.DMAT", "FAKE_ASM" },
            { "Terminus", "OzmarEngine", "FAKE_ASM" },
        };
        for (const Case& c : changed)
        {
            converter.className = c.className;
            converter.namespaceName = c.namespaceName;
            converter.assemblyName = c.assemblyName;
            CHECK_NULL(converter.ToManaged());
        }
    }
}
