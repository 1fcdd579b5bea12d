#pragma once
// What the engine keeps per managed script class, shared by every holder of
// that class and registered with the scripting manager under its key (the
// bitwise complement of the class handle): the script type, the execution
// order, two animation flags and the method table, whose slots the hot
// paths index instead of looking methods up by name. The registry holds one
// reference of each registered cache; the cache goes when its holders have
// released it and only the registry's reference is left.
//
// Caches are built on the main thread and on the loading thread. One lock
// (MonoScriptCacheLock) orders creation, registration, release and the lazy
// method cache; a built method table never changes and is read without it.
// A caller that finds a cache and then retains it holds the lock across both,
// so that no other thread can release the cache in between.

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>

#include <atomic>

class MessageIdentifier;
class Object;
class ScriptingManager;
struct CommonScriptingClasses;

enum MonoScriptType : int32_t
{
    kScriptTypeMonoBehaviourDerived = 0,
    kScriptTypeScriptableObjectDerived = 1,
    kScriptTypeEditorScriptableObjectDerived = 2,
    kScriptTypeNotInitialized = -1,
    kScriptTypeClassNotDerivedFromMonoBehaviour = -2,
    kScriptTypeClassIsMissing = -3,
    kScriptTypeClassIsAbstract = -4,
    kScriptTypeClassIsInterface = -5,
    kScriptTypeClassIsGeneric = -6,
    kScriptTypeNothing = -7,
};

inline bool IsValidScriptType(MonoScriptType type)
{
    return type == kScriptTypeMonoBehaviourDerived || type == kScriptTypeScriptableObjectDerived || type == kScriptTypeEditorScriptableObjectDerived;
}

// The fixed method slots; engine message i has slot kScriptMethodMessageBase + i.
enum ScriptMethodSlot
{
    kScriptMethodUpdate = 0,
    kScriptMethodLateUpdate = 1,
    kScriptMethodFixedUpdate = 2,
    kScriptMethodAwake = 3,
    kScriptMethodInternalAwake = 4,
    kScriptMethodStart = 5,
    kScriptMethodMain = 6,
    kScriptMethodRenderObject = 7,
    kScriptMethodOnEnable = 8,
    kScriptMethodOnEnableInternal = 9,
    kScriptMethodOnDisable = 10,
    kScriptMethodOnDisableInternal = 11,
    kScriptMethodCoroutineStart = 12,
    kScriptMethodCoroutineMain = 13,
    kScriptMethodRenderImageFilter = 14,
    kScriptMethodDrawGizmos = 15,
    kScriptMethodGUI = 16,
    kScriptMethodValidateProperties = 17,
    kScriptMethodOnDestroy = 18,
    kScriptMethodAudioFilterRead = 19,
    kScriptMethodOnDidApplyAnimationProperties = 20,
    kScriptMethodFirstRegistered = 21, // 21 to 27 stay empty until a module claims them
    kScriptMethodMessageBase = 28,
};
const int kFixedScriptMethodCount = kScriptMethodMessageBase;

class MonoScriptCache
{
public:
    // Reference count 1, script type not initialised, no method table, not
    // yet registered.
    explicit MonoScriptCache(ScriptingClassPtr klass);

    ScriptingClassPtr GetClass() const { return m_Class; }
    int64_t GetKey() const { return m_Key; }
    int RefCount() const { return m_RefCount.load(std::memory_order_acquire); }
    MonoScriptType GetScriptType() const { return m_ScriptType; }
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }
    bool IsStateMachineBehaviour() const { return m_IsStateMachineBehaviour; }
    void SetIsStateMachineBehaviour(bool value) { m_IsStateMachineBehaviour = value; }
    bool IsSharedBetweenAnimators() const { return m_IsSharedBetweenAnimators; }
    void SetIsSharedBetweenAnimators(bool value) { m_IsSharedBetweenAnimators = value; }

    // Empty for a class of an error type: holders treat that as no methods.
    const dynamic_array<ScriptingMethodPtr>& GetMethods() const { return m_Methods; }
    // Null for a slot beyond the table.
    ScriptingMethodPtr GetMethod(int slot) const { return size_t(slot) < m_Methods.size() ? m_Methods[slot] : nullptr; }

    // The managed object serialization's per-class data; never read or
    // freed here.
    void* GetSerializationData() const { return m_SerializationData; }
    void SetSerializationData(void* data) { m_SerializationData = data; }

    // One more reference, then the cache is registered unless a cache of
    // the same key already is.
    void Retain();
    // One reference less; the last one frees the cache.
    void Release();

    static int64_t KeyForClass(ScriptingClassPtr klass) { return int64_t(~reinterpret_cast<uintptr_t>(klass)); }

