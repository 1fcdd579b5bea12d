#pragma once
// Transform: the component every game object has exactly one of. It links
// the game object into the parent/children tree and keeps a serialized copy
// of its local position, rotation and scale; the live values sit in the
// hierarchy block of its root (TransformHierarchy), reached through
// m_HierarchyAccess. The transform owns the block bookkeeping when the tree
// changes shape: building a block for a loaded hierarchy, moving subtrees
// between blocks on re-parenting, growing blocks and cutting slots loose
// when transforms die.
//
// Main thread only. Every access to live values completes the block's job
// fence first (GetTransformAccess); GetTransformAccessNoSync is for callers
// that know no job runs. Hierarchies read from files can be thousands of
// levels deep: every walk here is a loop with an explicit stack.

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/RotationOrder.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>

class OzmarScene;

class Transform : public Ozmar::Component
{
    DECLARE_OBJECT_CLASS(Transform, Ozmar::Component)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum SetParentOption : uint32_t
    {
        kNoParentOptions = 0,
        kKeepWorldPose = 1, // world position, rotation and scale survive the move
        kKeepLocalPose = 2, // local values survive; the world pose follows the new parent
    };

    enum RemoveFromParentMode
    {
        kRemoveFromParentForDestruction = 1,
    };

    typedef dynamic_array<ImmediatePtr<Transform>, 0> TransformComList;
    typedef ListNode<Transform> SceneRootNode;

    Transform(MemLabelId label, ObjectCreationMode mode);
    ~Transform() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    // Serialized values to identity; the block is not touched.
    void Reset() override;
    // Nothing for a plain transform; derived transforms reset their extras.
    virtual void ResetReplacement() {}

    // Handle.
    TransformAccess GetTransformAccess();
    TransformAccessReadOnly GetTransformAccess() const;
    TransformAccess GetTransformAccessNoSync() const { return m_HierarchyAccess; }
    // Re-points the components of the subtree at index at their slots and
    // rewrites their parent indices (pre-order: a parent's slot is current
    // before its children are visited).
    static void UpdateTransformAccessors(TransformHierarchy& hierarchy, uint32_t index);

    // Tree queries.
    Transform* GetParent() const { return m_Father.Get(); }
    int GetChildrenCount() const { return int(m_Children.size()); }
    // Unchecked; the caller passes a valid index.
    Transform& GetChild(int index) const { return *m_Children[index]; }
    const TransformComList& GetChildrenInternal() const { return m_Children; }
    // Position of child in m_Children; end() when absent.
    TransformComList::const_iterator Find(const Transform* child) const;
    // Position in the parent's children; 0 for a root.
    int GetSiblingIndex() const;
    // Slot of the last transform of the subtree.
    uint32_t FindLastChildIndex();
    // The transform and all its descendants.
    int CountNodesDeep() const;
    Transform& GetRoot();
    // No parent and not persistent.
    bool IsSceneRoot() const;
    OzmarScene* GetScene();
    uint32_t GetHierarchyCount();
    uint32_t GetHierarchyCapacity();
    TransformType GetTransformType();

