#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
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

    // A value type is passed unboxed, any other object as it is.
    bool ArgumentFitsParameter(ScriptingObjectPtr argument, ScriptingMethodPtr method)
    {
        ScriptingTypePtr parameterType = scripting_method_get_nth_argumenttype(method, 0);
        ScriptingClassPtr parameterClass = parameterType != nullptr ? scripting_class_from_type(parameterType) : nullptr;
        if (parameterClass == nullptr || scripting_class_is_valuetype(parameterClass))
            return false;
        return scripting_class_is_subclass_of(scripting_object_get_class(argument), parameterClass) ||
            scripting_object_get_class(argument) == parameterClass ||
            (strcmp(scripting_class_get_name(parameterClass), "Object") == 0 && strcmp(scripting_class_get_namespace(parameterClass), "System") == 0);
    }
}

MonoBehaviour::MonoBehaviour(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_Name(kMemString)
    , m_UpdateNode(this)
    , m_FixedUpdateNode(this)
    , m_LateUpdateNode(this)
    , m_GUINode(this)
    , m_RenderObjectNode(this)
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
    RemoveNodesFromLists();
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
    // Image and audio filters join here once cameras and audio take them.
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
    // This build has no immediate-mode GUI module to run OnGUI.
    if (m_ManagedReference.GetMethod(kScriptMethodGUI) != nullptr)
        printf_console("%s", kGUIModuleStripped);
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

ScriptingObjectPtr MonoBehaviour::InvokeMethodOrCoroutineChecked(ScriptingMethodPtr method, ScriptingObjectPtr argument, ScriptingExceptionPtr* exception)
{
    const int parameterCount = scripting_method_get_argument_count(method);
    ScriptingInvocation invocation(GetInstance(), method);
    invocation.exceptionContextInstanceID = GetInstanceID();
    invocation.logException = false;
    if (parameterCount > 0 && argument.IsNull())
    {
        DebugStringToFile(Format("Failed to call function %s of class %s\nCalling function %s with no parameters but the function requires %d.",
                              scripting_method_get_name(method), m_ManagedReference.GetScriptClassName().c_str(), scripting_method_get_name(method), parameterCount),
            __FILE__, __LINE__, -1, kError, GetInstanceID());
        return ScriptingObjectPtr();
    }
    if (parameterCount > 1)
    {
        DebugStringToFile(Format("Failed to call function %s of class %s\nCalling function %s with 1 parameter but the function requires %d.",
                              scripting_method_get_name(method), m_ManagedReference.GetScriptClassName().c_str(), scripting_method_get_name(method), parameterCount),
            __FILE__, __LINE__, -1, kError, GetInstanceID());
        return ScriptingObjectPtr();
    }
    if (parameterCount == 1)
    {
        // Value conversions and the by-name fallback come with message
        // arguments; a start method gets none.
        if (!ArgumentFitsParameter(argument, method))
            return ScriptingObjectPtr();
        invocation.AddObject(argument);
    }
    return invocation.Invoke(exception);
}

ScriptingObjectPtr MonoBehaviour::InvokeMethodOrCoroutineChecked(ScriptingMethodPtr method, ScriptingObjectPtr argument)
{
    ScriptingExceptionPtr exception = nullptr;
    InvokeMethodOrCoroutineChecked(method, argument, &exception);
    if (exception != nullptr)
        Scripting::LogException(exception, GetInstanceID(), nullptr, true);
    return ScriptingObjectPtr();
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

void MonoBehaviour::StopAllCoroutines()
{
    // No coroutine is ever started yet, so none is pending.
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

uint32_t MonoBehaviour::CalculateSupportedMessages()
{
    if (!HasInstance())
        return 0;
    uint32_t mask = 0;
    const MessageHandler& messages = MessageHandler::Get();
    const int fastCount = MessageIdentifier::GetOptimizedMessageCount();
    for (int index = 0; index < fastCount && size_t(index) < messages.GetMessageCount(); ++index)
    {
        const MessageIdentifier& message = messages.MessageIDToMessageIdentifier(index);
        if (message.HasOption(MessageIdentifier::kSendToScripts) && message.HasOption(MessageIdentifier::kUseFastLookup) &&
            m_ManagedReference.GetMethod(kScriptMethodMessageBase + index) != nullptr)
            mask |= 1u << (index & 31);
    }
    return mask;
}

namespace
{
    void HandleNotifications(void* receiver, int messageIndex, MessageData& data)
    {
        MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
        if (!behaviour.ShouldRunBehaviour() || !behaviour.HasInstance())
            return;
        ScriptingMethodPtr method = behaviour.GetMonoReference().GetMethod(kScriptMethodMessageBase + messageIndex);
        if (method == nullptr)
            return;
        const MessageIdentifier& message = MessageHandler::Get().MessageIDToMessageIdentifier(messageIndex);
        if (!behaviour.GetEnabled() && message.HasOption(MessageIdentifier::kDontSendToDisabled))
            return;

        ScriptingInvocation invocation(behaviour.GetInstance(), method);
        invocation.exceptionContextInstanceID = behaviour.GetInstanceID();
        const Ozmar::Type* type = message.GetParameterType();
        if (type == TypeOf<int>())
            invocation.AddInt(data.GetData<int>());
        else if (type == TypeOf<float>())
            invocation.AddFloat(data.GetData<float>());
        else if (type == TypeOf<bool>())
            invocation.AddBoolean(data.GetData<int>() != 0);
        else if (type == TypeOf<MonoObject>())
        {
            ScriptingObjectPtr object = data.GetScriptingObjectData();
            if (!object.IsNull() && scripting_method_get_argument_count(method) > 0)
            {
                ScriptingClassPtr expected = scripting_class_from_type(scripting_method_get_nth_argumenttype(method, 0));
                ScriptingClassPtr actual = scripting_object_get_class(object);
                if (expected != nullptr && actual != expected && !scripting_class_is_subclass_of(actual, expected))
                {
                    DebugStringToFile(Format("%s couldn't be called because the expected parameter %s doesn't match %s.", scripting_method_get_name(method),
                                          scripting_class_get_name(expected), scripting_class_get_name(actual)),
                        __FILE__, __LINE__, -1, kError, behaviour.GetInstanceID());
                    return;
                }
            }
            invocation.AddObject(object);
        }
        else if (type != nullptr && type->IsDerivedFrom(TypeOf<Object>()))
            invocation.AddObject(Scripting::ScriptingWrapperFor(data.GetData<Object*>()));
        // Collision arguments come with the physics modules.
        invocation.Invoke();
    }

    bool CanHandleNotifications(void* receiver, int messageIndex, MessageData&)
    {
        MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
        return behaviour.HasInstance() && behaviour.GetMonoReference().GetMethod(kScriptMethodMessageBase + messageIndex) != nullptr;
    }
}

void MonoBehaviour::InitializeClass()
{
    MessageHandler::Get().RegisterAllMessagesCallback(TypeOf<MonoBehaviour>(), &HandleNotifications, &CanHandleNotifications);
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
