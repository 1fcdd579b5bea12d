#include "Runtime/Scripting/Marshalling/OzmarObjectExports.h"

#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"

namespace Marshalling
{
    ScriptingArrayPtr NewOzmarObjectArray(const Ozmar::Type* type, size_t count)
    {
        const ScriptingClassPtr klass = Scripting::TypeToScriptingType(type);
        if (klass == nullptr)
        {
            DebugStringToFile(Format("No scripting class is registered for the native type %s", type != nullptr ? type->GetName() : "(null)"),
                __FILE__, __LINE__, -1, kError);
            return ScriptingArrayPtr();
        }
        return scripting_array_new(klass, int(sizeof(void*)), uint32_t(count));
    }
}
