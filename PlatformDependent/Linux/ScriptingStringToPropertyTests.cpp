#include "PlatformDependent/Linux/ScriptingStringToProperty.h"

#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Testing/Testing.h"

#include <string>

// Strings the real runtime made, against interning their UTF-8 text directly.
INTEGRATION_TEST_SUITE(ScriptingStringToProperty)
{
    int InternDirectly(const std::string& utf8)
    {
        return Glintwork::FastPropertyName(utf8.c_str()).index;
    }

    TEST(ScriptingStringToProperty_EveryPath_GivesTheIdentifierOfTheUTF8Text)
    {
        CHECK_NOT_NULL(MonoLayerRuntime().domain);
        const std::string fastPath(255, 'p');
        const std::string longName(256, 'q');
        const std::string nonAscii = "_Gr\xc3\xb6\xc3\x9f" "e";
        const std::string astral = "\xf0\x90\x80\x81_Tint";
        for (const std::string& name : { fastPath, longName, nonAscii, astral, std::string("_MainTex"), std::string() })
        {
            const int identifier = ScriptingStringToProperty(scripting_string_new(name.c_str(), int(name.size())));
            CHECK(identifier >= 0);
            CHECK_EQUAL(InternDirectly(name), identifier);
        }
        // Distinct names, distinct identifiers; the same name, the same one.
        CHECK(InternDirectly(fastPath) != InternDirectly(longName));
        CHECK_EQUAL(InternDirectly("_MainTex"), ScriptingStringToProperty(scripting_string_new("_MainTex")));
    }

    TEST(ScriptingStringToProperty_NullString_GivesMinusOne)
    {
        CHECK_EQUAL(-1, ScriptingStringToProperty(ScriptingStringPtr()));
    }
}
