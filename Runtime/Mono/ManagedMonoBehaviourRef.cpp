#include "Runtime/Mono/ManagedMonoBehaviourRef.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Mono/MonoBehaviour.h"

core::string ManagedMonoBehaviourRef::GetDisplayName(Object* host) const
{
    return core::string(host != nullptr ? host->GetName() : "(null)");
}

bool ManagedMonoBehaviourRef::WillBeDestroyed(Object* host)
{
    if (host == nullptr || !host->Is<MonoBehaviour>())
        return true;
    return static_cast<MonoBehaviour*>(host)->WillUnloadScriptableObject();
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
