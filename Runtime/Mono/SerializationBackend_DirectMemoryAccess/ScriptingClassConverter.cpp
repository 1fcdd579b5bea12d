#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptingClassConverter.h"

#include "Runtime/Scripting/ScriptingApiClasses.h"

void ScriptingClassConverter::ToNative(ScriptingClassPtr klass)
{
    if (klass == EndOfTypeListClassHandle())
    {
        className = SerializeReferenceLabels::kEndOfTypeListKlassName;
        namespaceName = SerializeReferenceLabels::kEndOfTypeListNameSpace;
        assemblyName = SerializeReferenceLabels::kEndOfTypeListAssembly;
        return;
    }
    if (klass == nullptr)
    {
        className.clear();
        namespaceName.clear();
        assemblyName.clear();
        return;
    }
    className = scripting_class_get_name(klass);
    namespaceName = scripting_class_get_namespace(klass);
    assemblyName = scripting_class_get_assemblyname(klass);

    // A nested class has no namespace of its own: the outermost class's
    // stands for it, and the declaring classes prefix its name.
    core::string path;
    for (ScriptingClassPtr outer = scripting_class_get_declaring_type(klass); outer != nullptr; outer = scripting_class_get_declaring_type(outer))
    {
        namespaceName = scripting_class_get_namespace(outer);
        path = core::string(scripting_class_get_name(outer)) + "/" + path;
    }
    if (!path.empty())
        className = path + className;
}

ScriptingClassPtr ScriptingClassConverter::ToManaged() const
{
    if (className == SerializeReferenceLabels::kEndOfTypeListKlassName && namespaceName == SerializeReferenceLabels::kEndOfTypeListNameSpace
        && assemblyName == SerializeReferenceLabels::kEndOfTypeListAssembly)
        return EndOfTypeListClassHandle();
    return scripting_class_from_fullname(assemblyName.c_str(), namespaceName.c_str(), className.c_str());
}
