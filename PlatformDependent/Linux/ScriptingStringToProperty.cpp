#include "PlatformDependent/Linux/ScriptingStringToProperty.h"

#include "Runtime/Shaders/FastPropertyName.h"

int ScriptingStringToProperty(ScriptingStringPtr name)
{
    if (name.IsNull())
        return -1;

    Glintwork::FastPropertyName property;
    const int length = scripting_string_length(name);
    const UTF16* const units = scripting_string_chars(name);
    char ascii[256];
    bool allAscii = length >= 0 && length < int(sizeof(ascii));
    for (int i = 0; allAscii && i < length; ++i)
    {
        allAscii = units[i] < 0x80;
        ascii[i] = char(units[i]);
    }
    if (allAscii)
    {
        ascii[length] = '\0';
        property.Init(ascii);
        return property.index;
    }

    const core::string utf8 = scripting_cpp_string_for(name);
    property.Init(utf8.c_str());
    return property.index;
}
