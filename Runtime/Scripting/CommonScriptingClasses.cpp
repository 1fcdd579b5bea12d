#include "Runtime/Scripting/CommonScriptingClasses.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingManager.h"

#include <string.h>

namespace
{
    // Registrations stay for the life of the process; invoking does not remove them.
    CallbackArray s_ModuleFillCallbacks;
    CallbackArray s_ModuleClearCallbacks;

    const char* Text(const char* text)
    {
        return text != nullptr ? text : "";
    }

    // Any parameter count, base classes searched; null for a null class.
    ScriptingMethodPtr MethodOfClass(ScriptingClassPtr klass, const char* methodName)
    {
        return klass != nullptr ? scripting_class_get_method_from_name(klass, methodName, -1) : nullptr;
    }

    ScriptingClassPtr NestedClassNamed(ScriptingClassPtr outer, const char* name)
    {
        dynamic_array<ScriptingClassPtr> nested(kMemTempAlloc);
        scripting_class_get_nested_types(outer, nested);
        for (ScriptingClassPtr klass : nested)
        {
            const char* const nestedName = scripting_class_get_name(klass);
            if (nestedName != nullptr && strcmp(nestedName, name) == 0)
                return klass;
        }
        return nullptr;
    }
}

const CommonScriptingClasses& GetCommonScriptingClasses()
{
    return GetScriptingManager().GetCommonScriptingClassesTable();
}

void FillCommonScriptingClasses(CommonScriptingClasses& table)
{
    s_ModuleFillCallbacks.Invoke();
    ScriptingClassPtr engineObject = GetCoreScriptingClasses().Object;
    table.engineImage = engineObject != nullptr ? scripting_class_get_image(engineObject) : nullptr;
    FillCommonScriptingClassesCorlibOnly(table);
}

void FillCommonScriptingClassesCorlibOnly(CommonScriptingClasses& table)
{
    table.iEnumerator = RequireCorLibType("System.Collections", "IEnumerator");
    table.systemObject = RequireCorLibType("System", "Object");
    table.systemType = RequireCorLibType("System", "Type");
    table.valueType = RequireCorLibType("System", "ValueType");
    table.attribute = RequireCorLibType("System", "Attribute");
    table.string = RequireCorLibType("System", "String");
    table.int32 = RequireCorLibType("System", "Int32");
    table.single = RequireCorLibType("System", "Single");
    table.doublePrecision = RequireCorLibType("System", "Double");
    table.sByte = RequireCorLibType("System", "SByte");
    table.byte = RequireCorLibType("System", "Byte");
    table.character = RequireCorLibType("System", "Char");
    table.intPtr = RequireCorLibType("System", "IntPtr");
    table.uInt16 = RequireCorLibType("System", "UInt16");
    table.uInt32 = RequireCorLibType("System", "UInt32");
    table.uInt64 = RequireCorLibType("System", "UInt64");
    table.int16 = RequireCorLibType("System", "Int16");
    table.int64 = RequireCorLibType("System", "Int64");
    table.boolean = RequireCorLibType("System", "Boolean");
    table.multicastDelegate = RequireCorLibType("System", "MulticastDelegate");
    table.attributeUsageAttribute = RequireCorLibType("System", "AttributeUsageAttribute");
    table.hashtable = RequireCorLibType("System.Collections", "Hashtable");
    table.arrayList = RequireCorLibType("System.Collections", "ArrayList");
    table.iList = RequireCorLibType("System.Collections", "IList");
    table.iDictionary = RequireCorLibType("System.Collections", "IDictionary");
    table.dateTime = RequireCorLibType("System", "DateTime");
    table.fixedBufferAttribute = RequireCorLibType("System.Runtime.CompilerServices", "FixedBufferAttribute");

    table.iEnumeratorMoveNext = RequireCorLibMethod("System.Collections", "IEnumerator", "MoveNext");
    table.iEnumeratorGetCurrent = RequireCorLibMethod("System.Collections", "IEnumerator", "get_Current");
    table.iDisposableDispose = RequireCorLibMethod("System", "IDisposable", "Dispose");

    table.enumClass = mono_get_enum_class();
    table.singleArray = table.single != nullptr ? scripting_array_class_get(table.single, 1) : nullptr;
}

