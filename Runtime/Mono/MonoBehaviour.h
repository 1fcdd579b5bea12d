#pragma once
// MonoBehaviour: the script component. One native object stands for one
// instance of a managed class derived from the managed MonoBehaviour (on a
// game object) or ScriptableObject (a free-standing script object, no game
// object). It runs the script's life cycle: Awake once, OnEnable/OnDisable
// with every entry to and exit from the behaviour managers, Start once
// before the first update (from a delayed call or the first update, whichever
// comes first), the three update methods, OnDestroy. Which methods exist
// comes from the script method cache through the managed reference. Every
// step checks that the instance still exists before the next call, since a
// script may destroy its own object. Main thread only, except the reads.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Misc/CallObjectState.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ManagedMonoBehaviourRef.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRefTransfer.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"

#include <stdint.h>

class AudioCustomFilter;
class AudioDSP;
class RenderTexture;
struct MessageData;
struct ObjectGUIState;

class MonoBehaviour : public Behaviour, public IManagedObjectHost
{
    DECLARE_OBJECT_CLASS(MonoBehaviour, Behaviour)
    DECLARE_OBJECT_SERIALIZE()
public:
    MonoBehaviour(MemLabelId label, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void SmartReset() override;
    bool IsAScriptedObject() override { return true; }
    // The game object's name, else the behaviour's own.
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool GetNeedsPerObjectTypeTree() const override { return true; }

    uint32_t CalculateSupportedMessages() override;
    void WillDestroyComponent() override;
    void Deactivate(DeactivateOperation operation) override;
    bool HasEnabled() const override { return true; }

    void Update() override { CallUpdateMethod(kScriptMethodUpdate); }
    void LateUpdate() override { CallUpdateMethod(kScriptMethodLateUpdate); }
    void FixedUpdate() override { CallUpdateMethod(kScriptMethodFixedUpdate); }
    void AddToManager() override;
    void RemoveFromManager() override;

    // IManagedObjectHost
    SerializableManagedRef* GetManagedReference() override { return &m_ManagedReference; }
    void BackupAndDeflateManagedReferences(bool reloading) override;
    ManagedMonoBehaviourRef& GetMonoReference() { return m_ManagedReference; }
    const ManagedMonoBehaviourRef& GetMonoReference() const { return m_ManagedReference; }

    ScriptingObjectPtr GetInstance() const { return m_ManagedReference.GetInstance(const_cast<MonoBehaviour*>(this)); }
    bool HasInstance() const { return !GetInstance().IsNull(); }
    // The instance still points back at a live native object: a script
    // that destroyed its own object has detached it.
    bool IsInstanceValid() const;

    bool ShouldRunBehaviour() const;
    bool ShouldRunScriptableObject() const;
    bool ShouldRunStateMachineBehaviour() const;
    bool IsScriptableObject() const;
    bool IsStateMachineBehaviour() const;
    bool IsSharedBetweenAnimators() const;

    // The method of the slot on the instance when it exists and the
    // behaviour's game object is active; exceptions are logged.
    void CallMethodIfAvailable(int slot);
    // Start, unless it has run: Main, then Start.
    void CallStartIfNeeded();
    // Guarded calls (MonoBehaviourInvocation.cpp). Calls the method on the
    // instance with no argument, or with the argument when it takes one,
    // converted where it can be, else through the managed InvokeMember; a
    // count mismatch is logged and skipped. Exceptions go to *exception,
    // not the log.
    ScriptingObjectPtr InvokeMethodOrCoroutineChecked(ScriptingMethodPtr method, ScriptingObjectPtr argument, ScriptingExceptionPtr* exception);
    // The same with exceptions logged with the behaviour's identifier; a
    // returned enumerator starts a coroutine, which is the result (null
    // when none runs).
    Coroutine* InvokeMethodOrCoroutineChecked(ScriptingMethodPtr method, ScriptingObjectPtr argument);
    Coroutine* HandleCoroutineReturnValue(ScriptingMethodPtr method, ScriptingObjectPtr returnValue);

    // Coroutines (MonoBehaviourCoroutines.cpp), in start order in the
    // behaviour's list. Starting logs why it failed and gives null; a
    // coroutine that ends in its first step also gives null.
    Coroutine* StartCoroutine(const char* methodName, ScriptingObjectPtr argument);
    ScriptingObjectPtr StartCoroutineManaged(const char* methodName, ScriptingObjectPtr argument);
    ScriptingObjectPtr StartCoroutineManaged2(ScriptingObjectPtr enumerator);
    Coroutine* CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethodPtr method);
    // False when it could not start or its first step threw; *out is the
    // record while it runs on, else null.
    bool TryCreateAndRunCoroutine(ScriptingObjectPtr enumerator, ScriptingMethodPtr method, Coroutine** out);
    static ScriptingObjectPtr CreateManagedWrapperForCoroutine(Coroutine* coroutine);
    void StopCoroutine(const char* methodName);
    void StopCoroutineFromEnumeratorManaged(ScriptingObjectPtr enumerator);
    void StopCoroutineManaged(Coroutine* coroutine);
    void StopAllCoroutines();
    const List<Coroutine>& GetCoroutines() const { return m_ActiveCoroutines; }

