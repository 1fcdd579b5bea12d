#pragma once
// AwakeFromLoadQueue: objects to awake together, sorted by kind into 21
// queues and awoken queue by queue, so that managers come before game
// objects, game objects before transforms, textures before materials, rigid
// bodies before colliders and script hosts last, whatever order the objects
// were collected in. Used by one thread at a time (the main thread for
// awaking).

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class TypeTree;

namespace Ozmar
{
    class Type;
}

class AwakeFromLoadQueue
{
public:
    enum
    {
        kManagersQueue = 0,
        kGameObjectQueue = 1,
        kTransformQueue = 2,
        kTextureQueue = 3,
        kOtherAssetsQueue = 7,
        kCollidersQueue = 13,
        kComponentsQueue = 16,
        kScriptHostsQueue = 20,
        kMaxQueues = 21,
        kNoCustomQueue = 21,
    };

    struct Item
    {
        Object* object;
        int instanceID;
        const Ozmar::Type* type;
    };

    explicit AwakeFromLoadQueue(const MemLabelId& label);

    // Records the custom queues of the engine's types (after the classes
    // and the execution-order table exist).
    static void InitializeClass();

    // Room for count items in each of the queues 1 to 20.
    void Reserve(size_t count);
    // The read type tree, the reader kind and the mode are not kept. A null
    // object is queued with identifier 0 and skipped when awoken.
    void Add(Object* object, const TypeTree* readTypeTree = nullptr, bool usedSafeRead = false,
        AwakeFromLoadMode mode = kDefaultAwakeFromLoadInvalid);
    void Add(Object& object, const TypeTree* readTypeTree = nullptr, bool usedSafeRead = false,
        AwakeFromLoadMode mode = kDefaultAwakeFromLoadInvalid)
    {
        Add(&object, readTypeTree, usedSafeRead, mode);
    }
    void ClearQueue(int index);
    void Clear();
    bool IsEmpty() const;

    // Under the object-creation lock, every queued object, queue by queue.
    void RegisterObjectInstanceIDs();
    // Queues 0 to 20, each sorted by ascending identifier, with mode 3.
    void PersistentManagerAwakeFromLoad();
    void PersistentManagerAwakeFromLoad(int index, AwakeFromLoadMode mode);
    // Queues 0 to 19 in the order items were added, then the script hosts by
    // execution order and, for equal order, descending instance identifier.
    // Objects destroyed since they were added are skipped. The second
    // argument has no effect.
    void AwakeFromLoad(AwakeFromLoadMode mode, bool checkConsistency);
    static void PersistentManagerAwakeSingleObject(Object& object, AwakeFromLoadMode mode);
    // Builds the hierarchy block of every queued live transform without one.
    void EnsureTransformHierarchiesExist();

    static int DetermineQueueIndex(const Ozmar::Type* type, const Object& object);

    size_t GetQueueSize(int index) const { return m_Queues[index].size(); }
    const Item& GetItem(int index, size_t position) const { return m_Queues[index][position]; }

private:
    typedef dynamic_array<Item, 0> ItemArray;
    dynamic_array<ItemArray, 0> m_Queues; // kMaxQueues arrays, all with the queue's label
};
