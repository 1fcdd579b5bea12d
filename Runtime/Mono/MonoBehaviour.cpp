#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Interfaces/IIMGUI.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoBehaviourScriptComponents.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

#include <stdio.h>

OZMAR_CLASS_TRAITS_WITH_HOOKS(MonoBehaviour, "", "MonoBehaviour", 114, kTypeFlagSealed, &MonoBehaviour::InitializeClass, nullptr,
    &MonoBehaviour::CleanupClass)

template<>
const ConstVariantRef* RegisterAttributes<MonoBehaviour>(size_t& count)
{
    static const ManagedObjectHostAttribute attribute(&MonoBehaviour::CastAsIManagedObjectHost);
    static const ConstVariantRef attributes[] = { ConstVariantRef(attribute) };
    count = 1;
    return attributes;
}

IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

namespace
{
    const char kDestroyImmediateInOnDestroy[] = "DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour";
    const char kGUIModuleStripped[] = "OnGUI function detected on MonoBehaviour, but not called, because IMGUI module is stripped.\n";

    // The animation system has just written animated values into the object.
    const int kDidApplyAnimationPropertiesBit = 16;

    const DelayedCallManager::DelayedCallMode kDelayedStartModes =
        DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunStartupFrame;
}

MonoBehaviour::MonoBehaviour(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_Name(kMemString)
    , m_UpdateNode(this)
    , m_FixedUpdateNode(this)
    , m_LateUpdateNode(this)
    , m_GUINode(this)
    , m_RenderObjectNode(this)
    , m_GUIState(nullptr)
    , m_AudioCustomFilter(nullptr)
    , m_GUITargetDisplays(1)
    , m_DidAwake(false)
    , m_DidStart(false)
    , m_UseGUILayout(true)
    , m_IsDestroying(false)
{
}

MonoBehaviour::~MonoBehaviour()
{
}

void MonoBehaviour::MainThreadCleanup()
{
    Super::MainThreadCleanup();
    StopAllCoroutines();
    RemoveNodesFromLists();
    ReleaseHookResources();
    m_ManagedReference.ReleaseMonoInstance(this);
}

bool MonoBehaviour::IsInstanceValid() const
{
    ScriptingObjectPtr instance = GetInstance();
    return !instance.IsNull() && Scripting::GetCachedPtrFromScriptingWrapper(instance) != nullptr;
}

bool MonoBehaviour::IsStateMachineBehaviour() const
{
    const MonoScriptCache* cache = m_ManagedReference.GetScriptCache();
    return cache != nullptr && cache->IsStateMachineBehaviour();
}

bool MonoBehaviour::IsSharedBetweenAnimators() const
{
    const MonoScriptCache* cache = m_ManagedReference.GetScriptCache();
    return cache != nullptr && cache->IsSharedBetweenAnimators();
}

bool MonoBehaviour::IsScriptableObject() const
{
    const MonoScriptType type = m_ManagedReference.GetScriptType();
    return type == kScriptTypeScriptableObjectDerived || type == kScriptTypeEditorScriptableObjectDerived;
}

bool MonoBehaviour::ShouldRunBehaviour() const
{
    return !IsStateMachineBehaviour();
}

bool MonoBehaviour::ShouldRunScriptableObject() const
{
    return !IsStateMachineBehaviour() && IsScriptableObject();
}

bool MonoBehaviour::ShouldRunStateMachineBehaviour() const
{
    return IsStateMachineBehaviour() && (IsSharedBetweenAnimators() || !IsPersistent());
}

const char* MonoBehaviour::GetName() const
{
    if (GameObject* gameObject = GetGameObjectPtr())
        return gameObject->GetName();
    return m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
    else
        m_Name = name;
}

void MonoBehaviour::CallMethodIfAvailable(int slot)
{
    ScriptingMethodPtr method = m_ManagedReference.GetMethod(slot);
    if (method == nullptr)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ScriptingInvocation invocation(GetInstance(), method);
    invocation.exceptionContextInstanceID = GetInstanceID();
    invocation.Invoke();
}

void MonoBehaviour::CallAwake()
{
    m_DidAwake = true;
    if (m_ManagedReference.GetMethodTable() == nullptr)
        return;
    if (ScriptingMethodPtr internalAwake = m_ManagedReference.GetMethod(kScriptMethodInternalAwake))
        m_ManagedReference.CallMethod(*this, internalAwake);
    ScriptingMethodPtr awake = m_ManagedReference.GetMethod(kScriptMethodAwake);
    if (awake == nullptr)
        return;
    const bool completed = m_ManagedReference.CallMethod(*this, awake);
    if (!completed && IsInstanceValid())
        SetEnabled(false);
}

void MonoBehaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr)
        gameObject->SetSupportedMessagesDirty();
    if (!HasInstance())
    {
        Super::AwakeFromLoad(mode);
        return;
    }
    const bool active = gameObject != nullptr && gameObject->IsActive();
    if ((int(mode) & kDidApplyAnimationPropertiesBit) != 0 && active && ShouldRunBehaviour())
        CallMethodIfAvailable(kScriptMethodOnDidApplyAnimationProperties);

    // An enabled behaviour on an active game object awakes when it joins
    // the managers.
    if (ShouldRunBehaviour() && GetEnabled() && active)
    {
        Super::AwakeFromLoad(mode);
        return;
    }

    bool enableNow = false;
    if (!m_DidAwake)
    {
        const bool awakeNow = (ShouldRunBehaviour() && active) || ShouldRunScriptableObject();
        enableNow = ShouldRunScriptableObject();
        bool callAwake = awakeNow;
        if (ShouldRunStateMachineBehaviour())
        {
            enableNow = GetEnabled();
            callAwake = enableNow || awakeNow;
        }
        if (callAwake)
        {
            CallAwake();
            if (!IsInstanceValid())
                return;
        }
    }
    if (enableNow)
    {
        if (IsInstanceValid())
            CallSlot(kScriptMethodOnEnableInternal);
        CallSlot(kScriptMethodOnEnable);
        if (!IsInstanceValid())
            return;
    }
    Super::AwakeFromLoad(mode);
}

