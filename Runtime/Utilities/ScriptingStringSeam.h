#pragma once
// The managed scripting runtime's strings, as the text utilities use them:
// length and characters (UTF-16 units stored inside the managed object) and
// creation from UTF-8. Until the scripting runtime is part of the player, a
// native stand-in (ScriptingStringSeam.cpp) keeps the strings it creates on a
// heap of its own that run-time clean-up empties, the way the runtime's
// collector would.

#include "External/Unicode/UTF8.h"

#include <stdint.h>

struct ScriptingString;
typedef ScriptingString* ScriptingStringPtr;

// Code units of a non-null managed string.
int32_t scripting_string_length(ScriptingStringPtr string);
// Valid while the string lives; read exactly scripting_string_length units.
const UTF16* scripting_string_chars(ScriptingStringPtr string);
// A new managed string from a terminated UTF-8 text.
ScriptingStringPtr scripting_string_new(const char* utf8);
