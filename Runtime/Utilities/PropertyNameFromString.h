#pragma once
// The integer identifier of a script property name: the CRC-32 of its UTF-8
// text, so the same name gives the same identifier in native code and in
// scripts.

#include "Runtime/Scripting/ScriptingApiStrings.h"

// 0 for a null string (and for the empty name, whose CRC-32 is 0).
int PropertyNameFromString(ScriptingStringPtr name);
