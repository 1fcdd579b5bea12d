#pragma once
// The unused-asset collection: every loaded object that nothing alive
// references is destroyed in one batch. Roots are scene components, objects
// kept by hide flag 32, the managers and what the registered root callbacks
// mark (GlobalCallbacks::garbageCollectSharedAssets); references are followed
// by hand-written rules for the most frequent types and by the reference
// remapping transfer for all others. The same marking lists, for the memory
// profiler, what each object references and six categories of roots.

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <atomic>
#include <stdint.h>

class Object;
class GarbageCollectorThreadState;

struct ObjectState
{
    static const uint32_t kTypeIndexMask = (1u << 29) - 1;
    static const uint32_t kMarkedBit = 1u << 29;
    static const uint32_t kPersistentBit = 1u << 30;
    static const uint32_t kRootBit = 1u << 31;

    Object* object;
    uint32_t bits;

    uint32_t GetTypeIndex() const { return bits & kTypeIndexMask; }
    bool IsMarked() const { return (bits & kMarkedBit) != 0; }
    bool IsPersistent() const { return (bits & kPersistentBit) != 0; }
    bool IsRoot() const { return (bits & kRootBit) != 0; }
};

class GarbageCollectorState
{
public:
    GarbageCollectorState(bool followManagedReferences, bool nonPersistentAreRoots, bool recordObjectsWithoutReferences);

    dynamic_array<ObjectState> states;
    dynamic_array<uint32_t> pendingRoots;
    std::atomic<int32_t> rootCursor;
    core::hash_map<int, int> indexMap; // instance identifier to state index
    size_t objectCount;
    bool followManagedReferences;
    bool nonPersistentAreRoots;
    bool recordObjectsWithoutReferences;
};

// Marks every identifier it is handed (strong and weak alike) and answers it
// unchanged.
class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    explicit GenericSlowGarbageCollector(GarbageCollectorThreadState& threadState)
        : m_ThreadState(threadState)
    {
    }
    int GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags) override;

private:
    GarbageCollectorThreadState& m_ThreadState;
};

class GarbageCollectorThreadState
{
public:
    explicit GarbageCollectorThreadState(GarbageCollectorState& state);

    GarbageCollectorState& state;
    dynamic_array<uint32_t> stack; // state indices still to follow
    GenericSlowGarbageCollector functor;
    RemapPPtrTransfer transfer;
    // The managed heap walk while managed references are followed, else null.
    void* liveness;

    GarbageCollectorThreadState(const GarbageCollectorThreadState&) = delete;
    GarbageCollectorThreadState& operator=(const GarbageCollectorThreadState&) = delete;
};

// One full collection. Every caller passes true and false.
void GarbageCollectSharedAssets(bool followManagedReferences, bool nonPersistentAreRoots);

// Keeps other work (an asset-bundle asset load) from overlapping a collection.
void LockGarbageCollectSharedAssetsMutex();
void UnlockGarbageCollectSharedAssetsMutex();

// For root callbacks and the per-type rules: marks the object as reached
// and queues it. Identifier 0 and objects the collection does not track are
// ignored.
void MarkInstanceIDAsRoot(int instanceID, GarbageCollectorThreadState& threadState);
void MarkObjectAsRoot(const Object& object, GarbageCollectorThreadState& threadState);

// The memory profiler's lists: every object, then per object the indices it
// references (with includeReferences), then the six categories.
void CalculateAllObjectReferences(dynamic_array<Object*>& objects, dynamic_array<const char*>& categoryNames,
    dynamic_array<uint32_t>& counts, dynamic_array<uint32_t>& references, bool includeReferences);

class ObjectReferencesInfo
{
public:
    enum CategoryType
    {
        kManagedStaticReferences = 0,
        kManagers,
        kSelection,
        kSceneObject,
        kHideAndDontSaveManagerOrAssetBundle,
        kEditedNotSaved,
        kCategoryCount
    };

    enum CalculateFlags
    {
        kCalculateReferences = 0x01,
        kCalculateCategories = 0x02,
    };

    struct ObjectRefInfo
    {
        Object* object;
        uint32_t referenceCount;
        const uint32_t* references;
    };

    struct AdditionalCategoryInfo
    {
        const char* name;
        uint32_t count;
        const uint32_t* indices;
    };

    explicit ObjectReferencesInfo(MemLabelId label)
        : m_Label(label)
    {
    }
    virtual ~ObjectReferencesInfo() {}

    virtual bool reportSize(uint32_t objectCount, uint32_t categoryCount) = 0;
    virtual bool reportObjectReferences(const ObjectRefInfo& info) = 0;
    virtual bool reportAdditionalCategory(const AdditionalCategoryInfo& info) = 0;

    // True when the subclass accepted everything.
    bool Calculate(unsigned flags);
    bool SendAdditionalCategory(CategoryType category, const dynamic_array<uint32_t>& indices);

    static const char* GetCategoryName(CategoryType category);

protected:
    MemLabelId m_Label;
};