bool MonoBehaviour::CallSlot(int slot)
{
    ScriptingMethodPtr method = m_ManagedReference.GetMethod(slot);
    return method == nullptr || m_ManagedReference.CallMethod(*this, method);
}

void MonoBehaviour::AddToManager()
{
    if (!HasInstance() || !ShouldRunBehaviour())
        return;
    if (m_ManagedReference.GetMethod(kScriptMethodCoroutineStart) != nullptr || m_ManagedReference.GetMethod(kScriptMethodCoroutineMain) != nullptr)
        GetDelayedCallManager().CallDelayed(&MonoBehaviour::DelayedStartCall, this, -10.0f, nullptr, 0.0f, nullptr, kDelayedStartModes);
    AddBehaviourCallbacksToManagers();

    if (!m_DidAwake)
    {
        CallAwake();
        if (!IsInstanceValid() || !GetEnabled())
            return;
    }
    if (m_ManagedReference.GetMethodTable() != nullptr)
    {
        CallMethodIfAvailable(kScriptMethodOnEnableInternal);
        if (m_ManagedReference.GetMethod(kScriptMethodOnEnable) != nullptr)
        {
            CallMethodIfAvailable(kScriptMethodOnEnable);
            if (!IsInstanceValid() || !GetEnabled())
                return;
        }
    }
    AddImageEffectCallbacksToManagers();
    SetByPassOnDSP(false);
}

