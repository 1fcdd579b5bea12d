#pragma once
// The name forms of a script class: the nested class name ("A/B/C" for C
// inside B inside A), the namespace of its outermost declaring class, and
// the script class identifier "assembly:namespace:class" (adjacent
// separators without a namespace).

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingTypes.h"

// Appends the declaring classes from the outermost inwards, each followed
// by "/", then the class's own name.
void AppendNestedClassName(ScriptingClassPtr klass, core::string& out);
// The namespace of the outermost declaring class (the class itself when it
// is not nested); empty for none.
void GetClassNamespace(ScriptingClassPtr klass, core::string& out);
void GetScriptClassIdComponents(ScriptingClassPtr klass, core::string& assembly, core::string& nameSpace, core::string& className);
core::string BuildScriptClassId(ScriptingClassPtr klass);