    // Engine messages (MonoBehaviourMessages.cpp): the handler of every
    // message for script components, and whether one takes a message.
    static void HandleNotifications(void* receiver, int messageIndex, MessageData& data);
    static bool CanHandleNotifications(void* receiver, int messageIndex, MessageData& data);

    // Rendering, GUI and audio hooks (MonoBehaviourHooks.cpp).
    enum GUILayoutType
    {
        kGameLayout = 0,
        kEditorWindowLayout = 1,
    };
    void InvokeOnRenderObject();
    static void RenderImageFilter(Ozmar::Component* behaviour, RenderTexture* source, RenderTexture* destination);
    bool DoGUI(GUILayoutType layout, int skinMode, int displayIndex);
    // Made on first use, freed with the behaviour.
    ObjectGUIState& GetObjectGUIState();
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    int GetGUITargetDisplays() const { return m_GUITargetDisplays; }
    AudioDSP* GetOrCreateDSP();
    AudioDSP* GetDSP();
    void SetByPassOnDSP(bool bypass);

    // The disable notices of a script object about to be unloaded; whether
    // the instance is still valid afterwards (true without an instance).
    bool WillUnloadScriptableObject();

    bool GetDidAwake() const { return m_DidAwake; }
    bool GetDidStart() const { return m_DidStart; }
    bool IsDestroying() const { return m_IsDestroying; }
    const core::string& GetOwnName() const { return m_Name; }

    // Reset, SmartReset, and with awake the awake of an object created from
    // code.
    static void ResetAndApplyDefaultReferencesOnNewMonoBehaviour(MonoBehaviour& behaviour, bool awake);
    static bool IsObjectMonoBehaviour(const Object& object);
    // The object's host interface; null for null.
    static IManagedObjectHost* CastAsIManagedObjectHost(const Object* object);
    // Script calls of the delayed start; always finished.
    static CallObjectState DelayedStartCall(Object* object, void* userData);

    static void InitializeClass();
    static void CleanupClass();

private:
    void CallAwake();
    // The slot's method on the instance whatever the game object's state;
    // false when it threw.
    bool CallSlot(int slot);
    void CallUpdateMethod(int slot);
    void AddBehaviourCallbacksToManagers();
    void RemoveNodesFromLists();
    void AddImageEffectCallbacksToManagers();
    void RemoveImageEffectCallbacksFromManagers();
    void ReleaseHookResources();
    void DoStopCoroutine(Coroutine* coroutine);

    core::string m_Name;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    BehaviourListNode m_GUINode;
    ManagedMonoBehaviourRef m_ManagedReference;
    BehaviourListNode m_RenderObjectNode;
    List<Coroutine> m_ActiveCoroutines;
    ObjectGUIState* m_GUIState;
    AudioCustomFilter* m_AudioCustomFilter;
    int32_t m_GUITargetDisplays;
    bool m_DidAwake;
    bool m_DidStart;
    bool m_UseGUILayout;
    bool m_IsDestroying;
};

template<typename TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The script read creates the instance, before the script's own fields.
    SerializableManagedRefTransfer::Transfer(this, m_ManagedReference, transfer, true);
    transfer.Transfer(m_Name, "m_Name", TransferMetaFlags(kHideInEditorMask | kExcludeFromJSONMask));
    transfer.Align();
    SerializableManagedRefTransfer::Transfer(this, m_ManagedReference, transfer, false);
}
