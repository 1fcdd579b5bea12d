#pragma once
// A script string as a shader property identifier.

#include "Runtime/Scripting/ScriptingApiStrings.h"

// -1 for a null string. Short ASCII names are copied without a runtime
// conversion; either way the identifier is that of the UTF-8 text.
int ScriptingStringToProperty(ScriptingStringPtr name);
