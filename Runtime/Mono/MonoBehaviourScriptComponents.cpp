#include "Runtime/Mono/MonoBehaviourScriptComponents.h"

#include "Runtime/Misc/ScriptComponentInterface.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ManagedAttributeManager.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
    MonoScriptManager* RuntimeScripts()
    {
        ScriptingManager* manager = GetScriptingManagerPtr();
        return manager != nullptr ? &manager->GetMonoScriptManager() : nullptr;
    }

    class MonoBehaviourScriptComponents : public ScriptComponentInterface
    {
    public:
        MonoScript* FindRuntimeScript(ScriptingClassPtr klass) override
        {
            MonoScriptManager* scripts = RuntimeScripts();
            return scripts != nullptr ? scripts->FindRuntimeScript(klass) : nullptr;
        }

        MonoScript* FindRuntimeScript(const core::string& className) override
        {
            MonoScriptManager* scripts = RuntimeScripts();
            return scripts != nullptr ? scripts->FindRuntimeScript(className) : nullptr;
        }

        ScriptingClassPtr GetScriptClass(MonoScript& script) override { return script.GetClass(); }
        core::string GetScriptClassName(MonoScript& script) override { return script.GetScriptClassName(); }
        core::string GetScriptName(MonoScript& script) override { return core::string(script.GetName()); }
        int GetScriptType(MonoScript& script) override { return script.GetScriptType(); }

        ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass) override
        {
            ManagedAttributeManager* attributes = GetManagedAttributeManager();
            return attributes != nullptr ? attributes->GetParentTypeDisallowingMultipleInclusion(klass) : nullptr;
        }

        void RequiredComponentsOf(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& result) override
        {
            if (ManagedAttributeManager* attributes = GetManagedAttributeManager())
                attributes->GetRequiredComponents(klass, result);
        }

        void SetScript(Ozmar::Component& behaviour, MonoScript* script, ScriptingClassPtr klass) override
        {
            if (!behaviour.Is<MonoBehaviour>())
                return;
            MonoBehaviour& scriptComponent = static_cast<MonoBehaviour&>(behaviour);
            if (script != nullptr)
                scriptComponent.GetMonoReference().SetScript(&behaviour, PPtr<MonoScript>(script), ScriptingObjectPtr());
            else
                scriptComponent.GetMonoReference().SetClass(&behaviour, klass, ScriptingObjectPtr());
        }

        bool HasWillDestroyComponentRun(Ozmar::Component& behaviour) override
        {
            return behaviour.Is<MonoBehaviour>() && static_cast<MonoBehaviour&>(behaviour).IsDestroying();
        }
    };

    MonoBehaviourScriptComponents gScriptComponents;
}

void InstallMonoBehaviourScriptComponentInterface()
{
    SetScriptComponentInterface(&gScriptComponents);
}

void RemoveMonoBehaviourScriptComponentInterface()
{
    if (GetScriptComponentInterface() == &gScriptComponents)
        SetScriptComponentInterface(nullptr);
}