private:
    friend MonoScriptCache* CreateMonoScriptCacheForMessages(ScriptingClassPtr klass, Object* context, int executionOrder,
        MessageIdentifier* const* messages, size_t messageCount);

    std::atomic<int> m_RefCount;
    ScriptingClassPtr m_Class;
    dynamic_array<ScriptingMethodPtr> m_Methods;
    MonoScriptType m_ScriptType;
    int64_t m_Key;
    bool m_IsStateMachineBehaviour;
    bool m_IsSharedBetweenAnimators;
    int m_ExecutionOrder;
    void* m_SerializationData;
};

// The one lock of cache creation, the registry and the lazy method cache
// (recursive).
class MonoScriptCacheLock
{
public:
    MonoScriptCacheLock();
    ~MonoScriptCacheLock();

    MonoScriptCacheLock(const MonoScriptCacheLock&) = delete;
    MonoScriptCacheLock& operator=(const MonoScriptCacheLock&) = delete;
};

// The registered cache of the class (a nonzero order overwrites its order),
// returned without a reference; else a new one with its own reference, not
// yet registered. The caller takes its reference with Retain.
MonoScriptCache* FindOrCreateMonoScriptCache(ScriptingClassPtr klass, Object* context, int executionOrder);
// A new cache of the class: script type, method table over the engine's
// messages, the class's DefaultExecutionOrder when the order given is 0,
// the creation callbacks. The context is the object messages name.
MonoScriptCache* CreateMonoScriptCache(ScriptingClassPtr klass, Object* context, int executionOrder);
// The same over the given messages, message i getting slot 28 + i.
MonoScriptCache* CreateMonoScriptCacheForMessages(ScriptingClassPtr klass, Object* context, int executionOrder,
    MessageIdentifier* const* messages, size_t messageCount);
// A cache of the class with nothing filled in, with one reference for the
// caller, freed by its last Release.
MonoScriptCache* NewMonoScriptCache(ScriptingClassPtr klass);

// Whether the method returns System.Collections.IEnumerator.
bool IsCoroutine(ScriptingMethodPtr method, const CommonScriptingClasses& commonClasses);

// A slot's check of a found method: the method when valid, else null.
typedef ScriptingMethodPtr (*ValidateMethodCallback)(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context);
// Names the slot and installs its check; caches built afterwards use both.
void RegisterValidateMethodCallback(int slot, ValidateMethodCallback callback, const char* name);
// The slot's method name; "" for an empty slot.
const char* GetScriptMethodName(int slot);

// The parameter check of validation callbacks: exactly count parameters,
// each of System.Object or a class the expected one is or derives from. A
// mismatch is logged against the context object and gives false.
bool CheckMethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected, unsigned count,
    Object* context, const ScriptingManager& manager);
bool Check2MethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, ScriptingClassPtr first, ScriptingClassPtr second,
    Object* context, const ScriptingManager& manager);
bool Check3MethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, ScriptingClassPtr first, ScriptingClassPtr second,
    ScriptingClassPtr third, Object* context, const ScriptingManager& manager);
bool Check4MethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, ScriptingClassPtr first, ScriptingClassPtr second,
    ScriptingClassPtr third, ScriptingClassPtr fourth, Object* context, const ScriptingManager& manager);
