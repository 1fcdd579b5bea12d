#pragma once
// Object: the base of every engine object (assets, game objects, components,
// managers). It carries the instance identifier, a packed header word (label
// identifier, flags, hide flags, persistence, cached runtime type index), the
// event list, the memory label and the cached script wrapper.
//
// The class-wide state is the object registry: the identifier counter, the
// map from identifier to live object, one object set per runtime type index
// and the recursive object-creation lock that guards both. Every insertion
// into or removal from the map and the sets happens under that lock, taken by
// the operation itself or held by the caller of a NoLock variant. Lookups and
// the queries by type read without the lock: they run on the thread that owns
// object creation (the main thread) or while the caller holds the lock;
// InstanceIDToObjectPartiallyLoadedThreadSafe(id, true) is the lookup for
// other threads. Identifiers may be drawn from any thread.
//
// Objects are created by type through the registry's factories and leave
// through the deletion path; both use InsertObjectInMap / EraseObjectFromMap
// under the lock.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/IPersistentManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/TypeContainer.h"
#include "Runtime/Core/Containers/StringFwd.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Core/Containers/hash_set.h"
#include "Runtime/Scripting/ScriptingGCHandle.h"
#include "Runtime/Utilities/NonCopyable.h"

#include <atomic>
#include <stddef.h>
#include <stdint.h>

template<typename T, size_t Align>
class dynamic_array;

class StreamedBinaryWrite;
class StreamedBinaryRead;
class RemapPPtrTransfer;
class GenerateTypeTreeTransfer;
class SafeBinaryRead;

// In the body of every class derived from Object: its base class and its
// runtime type.
#define DECLARE_OBJECT_CLASS(TYPE, BASE)                                                   \
public:                                                                                    \
    typedef BASE Super;                                                                    \
    const Ozmar::Type* GetTypeVirtualInternal() const override { return TypeOf<TYPE>(); } \
                                                                                           \
private:

// In the body of every class with its own templated Transfer: that Transfer
// and the five serialization entries that redirect to it
// (IMPLEMENT_OBJECT_SERIALIZE in the class's source file defines them).
#define DECLARE_OBJECT_SERIALIZE()                                  \
public:                                                             \
    template<typename TransferFunction>                             \
    void Transfer(TransferFunction& transfer);                      \
    void VirtualRedirectTransfer(StreamedBinaryWrite&) override;      \
    void VirtualRedirectTransfer(StreamedBinaryRead&) override;       \
    void VirtualRedirectTransfer(RemapPPtrTransfer&) override;        \
    void VirtualRedirectTransfer(GenerateTypeTreeTransfer&) override; \
    void VirtualRedirectTransfer(SafeBinaryRead&) override;           \
                                                                    \
private:

class Object : public NonCopyable
{
public:
    typedef void Super; // no base class

    // Scripts and files may hand any 32-bit value; the header keeps its
    // low 7 bits.
    enum HideFlags : int
    {
        kHideFlagsNone = 0,
        kEditorOnlyHideFlag = 4,
    };

    // Header word layout.
    static const uint32_t kLabelIdentifierBits = 12;
    static const uint32_t kTemporaryFlagShift = 12;
    static const uint32_t kHideFlagsShift = 13;
    static const uint32_t kHideFlagsMask = 0x7F;
    static const uint32_t kIsPersistentShift = 20;
    static const uint32_t kCachedTypeIndexShift = 21;
    static const uint32_t kCachedTypeIndexMask = 0x7FF;
    // The cached type index before CalculateCachedTypeIndex.
    static const uint32_t kTypeIndexNotCalculated = 0x7FF;

    Object(MemLabelId label, ObjectCreationMode mode);

    int GetInstanceID() const { return m_InstanceID; }
    // Set before registration (a given file identifier) and by the deletion path (0).
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    static size_t GetOffsetOfInstanceIdMember();

    uint32_t GetCachedTypeIndex() const { return m_Bits >> kCachedTypeIndexShift; }
    const Ozmar::Type* GetType() const { return GetTypeVirtualInternal(); }
    // The registry's type at the cached index.
    const Ozmar::Type* GetRuntimeType() const;
    template<typename Attribute>
    bool HasAttribute() const { return Ozmar::Type::HasAttribute<Attribute>(GetCachedTypeIndex()); }
    // Whether the cached type is T or derived from it.
    template<typename T>
    bool Is() const;