void MonoBehaviour::AddBehaviourCallbacksToManagers()
{
    const int order = m_ManagedReference.GetExecutionOrder();
    if (m_ManagedReference.GetMethod(kScriptMethodUpdate) != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (m_ManagedReference.GetMethod(kScriptMethodFixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (m_ManagedReference.GetMethod(kScriptMethodLateUpdate) != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (m_ManagedReference.GetMethod(kScriptMethodGUI) != nullptr)
    {
        if (IIMGUI* gui = GetIIMGUI())
        {
            gui->AddGUIScript(m_GUINode);
            m_GUITargetDisplays = gui->QueryGUIDisplayTarget(m_ManagedReference.GetClass());
        }
        else
            printf_console("%s", kGUIModuleStripped);
    }
}

void MonoBehaviour::RemoveNodesFromLists()
{
    if (BehaviourManagers::Exist())
    {
        GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
        GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
        GetLateBehaviourManager().RemoveBehaviour(m_LateUpdateNode);
    }
    m_GUINode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
}

void MonoBehaviour::RemoveFromManager()
{
    RemoveNodesFromLists();
    RemoveImageEffectCallbacksFromManagers();
    SetByPassOnDSP(true);
    if (!ShouldRunBehaviour() || !HasInstance())
        return;
    if (IsInstanceValid() && m_DidAwake)
    {
        CallSlot(kScriptMethodOnDisable);
        if (IsInstanceValid())
            CallSlot(kScriptMethodOnDisableInternal);
    }
    if (IsInstanceValid() &&
        (m_ManagedReference.GetMethod(kScriptMethodCoroutineStart) != nullptr || m_ManagedReference.GetMethod(kScriptMethodCoroutineMain) != nullptr))
    {
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CancelCallDelayed(this, &MonoBehaviour::DelayedStartCall, nullptr, nullptr);
    }
}

void MonoBehaviour::CallStartIfNeeded()
{
    if (m_DidStart)
        return;
    m_DidStart = true;
    if (m_ManagedReference.GetMethodTable() == nullptr)
        return;
    if (ScriptingMethodPtr main = m_ManagedReference.GetMethod(kScriptMethodCoroutineMain))
        InvokeMethodOrCoroutineChecked(main, ScriptingObjectPtr());
    if (!IsInstanceValid())
        return;
    if (ScriptingMethodPtr start = m_ManagedReference.GetMethod(kScriptMethodCoroutineStart))
        InvokeMethodOrCoroutineChecked(start, ScriptingObjectPtr());
}

CallObjectState MonoBehaviour::DelayedStartCall(Object* object, void*)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
    if (behaviour->HasInstance())
        behaviour->CallStartIfNeeded();
    return kCallObjectStateFinished;
}

void MonoBehaviour::CallUpdateMethod(int slot)
{
    if (!ShouldRunBehaviour() || !HasInstance())
        return;
    CallStartIfNeeded();
    if (IsInstanceValid())
        CallMethodIfAvailable(slot);
}

void MonoBehaviour::Deactivate(DeactivateOperation operation)
{
    StopAllCoroutines();
    Super::Deactivate(operation);
}

void MonoBehaviour::WillDestroyComponent()
{
    if (m_IsDestroying)
    {
        DebugStringToFile(kDestroyImmediateInOnDestroy, __FILE__, __LINE__, -1, kError, GetInstanceID());
        return;
    }
    m_IsDestroying = true;
    if (!HasInstance() || !m_DidAwake)
        return;
    if (IsScriptableObject())
    {
        CallSlot(kScriptMethodOnDisable);
        if (IsInstanceValid())
            CallSlot(kScriptMethodOnDisableInternal);
    }
    if (IsInstanceValid())
        CallSlot(kScriptMethodOnDestroy);
}

bool MonoBehaviour::WillUnloadScriptableObject()
{
    if (!HasInstance())
        return true;
    if (ShouldRunScriptableObject() || ShouldRunStateMachineBehaviour())
    {
        CallSlot(kScriptMethodOnDisable);
        if (IsInstanceValid())
            CallSlot(kScriptMethodOnDisableInternal);
    }
    return IsInstanceValid();
}

void MonoBehaviour::SmartReset()
{
    Super::SmartReset();
    if (HasInstance() && !IsWorldPlaying())
        m_ManagedReference.CallMethod(*this, "Reset");
}

void MonoBehaviour::ResetAndApplyDefaultReferencesOnNewMonoBehaviour(MonoBehaviour& behaviour, bool awake)
{
    behaviour.Reset();
    behaviour.SmartReset();
    if (awake)
        behaviour.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

bool MonoBehaviour::IsObjectMonoBehaviour(const Object& object)
{
    return object.GetInstanceID() != 0 && object.Is<MonoBehaviour>();
}

IManagedObjectHost* MonoBehaviour::CastAsIManagedObjectHost(const Object* object)
{
    return object != nullptr ? static_cast<IManagedObjectHost*>(const_cast<MonoBehaviour*>(static_cast<const MonoBehaviour*>(object))) : nullptr;
}

void MonoBehaviour::BackupAndDeflateManagedReferences(bool)
{
    m_ManagedReference.ReleaseMonoInstance(this);
}

void MonoBehaviour::InitializeClass()
{
    MessageHandler::Get().RegisterAllMessagesCallback(TypeOf<MonoBehaviour>(), &MonoBehaviour::HandleNotifications, &MonoBehaviour::CanHandleNotifications);
    RegisterAllowNameConversion("GUISkin", "customStyles", "m_CustomStyles");
    RegisterAllowNameConversion("MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    InstallMonoBehaviourScriptComponentInterface();
    InitializeMonoBehaviourAnimationBindingInterface();
}

void MonoBehaviour::CleanupClass()
{
    CleanupMonoBehaviourAnimationBindingInterface();
    RemoveMonoBehaviourScriptComponentInterface();
}

namespace
{
    void RegisterMonoBehaviourClass()
    {
        RegisterOzmarClass<MonoBehaviour>("Core");
    }

    StaticClassRegistration gMonoBehaviourRegistration(&RegisterMonoBehaviourClass);
}
