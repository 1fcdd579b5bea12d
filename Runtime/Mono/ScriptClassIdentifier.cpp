#include "Runtime/Mono/ScriptClassIdentifier.h"

#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    ScriptingClassPtr OutermostDeclaringClass(ScriptingClassPtr klass)
    {
        while (ScriptingClassPtr declaring = scripting_class_get_declaring_type(klass))
            klass = declaring;
        return klass;
    }

    const char* TextOrEmpty(const char* text)
    {
        return text != nullptr ? text : "";
    }
}

void AppendNestedClassName(ScriptingClassPtr klass, core::string& out)
{
    if (klass == nullptr)
        return;
    // The walk upwards is recursion-free: the names are gathered innermost first.
    dynamic_array<ScriptingClassPtr> chain(kMemTempAlloc);
    for (ScriptingClassPtr current = klass; current != nullptr; current = scripting_class_get_declaring_type(current))
        chain.push_back(current);
    for (size_t i = chain.size(); i-- > 1;)
    {
        out += TextOrEmpty(scripting_class_get_name(chain[i]));
        out += "/";
    }
    out += TextOrEmpty(scripting_class_get_name(klass));
}

void GetClassNamespace(ScriptingClassPtr klass, core::string& out)
{
    out.clear();
    if (klass == nullptr)
        return;
    out = TextOrEmpty(scripting_class_get_namespace(OutermostDeclaringClass(klass)));
}

void GetScriptClassIdComponents(ScriptingClassPtr klass, core::string& assembly, core::string& nameSpace, core::string& className)
{
    GetClassNamespace(klass, nameSpace);
    assembly = klass != nullptr ? TextOrEmpty(scripting_class_get_assemblyname(klass)) : "";
    className.clear();
    AppendNestedClassName(klass, className);
}

core::string BuildScriptClassId(ScriptingClassPtr klass)
{
    core::string assembly, nameSpace, className;
    GetScriptClassIdComponents(klass, assembly, nameSpace, className);
    core::string id(kMemString);
    id.reserve(assembly.size() + nameSpace.size() + className.size() + 2);
    id += assembly;
    id += ":";
    id += nameSpace;
    id += ":";
    id += className;
    return id;
}
