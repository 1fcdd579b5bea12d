#pragma once
// GameObject: the entity of a scene, a named, layered, tagged container of an
// ordered component list with an own active flag. It does nothing itself;
// its components do. Activation and deactivation walk the transform
// hierarchy children first with an explicit stack (hierarchies read from
// files can be thousands of levels deep) and awake the components that became
// active through one awake queue after the walk. Main thread only; loaders
// fill the fields of game objects nobody else sees yet.

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Containers/ConstantString.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

class GameObject;
class AwakeFromLoadQueue;

namespace Ozmar
{
    class Component;
}

// Why a component leaves the active hierarchy.
enum DeactivateOperation
{
    kDeactivateNormal = 0, // the game object or an ancestor was set inactive
    kDeactivateDestroyComponent = 1, // this one component is being destroyed
    kDeactivateDestroyGameObject = 2, // the whole game object hierarchy is being destroyed
};

// One entry of a component list: the component's runtime type index, kept
// beside the pointer so that type queries never touch the component.
struct ComponentPair
{
    uint32_t typeIndex;
    Ozmar::Component* component;

    static ComponentPair FromComponent(Ozmar::Component* component);
    // The index from the component's class; null gives the default index.
    void SetComponentPtr(Ozmar::Component* component);
    uint32_t GetTypeIndex() const { return typeIndex; }
    Ozmar::Component* GetComponentPtr() const { return component; }

