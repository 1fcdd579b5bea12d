#include "Runtime/Scripting/Marshalling/BlittableElementClasses.h"

#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
    const char kCoreModule[] = "OzmarEngine.CoreModule.dll";

    ScriptingClassPtr Common(ScriptingClassPtr CommonScriptingClasses::*member)
    {
        return GetScriptingManagerPtr() != nullptr ? GetCommonScriptingClasses().*member : nullptr;
    }

    ScriptingClassPtr Core(const char* name)
    {
        return RequireType(kCoreModule, "OzmarEngine", name);
    }
}

namespace Marshalling
{
    ScriptingClassPtr ManagedElementClass<float>::Get() { return Common(&CommonScriptingClasses::single); }
    ScriptingClassPtr ManagedElementClass<int>::Get() { return Common(&CommonScriptingClasses::int32); }
    ScriptingClassPtr ManagedElementClass<uint8_t>::Get() { return Common(&CommonScriptingClasses::byte); }
    ScriptingClassPtr ManagedElementClass<Plane>::Get() { return Core("Plane"); }
    ScriptingClassPtr ManagedElementClass<Vector3f>::Get() { return Core("Vector3"); }
    ScriptingClassPtr ManagedElementClass<Vector4f>::Get() { return Core("Vector4"); }
    ScriptingClassPtr ManagedElementClass<Matrix4x4f>::Get() { return Core("Matrix4x4"); }
    ScriptingClassPtr ManagedElementClass<ColorRGBAf>::Get() { return Core("Color"); }
    ScriptingClassPtr ManagedElementClass<RectT<float>>::Get() { return Core("Rect"); }
    ScriptingClassPtr ManagedElementClass<BoneWeights4>::Get() { return Core("BoneWeight"); }
}