    HideFlags GetHideFlags() const { return HideFlags((m_Bits >> kHideFlagsShift) & kHideFlagsMask); }
    bool IsPersistent() const { return (m_Bits >> kIsPersistentShift & 1u) != 0; }
    // Reports the change to the memory statistics, then sets the bit.
    void SetIsPersistent(bool persistent);
    bool GetTemporaryFlag() const { return (m_Bits >> kTemporaryFlagShift & 1u) != 0; }
    void SetTemporaryFlag(bool value);
    uint32_t GetHeaderWord() const { return m_Bits; }
    const MemLabelId& GetMemoryLabel() const { return m_MemLabel; }
    int GetMemoryStatisticsIndex() const { return m_MemoryStatisticsIndex; }
    void SetMemoryStatisticsIndex(int index) { m_MemoryStatisticsIndex = index; }

    // Events (the list is the EventManager's). Callbacks get (user data, this object, code).
    void AddEvent(EventEntry::Callback* callback, void* userData);
    void RemoveEvent(EventEntry::Callback* callback, void* userData);
    bool HasEvent(EventEntry::Callback* callback, void* userData) const;
    void InvokeEvent(int eventCode);
    // Invokes code 2 once, then drops the whole list (the deletion path).
    void InvokeAndRemoveAllEvents();
    EventEntry* GetEventListHead() const { return m_EventIndex; }

    // A strong handle's wrapper, null without a handle, a weak one resolved.
    ScriptingObjectPtr GetCachedScriptingObject() const;
    const ScriptingGCHandle& GetCachedScriptingObjectHandle() const { return m_CachedScriptingObject; }

    // Virtual operations, in slot order.
    virtual ~Object();
    virtual void MainThreadCleanup() {}
    virtual void AwakeFromLoad(AwakeFromLoadMode) {}
    virtual void AwakeFromLoadThreaded() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    virtual void SmartReset() {}
    virtual bool IsAScriptedObject() { return false; }
    virtual const Ozmar::Type* GetTypeVirtualInternal() const { return TypeOf<Object>(); }
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char*) {}
    virtual bool ShouldIgnoreInGarbageDependencyTracking() { return false; }
    // Keeps the low 7 bits; the persistent bit and the type index stay.
    virtual void SetHideFlags(HideFlags flags);
    // This object's own flags only: a game object's components keep theirs.
    void SetHideFlagsObjectOnly(HideFlags flags) { Object::SetHideFlags(flags); }
    // The bytes the memory profiler attributes to the object's allocation root.
    virtual size_t GetRuntimeMemorySize() const;
    // A caller clears a held wrapper before setting another.
    virtual void SetCachedScriptingObject(ScriptingObjectPtr wrapper);
    virtual bool GetNeedsPerObjectTypeTree() const { return false; }
    // The five serialization entries; Object itself transfers nothing.
    virtual void VirtualRedirectTransfer(StreamedBinaryWrite&) {}
    virtual void VirtualRedirectTransfer(StreamedBinaryRead&) {}
    virtual void VirtualRedirectTransfer(RemapPPtrTransfer&) {}
    virtual void VirtualRedirectTransfer(GenerateTypeTreeTransfer&) {}
    virtual void VirtualRedirectTransfer(SafeBinaryRead&) {}

    template<typename TransferFunction>
    void Transfer(TransferFunction&) {}

    // An object of produceType, registered, or null: null or factory-less
    // types and produced objects outside targetCastType's subtree give null
    // (the latter are reset and destroyed again). instanceID 0 draws a fresh
    // one; a given one with kObjectCreationFromLoadingThread is left for the
    // loader to register.
    static Object* Produce(const Ozmar::Type* targetCastType, const Ozmar::Type* produceType, int instanceID, MemLabelId label,
        ObjectCreationMode mode);

    // Identifiers and registration.
    static void CalculateCachedTypeIndex(Object* object);
    // Caller holds the creation lock. An existing entry for the identifier is
    // kept; then the type set of the cached index and the memory statistics.
    static void InsertObjectInMap(Object* object);
    // The reverse: memory statistics, then RemoveFromMapAndTypeSet. Caller
    // holds the creation lock.
    static void EraseObjectFromMap(Object* object);
    // The map entry (only when it is this object) and the type set.
    static void RemoveFromMapAndTypeSet(Object* object);
    // Identifier and cached type index already set; takes the lock.
    static void RegisterInstanceID(Object* object);
    static void RegisterInstanceIDNoLock(Object* object);
    static Object* AllocateAndAssignInstanceID(Object* object);
    static Object* AllocateAndAssignInstanceIDNoLock(Object* object);

    // Lookups; unlocked (see the top of this file).
    static Object* LookUpInstanceID(int instanceID)
    {
        if (ms_IDToPointer == nullptr)
            return nullptr;
        return LookUpInstanceIDInMap(instanceID);
    }
    // Overwrites with 0 every identifier the map holds.
    static void CheckInstanceIDsLoaded(int* instanceIDs, int count);

    // Type queries over live objects, main thread. A null type adds nothing.
    static void FindObjectsOfType(const Ozmar::Type* type, dynamic_array<Object*, 0>& result, bool sorted = false);
    static void FindInstanceIDsOfType(const Ozmar::Type* type, dynamic_array<int, 0>& result, bool sorted = false);
    // The list of types ends with a null pointer; not sorted.
    static void FindInstanceIDsOfTypes(dynamic_array<int, 0>& result, const Ozmar::Type* first, ...);

    // Registered objects (the test runner's leak check).
    static size_t GetRegisteredObjectCount();
    static void GetAllInstanceIDs(dynamic_array<int, 0>& result);

    typedef core::hash_map<int, Object*> IDToPointerMap;
    typedef core::hash_set<Object*> TypeToObjectSet;

    // The registry's start-up and shut-down (BaseObjectManager calls them).
    static void StaticInitialize();
    static void StaticDestroy();
    static bool IsRegistryInitialized() { return ms_IDToPointer != nullptr; }