    static const char* GetTypeString() { return "ComponentPair"; }
    template<typename TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// What EnsureUniqueTransform found.
enum TransformUniqueness
{
    kTransformUnique = 0,
    kTransformMultiple = 1, // merged, or left alone on a persistent game object
    kTransformMissing = 2, // one was added
};

// How game objects reach their transform's parent and children. The
// transform class installs it when its class is initialised; until then no
// component is a transform and game objects have no hierarchy.
struct TransformHierarchyAccess
{
    const Ozmar::Type* transformType;
    // The parent transform's game object; null at a root or when the parent has none.
    GameObject* (*getParentGameObject)(Ozmar::Component& transform);
    int (*getChildCount)(Ozmar::Component& transform);
    // Null when the child transform has no game object.
    GameObject* (*getChildGameObject)(Ozmar::Component& transform, int index);
    // Replacing the transform at index 0: the hierarchy work before the new
    // one is finalised in the list, and after the old one was destroyed.
    // Without them the entry is swapped and nothing else happens.
    void (*replaceTransformBegin)(GameObject& gameObject, Ozmar::Component& oldTransform, Ozmar::Component& newTransform);
    void (*replaceTransformEnd)(Ozmar::Component& newTransform);
    // Leaves one transform at index 0; null: the list is left alone.
    TransformUniqueness (*ensureUniqueTransform)(GameObject& gameObject);
};

// Null removes it. The record must outlive every game object that uses it.
void SetTransformHierarchyAccess(const TransformHierarchyAccess* access);
const TransformHierarchyAccess* GetTransformHierarchyAccess();

class GameObject : public EditorExtension
{
    DECLARE_OBJECT_CLASS(GameObject, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()
public:
    typedef dynamic_array<ComponentPair, 0> Container;
    typedef ListNode<GameObject> ActiveListNode;

    // What is being done to the game object now (m_ActivationState).
    enum ActivationState : uint32_t
    {
        kActivationIdle = 0,
        kActivatingChildren = 1,
        kActivatingComponents = 2,
        kDeactivatingChildren = 4,
        kDeactivatingComponents = 8,
        kBeingDestroyed = 16, // set by WillDestroyGameObject, never cleared
        kActivationInProgressMask = 0xF,
    };

    static const int kLayerCount = 32;

    GameObject(MemLabelId label, ObjectCreationMode mode);
    ~GameObject() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Layer and tag to 0; nothing else.
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    // On the game object, then on every component in list order.
    void SetHideFlags(HideFlags flags) override;

    // The stored form's version.
    static const int kSerializeVersion = 6;
    // The component list's meta flags, as stored files carry them.
    static const uint32_t kComponentListMetaFlags = 0x10000041;

    // Component list.
    Ozmar::Component* QueryComponentByType(const Ozmar::Type* type) const;
    Ozmar::Component* QueryComponentByExactType(const Ozmar::Type* type) const;
    template<typename T>
    T* QueryComponent() const
    {
        return static_cast<T*>(QueryComponentByType(TypeOf<T>()));
    }
    int GetComponentCount() const { return int(m_Component.size()); }
    // Unchecked; the caller passes a valid index.
    Ozmar::Component& GetComponentAtIndex(int index) const { return *m_Component[index].component; }
    Ozmar::Component* GetComponentPtrAtIndex(int index) const { return m_Component[index].component; }
    uint32_t GetComponentTypeIndexAtIndex(int index) const { return m_Component[index].typeIndex; }
    // -1 when absent.
    int GetComponentIndex(const Ozmar::Component* component) const;
    const Container& GetComponentContainerInternal() const { return m_Component; }
    Container& GetComponentContainerInternal() { return m_Component; }

    // Appends and finalises: back pointer, hide flags, mask, awake (mode 8
    // when active, else 0).
    void AddComponentInternal(Ozmar::Component* component);
    // Appends and sets the back pointer only (loading and cloning awake later).
    static void AddComponentInternal(GameObject& gameObject, Ozmar::Component& component);
    // The transform goes to index 0, the others move up one place.
    void AddFirstTransformComponentInternal(Ozmar::Component* transform);
    // Swaps the transform at index 0 for another one, which takes the old
    // one's place in the hierarchy; the old one is destroyed.
    void ReplaceTransformComponentInternal(Ozmar::Component* transform);
    // Repairs a list copied in from stored data, logging every change.
    void CheckConsistency() override;
    // True when exactly one transform was found, already unique; it ends at index 0.
    bool EnsureUniqueTransform();
    // Later entries move down; sends kDidRemoveComponent, refreshes the mask.
    void RemoveComponentAtIndex(int index);
    // No message, no mask refresh.
    static void RemoveComponentFromGameObjectInternal(Ozmar::Component& component);
    // Enabled behaviours among the two rejoin their update managers in the new order.
    void SwapComponents(int a, int b);

    // Properties.
    int GetLayer() const { return int(m_Layer); }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    // A layer outside 0 to 31 is refused with an error.
    void SetLayer(int layer);
    int GetTag() const { return m_Tag; }
    void SetTag(uint32_t tag);
    void CopyProperties(GameObject& target) const;
    bool GetIsStaticDeprecated() const { return false; }
    void SetIsStaticDeprecated(bool) {}
    bool IsStaticBatchable() const { return false; }
    uint64_t GetCullSceneMask() const;

    // Supported messages.
    uint32_t GetSupportedMessages() const { return m_SupportedMessageMask; }
    // Refreshes at once; tells the components when the mask changed.
    void SetSupportedMessagesDirty();
    void GetSupportedMessagesRecalculate();

    // Messages to every component whose class handles them, in list order.
    void SendMessageAny(const MessageIdentifier& message, MessageData& data);
    bool WillHandleMessage(const MessageIdentifier& message);

    // Activation. "Active" means active in the hierarchy.
    bool IsActive() const;
    bool IsActiveIgnoreImplicitPrefab() const;
    bool IsSelfActive() const { return m_IsActive; }
    void Activate();
    void Deactivate(DeactivateOperation operation);
    void SetSelfActive(bool active);
    void SetActiveRecursivelyDeprecated(bool active);
    void TransformParentHasChanged();
    void ActivateAwakeRecursively(DeactivateOperation operation);
    void UpdateActiveGONode();
    void WillDestroyGameObject();
    bool IsDestroying() const { return (m_ActivationState & kBeingDestroyed) != 0; }
    bool IsActivating() const { return (m_ActivationState & kActivationInProgressMask) != 0; }
    uint32_t GetActivationState() const { return m_ActivationState; }
    int8_t GetActiveInHierarchyCache() const { return m_ActiveInHierarchyCache; }
    // The loader's reset before its queue recomputes activity.
    void ResetActiveInHierarchyCache() { m_ActiveInHierarchyCache = -1; }
    const ActiveListNode& GetActiveListNode() const { return m_ActiveListNode; }

    // The installed transform's component, or null.
    Ozmar::Component* QueryTransformComponent() const;

    static void InitializeClass();
    static void CleanupClass();

private:
    void FinalizeAddComponentInternal(Ozmar::Component* component);
    // Entering a game object in the walk: false when refused (an activation
    // already runs on it), else its children are visited next.
    bool BeginActivationStep(bool& becomesActive, bool& changed);
    void EndActivationStep(bool becomesActive, bool changed, DeactivateOperation operation, AwakeFromLoadQueue& queue);
    void ActivateAwakeRecursivelyInternal(DeactivateOperation operation, AwakeFromLoadQueue& queue);
    void MarkActiveRecursively(bool active);
    GameObject* GetParentGameObject() const;

    // The component list: the streamed and remapping passes resolve and
    // check each entry themselves; type-tree passes go field by field.
    void TransferComponents(StreamedBinaryWrite& transfer);
    void TransferComponents(StreamedBinaryRead& transfer);
    void TransferComponents(RemapPPtrTransfer& transfer);
    template<typename TransferFunction>
    void TransferComponents(TransferFunction& transfer);
    // The entry for a resolved object: kept only when it is a component.
    void SetResolvedComponent(ComponentPair& pair, Object* object);

    Container m_Component;
    uint32_t m_Layer;
    uint16_t m_Tag;
    bool m_IsActive;
    mutable int8_t m_ActiveInHierarchyCache; // -1 unknown, 0 inactive, 1 active
    uint32_t m_ActivationState;
    uint32_t m_SupportedMessageMask;
    ConstantString m_Name;
    ActiveListNode m_ActiveListNode;
};

// The active game objects, on exactly one list while active: tagged ones
// (tag not 0) and untagged ones.
class GameObjectManager
{
public:
    typedef List<GameObject::ActiveListNode> GameObjectList;

    GameObjectList m_TaggedNodes;
    GameObjectList m_ActiveNodes;
};

// Null outside the game object class's initialisation and clean-up.
GameObjectManager* GetGameObjectManagerPtr();
GameObjectManager& GetGameObjectManager();

// Messages of game objects.
extern MessageIdentifier kLayerChanged;
extern MessageIdentifier kDidAddComponent;
extern MessageIdentifier kDidRemoveComponent;

namespace GameObjectClasses
{
    // EditorExtension's subclasses of the object model: GameObject and Component.
    void RegisterClasses();
}
