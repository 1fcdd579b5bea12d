#pragma once
// Handles of the managed runtime's type system as the engine passes them
// around: opaque, null meaning none, read only through the scripting API.

#include "Runtime/Mono/MonoTypes.h"

typedef MonoClass* ScriptingClassPtr;
typedef MonoMethod* ScriptingMethodPtr;
typedef MonoClassField* ScriptingFieldPtr;
typedef MonoType* ScriptingTypePtr;
typedef MonoImage* ScriptingImagePtr;