    // Local values.
    Vector3f GetLocalPosition();
    Quaternionf GetLocalRotation();
    Vector3f GetLocalScale();
    Vector3f GetLocalEulerAngles(math::RotationOrder order);
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalEulerAngles(const Vector3f& degrees, math::RotationOrder order);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);

    // World values.
    Vector3f GetPosition();
    Quaternionf GetRotation();
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation);
    Matrix3x3f GetWorldScale();
    Vector3f GetWorldScaleLossy();
    Matrix4x4f GetLocalToWorldMatrix();
    Matrix4x4f GetWorldToLocalMatrix();
    Matrix4x4f GetLocalToWorldMatrixNoScale();
    Matrix4x4f GetWorldToLocalMatrixNoScale();
    Vector3f TransformPoint(const Vector3f& point);
    Vector3f InverseTransformPoint(const Vector3f& point);
    Vector3f TransformDirection(const Vector3f& direction);
    Vector3f InverseTransformDirection(const Vector3f& direction);
    Vector3f TransformVector(const Vector3f& vector);
    Vector3f InverseTransformVector(const Vector3f& vector);
    Vector3f TransformPointWithLocalOffset(const Vector3f& point, const Vector3f& offset);
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionWithLocalOffset(const Vector3f& point, const Vector3f& offset);
    void RotateAround(const Vector3f& worldAxis, float radians);
    void RotateAroundLocal(const Vector3f& axis, float radians);

    // Writes that mark changes but leave queueing to the caller.
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void SetLocalPositionWithoutNotification(const Vector3f& position, uint64_t extraChanged = 0);
    void SetLocalRotationWithoutNotification(const Quaternionf& rotation, uint64_t extraChanged = 0);
    void SetLocalScaleWithoutNotification(const Vector3f& scale, uint64_t extraChanged = 0);
    void SetLocalPositionIgnoringSpecificSystems(const Vector3f& position, uint64_t systems);

    // Parenting and order. SetParent returns whether the transform now has
    // that parent.
    bool SetParent(Transform* newParent, SetParentOption option = kKeepWorldPose);
    void SetSiblingIndexInternal(int index, bool notify);
    void MoveAfterSiblingInternal(const Transform* sibling, bool notify);
    void RemoveFromParent(RemoveFromParentMode mode);

    // Blocks.
    void RebuildTransformHierarchy();
    void RebuildTransformHierarchy_UnitTestsOnly() { RebuildTransformHierarchy(); }
    // The caller guarantees capacity >= the hierarchy count.
    void SetHierarchyCapacity(size_t capacity);
    void EnsureCapacityIncrease(uint32_t count);
    void ClearTransformHierarchyAndApplyToSerializedData();
    // The block slot of this transform goes to replacement, which takes
    // over the handle; this one is left without a block.
    void HandOverHierarchySlot(Transform& replacement);
    static void InstantiateTransformSubhierarchyInternal(TransformHierarchy& hierarchy, Transform** sources, int* slotMap, uint32_t startSlot);
    // Walks this transform and its descendants: each owns its slot in
    // hierarchy, under its father's slot, and carries the permanent interests
    // of its components for both change dispatches; no used slot is on the
    // free thread, and from the block's root used and free slots cover the
    // block exactly once. False at the first broken rule.
    bool ValidateHierarchy(TransformHierarchy& hierarchy);

    // Change dispatch.
    void QueueChanges();
    void SendTransformChangedScale();
    bool GetHasChangedDeprecated();
    void SetHasChangedDeprecated(bool value);
    void SetIsDispatchInterested(TransformChangeSystemHandle handle, bool interested);
    void SetIsHierarchyDispatchInterested(TransformHierarchyChangeSystemHandle handle, bool interested);
    void RegisterChangeSystemInterests();
    void OnAddComponent(Ozmar::Component* component);
    void OnRemoveComponent(Ozmar::Component* component);
    // Drops the bits of unregistered systems from every live transform.
    static void RemoveDeregisteredChangeSystemsFromAllTransforms();

    // Messages.
    void SendTransformParentChanged();
    void SendTransformChildrenChanged();
    // The own game object first, then every descendant in pre-order.
    void BroadcastMessageAny(const MessageIdentifier& message, MessageData& data);

    // Serialized values: the copy the block is built from and refreshed into.
    void ApplyRuntimeToSerializedData();
    void ApplySerializedToRuntimeData();

    // Scene roots (the scene owns the list; the node lives here).
    SceneRootNode& GetSceneRootNode() { return m_SceneRootNode; }
    OzmarScene* GetSceneInternal() const { return m_Scene; }
    void SetSceneInternal(OzmarScene* scene) { m_Scene = scene; }

    // Loaders and tests fill the links before the hierarchy is built.
    TransformComList& GetChildrenInternal() { return m_Children; }
    void SetParentInternal(Transform* father) { m_Father = father; }

    static void InitializeClass();
    static void CleanupClass();

private:
    // Live values when a block exists, else the serialized copy.
    void GetLocalTRS(math::float3& position, math::float4& rotation, math::float3& scale);
    // The first transform of the block is cut loose: every component in it
    // gets a null handle and its slot a null pointer.
    static void CutLooseComponents(TransformHierarchy& hierarchy, uint32_t index);
    void MoveSubtreeForNewParent(Transform* oldParent, Transform* newParent, uint32_t after, uint32_t& hierarchyInterest);
    void RemoveFromParentList();

    TransformAccess m_HierarchyAccess;
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    TransformComList m_Children;
    ImmediatePtr<Transform> m_Father;
    SceneRootNode m_SceneRootNode;
    OzmarScene* m_Scene;
};

// Walks m_Father from transform: true on meeting other; false for null.
bool IsChildOrSameTransform(const Transform* transform, const Transform* other);
// Number of ancestors.
int GetTransformDepth(const Transform& transform);

// Masks a clone's slots start with.
uint64_t GetCloneChangeSystemInterestsMask();
uint64_t GetCloneChangeSystemChangesMask();
uint32_t GetCloneHierarchyChangeSystemInterestsMask();

// The change system behind the has-changed flag; invalid until the class is initialised.
extern TransformChangeSystemHandle gHasChangedDeprecatedSystem;

extern MessageIdentifier kBeforeTransformParentChanged;
extern MessageIdentifier kTransformParentChanged;
extern MessageIdentifier kTransformChildrenChanged;

template<typename TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (transfer.IsWriting())
        ApplyRuntimeToSerializedData();
    transfer.Transfer(m_LocalRotation, "m_LocalRotation");
    transfer.Transfer(m_LocalPosition, "m_LocalPosition");
    transfer.Transfer(m_LocalScale, "m_LocalScale");
    // Cloning rebuilds the links itself.
    if (!transfer.HasFlag(kIsCloningObject))
    {
        transfer.Transfer(m_Children, "m_Children", TransferMetaFlags(kHideInEditorMask | kStrongPPtrMask));
        transfer.Align();
        transfer.Transfer(m_Father, "m_Father", kHideInEditorMask);
    }
    if (transfer.IsReading())
        ApplySerializedToRuntimeData();
}

namespace TransformClasses
{
    void RegisterClasses();
}
