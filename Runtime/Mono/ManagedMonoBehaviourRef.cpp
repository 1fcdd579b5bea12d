#include "Runtime/Mono/ManagedMonoBehaviourRef.h"

#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"

namespace
{
    MonoBehaviour* AsBehaviour(Object* host)
    {
        return host != nullptr && host->Is<MonoBehaviour>() ? static_cast<MonoBehaviour*>(host) : nullptr;
    }

    const char* ScriptClassName(ScriptingClassPtr klass)
    {
        return klass != nullptr ? scripting_class_get_name(klass) : "";
    }
}

core::string ManagedMonoBehaviourRef::GetDisplayName(Object* host) const
{
    return core::string(host != nullptr ? host->GetName() : "(null)");
}

bool ManagedMonoBehaviourRef::WillBeDestroyed(Object* host)
{
    MonoBehaviour* behaviour = AsBehaviour(host);
    return behaviour != nullptr ? behaviour->WillUnloadScriptableObject() : true;
}

bool ManagedMonoBehaviourRef::CanAssignScript(Object* host, PPtr<MonoScript> script)
{
    if (script.IsNull())
        return true;
    Object* asset = PPtrToObjectWithLoading(script.GetInstanceID());
    if (asset == nullptr || !asset->Is<MonoScript>())
        return true;
    const MonoScriptType type = static_cast<MonoScript*>(asset)->GetScriptType();
    MonoBehaviour* behaviour = AsBehaviour(host);
    if (behaviour != nullptr && behaviour->GetGameObjectPtr() == nullptr)
    {
        if (m_Script.IsNull())
            return true;
        if (behaviour->IsScriptableObject())
            return CanAssignScriptTypeToScriptableObject(type);
    }
    return CanAssignScriptTypeToMonoBehaviour(type);
}

bool ManagedMonoBehaviourRef::IsManagedClassCompatible(MonoScript* script, ScriptingClassPtr klass)
{
    const MonoScriptType type = script->GetScriptType();
    if (type == kScriptTypeClassIsAbstract)
    {
        DebugStringToFile(Format("Can not create instance of abstract class '%s'.", ScriptClassName(klass)), __FILE__, __LINE__, -1, kError);
        return false;
    }
    if (::IsValidScriptType(type))
        return true;
    DebugStringToFile(Format("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.", ScriptClassName(klass)), __FILE__,
        __LINE__, -1, kError);
    return false;
}

void ManagedMonoBehaviourRef::DoScriptRebuildWarning(Object* host)
{
    if (!IsWorldPlaying() || GetClass() != nullptr)
        return;
    MonoBehaviour* behaviour = AsBehaviour(host);
    GameObject* gameObject = behaviour != nullptr ? behaviour->GetGameObjectPtr() : nullptr;
    DebugStringToFile(Format("The referenced script on this Behaviour (Game Object '%s') is missing!", gameObject != nullptr ? gameObject->GetName() : "<null>"),
        __FILE__, __LINE__, -1, kScriptingWarning, host != nullptr ? host->GetInstanceID() : 0);
}

void ManagedMonoBehaviourRef::RebuildMonoInstanceFromScriptChange(Object* host, ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    MonoBehaviour* behaviour = AsBehaviour(host);
    if (behaviour != nullptr && behaviour->IsAddedToManager())
        behaviour->RemoveFromManager();
    ObjectStoredSerializableManagedRef::RebuildMonoInstanceFromScriptChange(host, klass, instance);
    if (behaviour != nullptr && behaviour->IsAddedToManager())
        behaviour->AddToManager();
}

core::string ManagedMonoBehaviourRef::FormatScriptTypeError() const
{
    const char* format = nullptr;
    switch (GetScriptType())
    {
        case kScriptTypeNothing: format = "The referenced script (%s) on this Behaviour is missing!"; break;
        case kScriptTypeClassIsGeneric: format = "The class named '%s' is generic. Generic MonoBehaviours are not supported!"; break;
        case kScriptTypeClassIsInterface: format = "The class named '%s' is an interface. The script can't be an interface!"; break;
        case kScriptTypeClassIsAbstract: format = "The class named '%s' is abstract. The script class can't be abstract!"; break;
        case kScriptTypeClassIsMissing: format = "The class named '%s' does not exist!"; break;
        case kScriptTypeClassNotDerivedFromMonoBehaviour: format = "The class named '%s' is not derived from MonoBehaviour or ScriptableObject!"; break;
        case kScriptTypeNotInitialized: format = "The class named '%s' is not yet initialized!"; break;
        default: return core::string();
    }
    core::string name = GetScriptFullClassName();
    return Format(format, name.empty() ? "Unknown" : name.c_str());
}

bool ManagedMonoBehaviourRef::IsValidScriptType(Object*, MonoScriptType type) const
{
    return ::IsValidScriptType(type);
}

int ManagedMonoBehaviourRef::GetTransferMask(Object*) const
{
    return 0;
}

void ManagedMonoBehaviourRef::SetScriptCache(MonoScriptCache* cache)
{
    ObjectStoredSerializableManagedRef::SetScriptCache(cache);
    const dynamic_array<ScriptingMethodPtr>* methods = cache != nullptr ? &cache->GetMethods() : nullptr;
    m_MethodTable = methods != nullptr && !methods->empty() ? methods->data() : nullptr;
    m_MethodCount = methods != nullptr ? methods->size() : 0;
}
