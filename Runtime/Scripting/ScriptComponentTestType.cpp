#include "Runtime/Scripting/ScriptComponentTestType.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"

OZMAR_CLASS_TRAITS(ScriptComponentTesting::ScriptComponentStandIn, "ScriptComponentTesting", "MonoBehaviour", 990680, kTypeFlagNone)

namespace ScriptComponentTesting
{
    namespace
    {
        // Runs after the engine's own classes have registered.
        void RegisterScriptComponentStandIn()
        {
            if (TypeManager::Get().ClassNameToRTTI("MonoBehaviour", false) == nullptr)
                RegisterOzmarClass<ScriptComponentStandIn>("Core");
        }

        StaticClassRegistration gScriptComponentStandIn(&RegisterScriptComponentStandIn);
    }

    const Ozmar::Type* ScriptComponentType()
    {
        return Ozmar::Type::FindTypeByName("MonoBehaviour");
    }
}