void ClearCommonScriptingClasses(CommonScriptingClasses& table)
{
    s_ModuleClearCallbacks.Invoke();
    table = CommonScriptingClasses();
}

ScriptingClassPtr RequireCorLibType(const char* nameSpace, const char* name)
{
    ScriptingClassPtr klass = scripting_class_from_name(scripting_get_corlib(), nameSpace, name);
    if (klass == nullptr)
        DebugStringToFile(Format("Unable to find corlib type %s.%s", Text(nameSpace), Text(name)), __FILE__, __LINE__, -1, kError);
    return klass;
}

ScriptingMethodPtr RequireCorLibMethod(const char* nameSpace, const char* className, const char* methodName)
{
    ScriptingMethodPtr method = MethodOfClass(scripting_class_from_name(scripting_get_corlib(), nameSpace, className), methodName);
    if (method == nullptr)
        DebugStringToFile(Format("Unable to find method %s in corlib %s.%s", Text(methodName), Text(nameSpace), Text(className)), __FILE__,
            __LINE__, -1, kError);
    return method;
}

ScriptingClassPtr OptionalType(const char* assembly, const char* nameSpace, const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (strchr(name, '/') == nullptr)
        return scripting_class_from_fullname(assembly, nameSpace, name);

    // A slash that ends the name is ignored; every other segment must be
    // the exact name of a class nested in the one before.
    size_t length = strlen(name);
    if (name[length - 1] == '/')
        --length;
    dynamic_array<char> buffer(kMemTempAlloc);
    buffer.assign(name, name + length);
    buffer.push_back('\0');
    char* segment = buffer.data();
    char* slash = strchr(segment, '/');
    if (slash != nullptr)
        *slash = '\0';
    ScriptingClassPtr klass = scripting_class_from_fullname(assembly, nameSpace, segment);
    while (klass != nullptr && slash != nullptr)
    {
        segment = slash + 1;
        slash = strchr(segment, '/');
        if (slash != nullptr)
            *slash = '\0';
        klass = NestedClassNamed(klass, segment);
    }
    return klass;
}

ScriptingMethodPtr OptionalMethod(const char* assembly, const char* nameSpace, const char* className, const char* methodName)
{
    return MethodOfClass(OptionalType(assembly, nameSpace, className), methodName);
}

ScriptingClassPtr RequireType(const char* assembly, const char* nameSpace, const char* name)
{
    ScriptingClassPtr klass = OptionalType(assembly, nameSpace, name);
    if (klass == nullptr)
        DebugStringToFile(Format("Unable to find type [%s]%s.%s", Text(assembly), Text(nameSpace), Text(name)), __FILE__, __LINE__, -1, kError);
    return klass;
}

ScriptingMethodPtr RequireMethod(const char* assembly, const char* nameSpace, const char* className, const char* methodName)
{
    ScriptingMethodPtr method = OptionalMethod(assembly, nameSpace, className, methodName);
    if (method == nullptr)
        DebugStringToFile(Format("Unable to find method %s in [%s]%s.%s", Text(methodName), Text(assembly), Text(nameSpace), Text(className)),
            __FILE__, __LINE__, -1, kError);
    return method;
}

void SetupModuleScriptingClasses(void (*fill)(), void (*clear)())
{
    if (fill != nullptr && !s_ModuleFillCallbacks.IsRegistered(fill))
        s_ModuleFillCallbacks.Register(fill);
    if (clear != nullptr && !s_ModuleClearCallbacks.IsRegistered(clear))
        s_ModuleClearCallbacks.Register(clear);
}