private:
    static Object* LookUpInstanceIDInMap(int instanceID);

    int32_t m_InstanceID;
    uint32_t m_Bits;
    EventEntry* m_EventIndex;
    MemLabelId m_MemLabel;
    ScriptingGCHandle m_CachedScriptingObject;
    int32_t m_MemoryStatisticsIndex;

    static IDToPointerMap* ms_IDToPointer;
    static TypeToObjectSet* ms_TypeToObjectSet; // kMaxRuntimeTypeCount sets
};

// Runtime identifiers: negative, even, never reused in a run. The counter
// starts at -10; each draw atomically subtracts 2 and returns the new value's
// low 32 bits, so a run draws -12, -14, ... from any thread.
class InstanceIDCounter
{
public:
    constexpr InstanceIDCounter()
        : m_Lowest(-10)
    {
    }

    int Next() { return int(int32_t(m_Lowest.fetch_sub(2, std::memory_order_relaxed) - 2)); }

private:
    std::atomic<int64_t> m_Lowest;
};

// The run's counter.
int AllocateNextLowestInstanceID();

// The recursive object-creation lock; contention is profiled.
void LockObjectCreation();
void UnlockObjectCreation();

class ObjectCreationLockScope : public NonCopyable
{
public:
    ObjectCreationLockScope() { LockObjectCreation(); }
    ~ObjectCreationLockScope() { UnlockObjectCreation(); }
};

// The collecting of the type queries over a given array of type sets.
void FindObjectsOfTypeImplementation(const Ozmar::Type* type, dynamic_array<Object*, 0>& result, const Object::TypeToObjectSet* sets);
void FindInstanceIDsOfTypeImplementation(const Ozmar::Type* type, dynamic_array<int, 0>& result, const Object::TypeToObjectSet* sets);

// Lookups that reach the persistent manager for identifiers not in the map.
Object* ReadObjectFromPersistentManager(int instanceID);
Object* PreallocateObjectFromPersistentManager(int instanceID, bool threaded);
// lock true: for any thread.
Object* InstanceIDToObjectPartiallyLoadedThreadSafe(int instanceID, bool lock);
bool IsObjectAvailable(int instanceID);
void InstanceIDToLocalSerializedObjectIdentifier(int instanceID, LocalSerializedObjectIdentifier& identifier);
void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier, int& instanceID);

// The deletion path; null does nothing. The caller holds the creation lock.
// Step 1 unregisters and cleans up (memory statistics, events with code 2,
// map, type set, MainThreadCleanup, identifier 0, script wrapper); step 2
// destructs and frees with the object's own label.
void delete_object_internal(Object* object);
void delete_object_internal_step1(Object* object);
void delete_object_internal_step2(Object* object);
// For good: a persistent object first drops its file data, then it is
// deleted under the lock.
void DestroySingleObject(Object* object);
// Under the lock, persistence untouched: an object of a file can be loaded again.
void UnloadObject(Object* object);
// Never loads the object: optionally unpersists it keeping its file data,
// then unloads the live object, if any. Main thread.
void DestroyWithoutLoadingButDontDestroyFromFile(int instanceID, bool makeUnpersistent);

inline bool IsEditorOnlyObject(const Object& object)
{
    return (object.GetHideFlags() & Object::kEditorOnlyHideFlag) != 0;
}

inline bool IsPlaying(const Object&)
{
    return IsWorldPlaying();
}

template<typename T>
inline bool Object::Is() const
{
    const Ozmar::Type* type = TypeOf<T>();
    return GetCachedTypeIndex() - type->GetRuntimeTypeIndex() < type->GetDescendantCount();
}
