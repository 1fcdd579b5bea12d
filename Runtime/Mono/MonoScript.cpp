#include "Runtime/Mono/MonoScript.h"

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Mono/ScriptClassIdentifier.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

OZMAR_CLASS_TRAITS(MonoScript, "", "MonoScript", 115, kTypeFlagNone)

template<>
const ConstVariantRef* RegisterAttributes<MonoScript>(size_t& count)
{
    static const HasNoReferencesAttribute attribute;
    static const ConstVariantRef attributes[] = { ConstVariantRef(attribute) };
    count = 1;
    return attributes;
}

namespace
{
    // The stored tree's flags of the script asset's own fields.
    const TransferMetaFlags kScriptFieldFlags = TransferMetaFlags(0x10u);

    profiling::Marker gRebuildFromAwakeMarker(profiling::kScripts, "Script RebuildFromAwake", 0);
    profiling::Marker gRenewMarker(profiling::kScripts, "MonoScript.Renew", 0);
}

// The text is not stored: only the name of the named-object base, then the
// script's own fields.
template<typename TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(kSerializeVersion);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kScriptFieldFlags);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kScriptFieldFlags);
    transfer.Transfer(m_ClassName, "m_ClassName", kScriptFieldFlags);
    transfer.Transfer(m_Namespace, "m_Namespace", kScriptFieldFlags);
    // Written and described too, so that the engine's own output reads back.
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", kScriptFieldFlags);
}

IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

MonoScript::MonoScript(MemLabelId label, ObjectCreationMode mode)
    : TextAsset(label, mode)
    , m_ExecutionOrder(0)
    , m_ScriptCache(nullptr)
    , m_ClassName(label)
    , m_Namespace(label)
    , m_AssemblyName(label)
{
}

MonoScript::~MonoScript()
{
    CleanupScriptCache();
}

void MonoScript::Initialize(const core::string& text, const core::string& className, const core::string& namespaceName,
    const core::string& assemblyName)
{
    SetText(text);
    m_ClassName = className;
    m_Namespace = namespaceName;
    m_AssemblyName = assemblyName;
    m_PropertiesHash.Reset();
}

void MonoScript::Initialize(ScriptingClassPtr klass)
{
    core::string className, nameSpace, assembly;
    GetScriptClassIdComponents(klass, assembly, nameSpace, className);
    Initialize(core::string(), className, nameSpace, assembly);
}

ScriptingClassPtr MonoScript::GetClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

MonoScriptType MonoScript::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptType() : kScriptTypeNotInitialized;
}

core::string MonoScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    core::string name(kMemString);
    name.reserve(m_Namespace.size() + 1 + m_ClassName.size());
    name += m_Namespace;
    name += ".";
    name += m_ClassName;
    return name;
}

void MonoScript::Renew(ScriptingClassPtr klass)
{
    PROFILER_AUTO(gRenewMarker);
    // Found and retained under one hold of the lock, so that no other
    // thread releases the shared cache in between.
    MonoScriptCacheLock lock;
    MonoScriptCache* const cache = FindOrCreateMonoScriptCache(klass, this, m_ExecutionOrder);
    cache->Retain();
    m_ScriptCache = cache;
}

void MonoScript::Rebuild(ScriptingClassPtr klass)
{
    Release();
    Renew(klass);
}

void MonoScript::RebuildFromAwake()
{
    PROFILER_AUTO(gRebuildFromAwakeMarker);
    ScriptingManager* const manager = GetScriptingManagerPtr();
    if (manager == nullptr || manager->GetAssemblyCount() == 0)
        return;
    Rebuild(manager->GetMonoClassWithAssemblyName(m_ClassName, m_Namespace, m_AssemblyName));
}

void MonoScript::RegisterScript()
{
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        manager->GetMonoScriptManager().RegisterRuntimeScript(*this);
}

void MonoScript::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    RebuildFromAwake();
}

void MonoScript::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if ((mode & kDidLoadThreaded) == 0)
        RebuildFromAwake();
}

void MonoScript::MainThreadCleanup()
{
    CleanupScriptCache();
    Super::MainThreadCleanup();
}

void MonoScript::CleanupScriptCache()
{
    if (m_ScriptCache == nullptr)
        return;
    MonoScriptCache* const cache = m_ScriptCache;
    m_ScriptCache = nullptr;
    cache->Release();
}

MonoScript* CreateMonoScriptFromScriptingType(ScriptingClassPtr klass)
{
    MonoScript* const script = static_cast<MonoScript*>(BaseObjectInternal::NewObject<MonoScript>(kMemBaseObject, kObjectCreationDefault));
    if (script == nullptr)
        return nullptr;
    Object::AllocateAndAssignInstanceID(script);
    const bool pushed = push_allocation_root(script->GetMemoryLabel(), true);
    script->Reset();
    script->Initialize(klass);
    script->RegisterScript();
    script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (pushed)
        pop_allocation_root();
    return script;
}

void MonoScriptClasses::RegisterClasses()
{
    RegisterOzmarClass<MonoScript>("Core");
}

namespace
{
    StaticClassRegistration gMonoScriptRegistration(&MonoScriptClasses::RegisterClasses);
}
