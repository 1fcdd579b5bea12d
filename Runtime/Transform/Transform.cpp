#include "Runtime/Transform/Transform.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Simd/vec-load-store.h"
#include "Runtime/Math/Simd/vec-quat.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/SceneManager/OzmarScene.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/TransformReplacement.h"
#include "Runtime/Transform/TransformWalk.h"

#include <algorithm>
#include <math.h>
#include <string.h>

OZMAR_CLASS_TRAITS_WITH_HOOKS(Transform, "", "Transform", 4, kTypeFlagNone, &Transform::InitializeClass, nullptr, &Transform::CleanupClass)

IMPLEMENT_OBJECT_SERIALIZE(Transform)

MessageIdentifier kBeforeTransformParentChanged("OnBeforeTransformParentChanged", MessageIdentifier::kSendToScripts);
MessageIdentifier kTransformParentChanged("OnTransformParentChanged", MessageIdentifier::kSendToScripts);
MessageIdentifier kTransformChildrenChanged("OnTransformChildrenChanged", MessageIdentifier::kSendToScripts);

TransformChangeSystemHandle gHasChangedDeprecatedSystem;

using namespace TransformInternal;

namespace
{
    profiling::Marker gSetParentMarker(profiling::kScripts, "Transform.SetParent", 0);
    profiling::Marker gSetHierarchyCapacityMarker(profiling::kScripts, "Transform.SetHierarchyCapacity", 0);
    profiling::Marker gGetSceneMarker(profiling::kScripts, "Transform.GetScene", 0);

    math::float3 ToFloat3(const Vector3f& v) { return math::float3(v.x, v.y, v.z); }
    math::float4 ToFloat4(const Quaternionf& q) { return math::float4(q.x, q.y, q.z, q.w); }

    Vector3f ToVector3f(const math::float3& v)
    {
        float values[3];
        math::vstore3f(values, v);
        return Vector3f(values);
    }

    Quaternionf ToQuaternionf(const math::float4& q)
    {
        float values[4];
        math::vstore4f(values, q);
        return Quaternionf(values[0], values[1], values[2], values[3]);
    }

    Matrix3x3f ToMatrix3x3f(const math::float3x3& m)
    {
        float values[9];
        math::vstore3f(values, m.m0);
        math::vstore3f(values + 3, m.m1);
        math::vstore3f(values + 6, m.m2);
        return Matrix3x3f(values);
    }

    Matrix4x4f ToMatrix4x4f(const math::affineX& affine)
    {
        Matrix4x4f matrix;
        affineXToMatrix4x4(affine, matrix.m_Data);
        return matrix;
    }

    TransformChangeDispatch& ChangeDispatch() { return *TransformChangeDispatch::gTransformChangeDispatch; }

    void CompleteFence(TransformHierarchy* hierarchy)
    {
        if (hierarchy != nullptr && !IsFenceEmpty(hierarchy->fence))
        {
            CompleteFenceInternal(hierarchy->fence, kWorkSteal);
            ClearFenceWithoutSync(hierarchy->fence);
        }
    }

    GameObject* GetParentGameObjectOf(Ozmar::Component& component)
    {
        Transform* parent = static_cast<Transform&>(component).GetParent();
        return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }

    int GetChildCountOf(Ozmar::Component& component) { return static_cast<Transform&>(component).GetChildrenCount(); }

    GameObject* GetChildGameObjectOf(Ozmar::Component& component, int index)
    {
        return static_cast<Transform&>(component).GetChild(index).GetGameObjectPtr();
    }

    TransformHierarchyAccess gGameObjectHierarchyAccess;

    bool IsBeingDestroyed(const Transform* transform)
    {
        return transform != nullptr && transform->GetGameObjectPtr() != nullptr && transform->GetGameObjectPtr()->IsDestroying();
    }

    bool IsActivating(const Transform* transform)
    {
        return transform != nullptr && transform->GetGameObjectPtr() != nullptr && transform->GetGameObjectPtr()->IsActivating();
    }

    const char* GameObjectName(const Transform* transform)
    {
        return transform != nullptr ? transform->GetName() : "";
    }

    void DispatchHierarchy(TransformAccess access, uint32_t interest, bool parents)
    {
        if (gTransformHierarchyChangeDispatch == nullptr || access.hierarchy == nullptr)
            return;
        if (parents)
            gTransformHierarchyChangeDispatch->DispatchSelfAndParents(access, interest);
        else
            gTransformHierarchyChangeDispatch->DispatchSelfAndAllChildren(access, interest);
    }

    void RecalculatePermanentInterests(Transform& transform, TransformAccess access)
    {
        if (transform.GetGameObjectPtr() == nullptr)
            return;
        const GameObject& gameObject = transform.GetGameObject();
        if (TransformChangeDispatch::gTransformChangeDispatch != nullptr)
            ChangeDispatch().ApplyPermanentInterests(access,
                ChangeDispatch().CalculatePermanentInterests(transform.GetType(), TypeOf<Transform>(), gameObject));
        if (gTransformHierarchyChangeDispatch != nullptr)
            gTransformHierarchyChangeDispatch->ApplyPermanentInterests(access,
                gTransformHierarchyChangeDispatch->CalculatePermanentInterests(transform.GetType(), TypeOf<Transform>(), gameObject));
    }

    uint64_t ChangeMaskForInterest(uint32_t interest)
    {
        return TransformChangeDispatch::gTransformChangeDispatch != nullptr ? ChangeDispatch().GetChangeMaskForInterest(interest) : 0;
    }

    void SendToGameObject(Transform* transform, const MessageIdentifier& message)
    {
        if (transform == nullptr)
            return;
        MessageData data;
        transform->SendMessageAny(message, data);
    }
}

Transform::Transform(MemLabelId label, ObjectCreationMode mode)
    : Ozmar::Component(label, mode)
    , m_HierarchyAccess(TransformAccess::Null())
    , m_LocalRotation(Quaternionf::identity())
    , m_LocalPosition(0.0f, 0.0f, 0.0f)
    , m_LocalScale(1.0f, 1.0f, 1.0f)
    , m_Children(label)
    , m_Father(nullptr)
    , m_SceneRootNode(this)
    , m_Scene(nullptr)
{
}

Transform::~Transform()
{
    m_SceneRootNode.RemoveFromList();
}

// ---------------------------------------------------------------------------
// Handle

TransformAccess Transform::GetTransformAccess()
{
    CompleteFence(m_HierarchyAccess.hierarchy);
    return m_HierarchyAccess;
}

TransformAccessReadOnly Transform::GetTransformAccess() const
{
    CompleteFence(m_HierarchyAccess.hierarchy);
    return m_HierarchyAccess;
}

void Transform::UpdateTransformAccessors(TransformHierarchy& hierarchy, uint32_t index)
{
    const uint32_t count = hierarchy.deepChildCounts[index];
    uint32_t slot = index;
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform* transform = hierarchy.transformPointers[slot];
        transform->m_HierarchyAccess = TransformAccess{ &hierarchy, slot };
        if (i == 0 && slot == 0)
            hierarchy.parentIndices[slot] = -1;
        else
        {
            Transform* father = transform->m_Father.Get();
            hierarchy.parentIndices[slot] = father != nullptr && father->m_HierarchyAccess.hierarchy == &hierarchy
                ? int32_t(father->m_HierarchyAccess.index) : -1;
        }
        slot = uint32_t(hierarchy.nextIndices[slot]);
    }
}

// ---------------------------------------------------------------------------
// Tree queries

Transform::TransformComList::const_iterator Transform::Find(const Transform* child) const
{
    for (TransformComList::const_iterator it = m_Children.begin(); it != m_Children.end(); ++it)
    {
        if (it->Get() == child)
            return it;
    }
    return m_Children.end();
}

int Transform::GetSiblingIndex() const
{
    Transform* father = m_Father.Get();
    if (father == nullptr)
        return 0;
    const TransformComList::const_iterator found = father->Find(this);
    return found == father->m_Children.end() ? 0 : int(found - father->m_Children.begin());
}

uint32_t Transform::FindLastChildIndex()
{
    Transform* last = this;
    while (!last->m_Children.empty())
        last = last->m_Children.back().Get();
    return last->GetTransformAccess().index;
}

int Transform::CountNodesDeep() const
{
    int count = 0;
    TransformWalk::PreOrder(const_cast<Transform&>(*this), [&count](Transform&) { ++count; });
    return count;
}

Transform& Transform::GetRoot()
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy != nullptr)
        return *access.hierarchy->transformPointers[0];
    return TransformWalk::FindRoot(*this);
}

bool Transform::IsSceneRoot() const
{
    return m_Father.Get() == nullptr && !IsPersistent();
}

OzmarScene* Transform::GetScene()
{
    PROFILER_AUTO(gGetSceneMarker);
    if (m_SceneRootNode.IsInList())
        return m_Scene;
    return GetRoot().m_Scene;
}

uint32_t Transform::GetHierarchyCount()
{
    TransformAccess access = GetTransformAccess();
    return access.hierarchy != nullptr ? access.hierarchy->deepChildCounts[0] : 0;
}

uint32_t Transform::GetHierarchyCapacity()
{
    TransformAccess access = GetTransformAccess();
    return access.hierarchy != nullptr ? access.hierarchy->capacity : 0;
}

TransformType Transform::GetTransformType()
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return CalculateTransformTypeOfScale(ToFloat3(m_LocalScale));
    return CalculateHierarchyTransformType(access);
}

bool IsChildOrSameTransform(const Transform* transform, const Transform* other)
{
    for (const Transform* current = transform; current != nullptr; current = current->GetParent())
    {
        if (current == other)
            return true;
    }
    return false;
}

int GetTransformDepth(const Transform& transform)
{
    int depth = 0;
    for (const Transform* current = transform.GetParent(); current != nullptr; current = current->GetParent())
        ++depth;
    return depth;
}

// ---------------------------------------------------------------------------
// Local values

void Transform::GetLocalTRS(math::float3& position, math::float4& rotation, math::float3& scale)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
    {
        position = ToFloat3(m_LocalPosition);
        rotation = ToFloat4(m_LocalRotation);
        scale = ToFloat3(m_LocalScale);
        return;
    }
    const math::trsX& trs = access.hierarchy->localTRS[access.index];
    position = trs.t;
    rotation = trs.q;
    scale = trs.s;
}

Vector3f Transform::GetLocalPosition()
{
    math::float3 t, s;
    math::float4 q;
    GetLocalTRS(t, q, s);
    return ToVector3f(t);
}

Quaternionf Transform::GetLocalRotation()
{
    math::float3 t, s;
    math::float4 q;
    GetLocalTRS(t, q, s);
    return ToQuaternionf(q);
}

Vector3f Transform::GetLocalScale()
{
    math::float3 t, s;
    math::float4 q;
    GetLocalTRS(t, q, s);
    return ToVector3f(s);
}

Vector3f Transform::GetLocalEulerAngles(math::RotationOrder order)
{
    const math::float3 radians = math::quatToEuler(ToFloat4(GetLocalRotation()), order);
    return ToVector3f(radians * math::float3(57.29578f));
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
    {
        m_LocalPosition = position;
        return;
    }
    if (SetLocalT(access, ToFloat3(position)))
        QueueChanges();
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
    {
        m_LocalRotation = rotation;
        return;
    }
    if (SetLocalR(access, ToFloat4(rotation)))
        QueueChanges();
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
    {
        m_LocalScale = scale;
        return;
    }
    if (SetLocalS(access, ToFloat3(scale)))
        QueueChanges();
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees, math::RotationOrder order)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return;
    if (SetLocalEuler(access, ToFloat3(degrees), order))
        QueueChanges();
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
    {
        m_LocalPosition = position;
        m_LocalRotation = rotation;
        m_LocalScale = scale;
        return;
    }
    if (TransformInternal::SetLocalTRS(access, ToFloat3(position), ToFloat4(rotation), ToFloat3(scale)))
        QueueChanges();
}

void Transform::SetLocalPositionWithoutNotification(const Vector3f& position, uint64_t extraChanged)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy != nullptr)
        SetLocalT(access, ToFloat3(position), extraChanged);
}

void Transform::SetLocalRotationWithoutNotification(const Quaternionf& rotation, uint64_t extraChanged)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy != nullptr)
        SetLocalR(access, ToFloat4(rotation), extraChanged);
}

void Transform::SetLocalScaleWithoutNotification(const Vector3f& scale, uint64_t extraChanged)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy != nullptr)
        SetLocalS(access, ToFloat3(scale), extraChanged);
}

void Transform::SetLocalPositionIgnoringSpecificSystems(const Vector3f& position, uint64_t systems)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return;
    // The marking runs as usual; the ignored systems' bits are taken back
    // from the subtree afterwards, keeping what they had before.
    TransformHierarchy& h = *access.hierarchy;
    const uint32_t count = h.deepChildCounts[access.index];
    dynamic_array<uint64_t> previous(kMemTempAlloc);
    previous.resize_uninitialized(count);
    uint32_t slot = access.index;
    for (uint32_t i = 0; i < count; ++i, slot = uint32_t(h.nextIndices[slot]))
        previous[i] = h.changedSystems[slot] & systems;
    const uint64_t combinedBefore = h.combinedChangedSystems;
    if (!SetLocalT(access, ToFloat3(position)))
        return;
    slot = access.index;
    for (uint32_t i = 0; i < count; ++i, slot = uint32_t(h.nextIndices[slot]))
        h.changedSystems[slot] = (h.changedSystems[slot] & ~systems) | previous[i];
    h.combinedChangedSystems = (h.combinedChangedSystems & ~systems) | (combinedBefore & systems);
}

// ---------------------------------------------------------------------------
// World values

Vector3f Transform::GetPosition()
{
    TransformAccess access = GetTransformAccess();
    return access.hierarchy != nullptr ? ToVector3f(CalculateGlobalPosition(access)) : m_LocalPosition;
}

Quaternionf Transform::GetRotation()
{
    TransformAccess access = GetTransformAccess();
    return access.hierarchy != nullptr ? ToQuaternionf(CalculateGlobalRotation(access)) : m_LocalRotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
    {
        position = m_LocalPosition;
        rotation = m_LocalRotation;
        return;
    }
    math::float3 t;
    math::float4 q;
    CalculateGlobalPositionAndRotation(access, t, q);
    position = ToVector3f(t);
    rotation = ToQuaternionf(q);
}

Matrix3x3f Transform::GetWorldScale()
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return Matrix3x3f(m_LocalScale.x, 0.0f, 0.0f, 0.0f, m_LocalScale.y, 0.0f, 0.0f, 0.0f, m_LocalScale.z);
    return ToMatrix3x3f(CalculateGlobalSM(access, CalculateGlobalRotation(access)));
}

Vector3f Transform::GetWorldScaleLossy()
{
    const Matrix3x3f scale = GetWorldScale();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

Matrix4x4f Transform::GetLocalToWorldMatrix()
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return ToMatrix4x4f(math::affineX(ToFloat3(m_LocalPosition), ToFloat4(m_LocalRotation), ToFloat3(m_LocalScale)));
    return ToMatrix4x4f(CalculateGlobalMatrix(access));
}

Matrix4x4f Transform::GetWorldToLocalMatrix()
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
    {
        Matrix4x4f inverse;
        InvertMatrix4x4_General3D(GetLocalToWorldMatrix().m_Data, inverse.m_Data);
        return inverse;
    }
    return ToMatrix4x4f(CalculateGlobalMatrixInverse(access));
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale()
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    return ToMatrix4x4f(math::affineX(ToFloat3(position), ToFloat4(rotation), math::float3(1.0f)));
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale()
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    // The rigid inverse: R^T and -R^T t.
    const math::float3x3 rt = math::transpose(math::quatToMatrix(ToFloat4(rotation)));
    return ToMatrix4x4f(math::affineX(rt, -math::mul(rt, ToFloat3(position))));
}

Vector3f Transform::TransformPoint(const Vector3f& point)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return point;
    return ToVector3f(TransformInternal::TransformPoint(access, ToFloat3(point)));
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return point;
    return ToVector3f(InverseTransformPosition(access, ToFloat3(point)));
}

Vector3f Transform::TransformDirection(const Vector3f& direction)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return direction;
    return ToVector3f(TransformInternal::TransformDirection(access, ToFloat3(direction)));
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return direction;
    return ToVector3f(TransformInternal::InverseTransformDirection(access, ToFloat3(direction), false));
}

Vector3f Transform::TransformVector(const Vector3f& vector)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return vector;
    const math::affineX world = CalculateGlobalMatrix(access);
    return ToVector3f(math::mul(world.rs, ToFloat3(vector)));
}

Vector3f Transform::InverseTransformVector(const Vector3f& vector)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return vector;
    return ToVector3f(TransformInternal::InverseTransformVector(access, ToFloat3(vector)));
}

Vector3f Transform::TransformPointWithLocalOffset(const Vector3f& point, const Vector3f& offset)
{
    const Vector3f offsetPoint = TransformPoint(offset);
    const Vector3f position = GetPosition();
    return Vector3f(point.x - offsetPoint.x + position.x, point.y - offsetPoint.y + position.y, point.z - offsetPoint.z + position.z);
}

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
    {
        m_LocalPosition = position;
        return;
    }
    math::float3 local = ToFloat3(position);
    if (Transform* father = m_Father.Get())
        local = InverseTransformPosition(father->GetTransformAccess(), local);
    SetLocalT(access, local);
}

void Transform::SetPosition(const Vector3f& position)
{
    SetPositionWithoutNotification(position);
    QueueChanges();
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
    {
        m_LocalRotation = rotation;
        return;
    }
    math::float4 local = ToFloat4(rotation);
    if (Transform* father = m_Father.Get())
        local = InverseTransformRotation(father->GetTransformAccess(), local);
    SetLocalR(access, local);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    SetRotationWithoutNotification(rotation);
    QueueChanges();
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
    {
        m_LocalPosition = position;
        m_LocalRotation = rotation;
        return;
    }
    math::float3 t = ToFloat3(position);
    math::float4 q = ToFloat4(rotation);
    if (Transform* father = m_Father.Get())
        InverseTransformPositionAndRotation(father->GetTransformAccess(), t, q);
    if (SetLocalTR(access, t, q))
        QueueChanges();
}

void Transform::SetPositionWithLocalOffset(const Vector3f& point, const Vector3f& offset)
{
    SetPosition(TransformPointWithLocalOffset(point, offset));
}

void Transform::RotateAround(const Vector3f& worldAxis, float radians)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy != nullptr && TransformInternal::RotateAround(access, ToFloat3(worldAxis), radians))
        QueueChanges();
}

void Transform::RotateAroundLocal(const Vector3f& axis, float radians)
{
    const float squaredLength = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z;
    if (squaredLength <= 0.00001f)
        return;
    const float inverseLength = 1.0f / sqrtf(squaredLength);
    const float s = sinf(radians * 0.5f) * inverseLength;
    const Quaternionf turn(axis.x * s, axis.y * s, axis.z * s, cosf(radians * 0.5f));
    const Quaternionf local = GetLocalRotation();
    SetLocalRotation(turn * local);
}

// ---------------------------------------------------------------------------
// Change dispatch

void Transform::QueueChanges()
{
    TransformAccess access = GetTransformAccessNoSync();
    if (access.hierarchy != nullptr && TransformChangeDispatch::gTransformChangeDispatch != nullptr)
        ChangeDispatch().QueueTransformChangeIfHasChanged(*access.hierarchy);
}

void Transform::SendTransformChangedScale()
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return;
    const TransformHierarchy& h = *access.hierarchy;
    OnTransformChangedMask(access, h.scaleChangeMask | h.localTRSChangeMask, 0,
        h.positionChangeMask | h.rotationChangeMask | h.scaleChangeMask);
    QueueChanges();
}

bool Transform::GetHasChangedDeprecated()
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr || !gHasChangedDeprecatedSystem.IsValid())
        return false;
    return (access.hierarchy->changedSystems[access.index] & gHasChangedDeprecatedSystem.Mask()) != 0;
}

void Transform::SetHasChangedDeprecated(bool value)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr || !gHasChangedDeprecatedSystem.IsValid())
        return;
    SetSelfTransformHasChanged_Deprecated(access, gHasChangedDeprecatedSystem.Mask(), value);
}

void Transform::SetIsDispatchInterested(TransformChangeSystemHandle handle, bool interested)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy != nullptr && TransformChangeDispatch::gTransformChangeDispatch != nullptr)
        ChangeDispatch().SetSystemInterested(access, handle, interested);
}

void Transform::SetIsHierarchyDispatchInterested(TransformHierarchyChangeSystemHandle handle, bool interested)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy != nullptr)
        TransformHierarchyChangeDispatch::SetSystemInterested(access, handle, interested);
}

void Transform::RegisterChangeSystemInterests()
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy != nullptr)
        RecalculatePermanentInterests(*this, access);
}

void Transform::OnAddComponent(Ozmar::Component* component)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr || component == nullptr)
        return;
    if (TransformChangeDispatch::gTransformChangeDispatch != nullptr)
        ChangeDispatch().AddPermanentInterests(access, component->GetType());
    if (gTransformHierarchyChangeDispatch != nullptr)
        gTransformHierarchyChangeDispatch->AddPermanentInterests(access, component->GetType());
}

void Transform::OnRemoveComponent(Ozmar::Component* component)
{
    // The component is still listed when the message comes: the
    // recalculation leaves out exactly the one being removed.
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr || component == nullptr || GetGameObjectPtr() == nullptr)
        return;
    const GameObject& gameObject = GetGameObject();
    uint64_t changeInterests = ChangeDispatch().GetPermanentInterestsForType(GetType());
    uint32_t hierarchyInterests = gTransformHierarchyChangeDispatch != nullptr ? gTransformHierarchyChangeDispatch->GetPermanentInterestsForType(GetType()) : 0;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Ozmar::Component* other = gameObject.GetComponentPtrAtIndex(i);
        if (other == component || other == nullptr || other->Is<Transform>())
            continue;
        changeInterests |= ChangeDispatch().GetPermanentInterestsForType(other->GetType());
        if (gTransformHierarchyChangeDispatch != nullptr)
            hierarchyInterests |= gTransformHierarchyChangeDispatch->GetPermanentInterestsForType(other->GetType());
    }
    ChangeDispatch().ApplyPermanentInterests(access, changeInterests);
    if (gTransformHierarchyChangeDispatch != nullptr)
        gTransformHierarchyChangeDispatch->ApplyPermanentInterests(access, hierarchyInterests);
}

uint64_t GetCloneChangeSystemInterestsMask()
{
    return TransformChangeDispatch::gTransformChangeDispatch != nullptr ? ChangeDispatch().GetPermanentInterestSystems() : 0;
}

uint64_t GetCloneChangeSystemChangesMask()
{
    return gHasChangedDeprecatedSystem.IsValid() ? gHasChangedDeprecatedSystem.Mask() : 0;
}

uint32_t GetCloneHierarchyChangeSystemInterestsMask()
{
    return gTransformHierarchyChangeDispatch != nullptr ? gTransformHierarchyChangeDispatch->GetPermanentInterestSystems() : 0;
}

void Transform::RemoveDeregisteredChangeSystemsFromAllTransforms()
{
    if (TransformChangeDispatch::gTransformChangeDispatch == nullptr)
        return;
    const uint64_t registered = ChangeDispatch().GetRegisteredSystems();
    const uint32_t registeredHierarchy = gTransformHierarchyChangeDispatch != nullptr ? gTransformHierarchyChangeDispatch->GetRegisteredSystems() : 0;
    dynamic_array<Object*, 0> transforms(kMemTempAlloc);
    Object::FindObjectsOfType(TypeOf<Transform>(), transforms);
    for (Object* object : transforms)
    {
        TransformAccess access = static_cast<Transform*>(object)->GetTransformAccess();
        if (access.hierarchy == nullptr)
            continue;
        TransformHierarchy& h = *access.hierarchy;
        ChangeDispatch().InitTransformHierarchyTRSChangedMasks(h);
        h.changedSystems[access.index] &= registered;
        h.interestedSystems[access.index] &= registered;
        h.combinedChangedSystems &= registered;
        h.combinedInterestedSystems &= registered;
        h.interestedHierarchySystems[access.index] &= registeredHierarchy;
    }
}

// ---------------------------------------------------------------------------
// Messages

void Transform::SendTransformParentChanged()
{
    if (GetGameObjectPtr() != nullptr)
        GetGameObject().TransformParentHasChanged();
    MessageData data;
    BroadcastMessageAny(kTransformParentChanged, data);
}

void Transform::SendTransformChildrenChanged()
{
    SendToGameObject(m_Father.Get(), kTransformChildrenChanged);
}

void Transform::BroadcastMessageAny(const MessageIdentifier& message, MessageData& data)
{
    TransformWalk::PreOrder(*this, [&message, &data](Transform& transform) { transform.SendMessageAny(message, data); });
}

// ---------------------------------------------------------------------------
// Serialized values

void Transform::ApplyRuntimeToSerializedData()
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return;
    const math::trsX& trs = access.hierarchy->localTRS[access.index];
    m_LocalPosition = ToVector3f(trs.t);
    m_LocalRotation = ToQuaternionf(trs.q);
    m_LocalScale = ToVector3f(trs.s);
}

void Transform::ApplySerializedToRuntimeData()
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return;
    InitLocalTRS(access, ToFloat3(m_LocalPosition), ToFloat4(m_LocalRotation), ToFloat3(m_LocalScale));
}

// ---------------------------------------------------------------------------
// Life cycle

void Transform::Reset()
{
    Super::Reset();
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
}

void Transform::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (m_HierarchyAccess.hierarchy == nullptr)
        RebuildTransformHierarchy();
    TransformAccess access = GetTransformAccess();
    if (mode == kDefaultAwakeFromLoad && access.hierarchy != nullptr)
    {
        ApplySerializedToRuntimeData();
        const TransformHierarchy& h = *access.hierarchy;
        OnTransformChangedMask(access, h.positionChangeMask | h.rotationChangeMask | h.scaleChangeMask | h.localTRSChangeMask, 0,
            h.positionChangeMask | h.rotationChangeMask | h.scaleChangeMask);
        QueueChanges();
    }
    if (!m_SceneRootNode.IsInList())
    {
        RuntimeSceneManager& sceneManager = GetSceneManager();
        OzmarScene* scene = sceneManager.GetIntegratingScene();
        if (scene == nullptr)
            scene = sceneManager.GetActiveScene();
        if (scene != nullptr && IsSceneRoot())
        {
            OzmarScene::AddRootToScene(*scene, *this);
            if (GetGameObjectPtr() != nullptr)
                sceneManager.OnGameObjectChangedScene(GetGameObject(), scene, nullptr);
        }
    }
}

void Transform::CutLooseComponents(TransformHierarchy& hierarchy, uint32_t index)
{
    const uint32_t count = hierarchy.deepChildCounts[index];
    uint32_t slot = index;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (Transform* transform = hierarchy.transformPointers[slot])
            transform->m_HierarchyAccess = TransformAccess::Null();
        hierarchy.transformPointers[slot] = nullptr;
        slot = uint32_t(hierarchy.nextIndices[slot]);
    }
}

void Transform::MainThreadCleanup()
{
    if (m_Father.Get() == nullptr)
        OzmarScene::RemoveRootFromScene(*this, false);
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
    {
        Super::MainThreadCleanup();
        return;
    }
    if (access.index != 0)
    {
        // A child destroyed on its own: leave the parent's block whole.
        RemoveFromParent(kRemoveFromParentForDestruction);
        Super::MainThreadCleanup();
        return;
    }
    DispatchHierarchy(access, TransformHierarchyChangeDispatch::kInterestDestruction, false);
    CutLooseComponents(*access.hierarchy, 0);
    DestroyTransformHierarchy(access.hierarchy);
    Super::MainThreadCleanup();
}

void Transform::CheckConsistency()
{
    Super::CheckConsistency();

    float* values[] = { &m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w, &m_LocalPosition.x,
        &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x, &m_LocalScale.y, &m_LocalScale.z };
    for (float* value : values)
    {
        if (!isfinite(*value))
            *value = 0.0f;
    }
    const Quaternionf& q = m_LocalRotation;
    const float length = sqrtf(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length < 0.00001f)
        m_LocalRotation = Quaternionf::identity();
    else if (fabsf(length - 1.0f) >= 0.00001f)
        m_LocalRotation = Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);

    if (Transform* father = m_Father.Get())
    {
        if (father->Find(this) == father->m_Children.end())
            father->m_Children.push_back(ImmediatePtr<Transform>(this));
    }

    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i].Get();
        if (child == nullptr)
        {
            DebugStringToFile("CheckConsistency: Transform child can't be loaded", __FILE__, __LINE__, -1, kError, GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        if (child->m_Father.Get() != this)
        {
            DebugStringToFile("CheckConsistency: Transform child has another parent", __FILE__, __LINE__, -1, kError, child->GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        bool removedDuplicates = false;
        for (size_t j = m_Children.size(); j-- > i + 1;)
        {
            if (m_Children[j].Get() == child)
            {
                m_Children.erase(m_Children.begin() + j);
                removedDuplicates = true;
            }
        }
        if (removedDuplicates)
            DebugStringToFile("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent",
                __FILE__, __LINE__, -1, kError, child->GetInstanceID());
        ++i;
    }
}

// ---------------------------------------------------------------------------
// Blocks

void Transform::RebuildTransformHierarchy()
{
    Transform& root = TransformWalk::FindRoot(*this);
    dynamic_array<Transform*> nodes(kMemTempAlloc);
    dynamic_array<uint32_t> subtreeEnds(kMemTempAlloc);
    TransformWalk::CollectPreOrder(root, nodes, subtreeEnds);
    const uint32_t count = uint32_t(nodes.size());
    TransformHierarchy* hierarchy = CreateTransformHierarchy(count, root.GetMemoryLabel());
    AllocateTransformThread(*hierarchy, 0, count - 1);

    // Every block the transforms came from; freed once all are copied.
    dynamic_array<TransformHierarchy*> oldBlocks(kMemTempAlloc);
    const uint64_t hasChangedMask = GetCloneChangeSystemChangesMask();
    for (uint32_t slot = 0; slot < count; ++slot)
    {
        Transform& transform = *nodes[slot];
        const TransformAccess old = transform.m_HierarchyAccess;
        transform.m_HierarchyAccess = TransformAccess{ hierarchy, slot };
        hierarchy->transformPointers[slot] = &transform;
        hierarchy->deepChildCounts[slot] = subtreeEnds[slot] - slot;
        Transform* father = transform.m_Father.Get();
        hierarchy->parentIndices[slot] = slot == 0 || father == nullptr ? -1 : int32_t(father->m_HierarchyAccess.index);
        if (old.hierarchy != nullptr)
        {
            if (std::find(oldBlocks.begin(), oldBlocks.end(), old.hierarchy) == oldBlocks.end())
            {
                CompleteFence(old.hierarchy);
                oldBlocks.push_back(old.hierarchy);
            }
            hierarchy->localTRS[slot] = old.hierarchy->localTRS[old.index];
            hierarchy->transformTypes[slot] = old.hierarchy->transformTypes[old.index];
            hierarchy->changedSystems[slot] = old.hierarchy->changedSystems[old.index];
            hierarchy->interestedSystems[slot] = old.hierarchy->interestedSystems[old.index];
            hierarchy->interestedHierarchySystems[slot] = old.hierarchy->interestedHierarchySystems[old.index];
            old.hierarchy->transformPointers[old.index] = nullptr;
        }
        else
        {
            InitLocalTRS(transform.m_HierarchyAccess, ToFloat3(transform.m_LocalPosition), ToFloat4(transform.m_LocalRotation),
                ToFloat3(transform.m_LocalScale));
            hierarchy->changedSystems[slot] = hasChangedMask;
            hierarchy->interestedSystems[slot] = hasChangedMask;
            hierarchy->interestedHierarchySystems[slot] = 0;
            RecalculatePermanentInterests(transform, transform.m_HierarchyAccess);
        }
        hierarchy->combinedChangedSystems |= hierarchy->changedSystems[slot];
        hierarchy->combinedInterestedSystems |= hierarchy->interestedSystems[slot];
    }
    // Slots were handed out in walk order, so the used thread is 0, 1, 2, ...

    QueueChanges();
    for (TransformHierarchy* old : oldBlocks)
    {
        // Transforms of an old block that are not in this tree any more
        // (links broken on load) are cut loose with it.
        for (int32_t slot = 0; slot != -1; slot = old->nextIndices[slot])
        {
            if (Transform* stray = old->transformPointers[slot])
                stray->m_HierarchyAccess = TransformAccess::Null();
        }
        DestroyTransformHierarchy(old);
    }
    DispatchHierarchy(TransformAccess{ hierarchy, 0 }, TransformHierarchyChangeDispatch::kInterestTransformAccess, false);
}

void Transform::SetHierarchyCapacity(size_t capacity)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr || capacity == access.hierarchy->capacity)
        return;
    PROFILER_AUTO(gSetHierarchyCapacityMarker);
    TransformHierarchy* old = access.hierarchy;
    Transform& root = *old->transformPointers[0];
    TransformHierarchy* hierarchy = CreateTransformHierarchy(uint32_t(capacity), root.GetMemoryLabel());
    CopyTransformSubhierarchy(*old, 0, *hierarchy, 0, 0, 0, false);
    UpdateTransformAccessors(*hierarchy, 0);
    DestroyTransformHierarchy(old);
    if (TransformChangeDispatch::gTransformChangeDispatch != nullptr)
        ChangeDispatch().QueueTransformChangeIfHasChanged(*hierarchy);
    DispatchHierarchy(TransformAccess{ hierarchy, 0 }, TransformHierarchyChangeDispatch::kInterestTransformAccess, false);
}

void Transform::EnsureCapacityIncrease(uint32_t count)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return;
    const uint32_t needed = access.hierarchy->deepChildCounts[0] + count;
    if (needed > access.hierarchy->capacity)
        SetHierarchyCapacity(size_t(needed * 2u));
}

void Transform::ClearTransformHierarchyAndApplyToSerializedData()
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr)
        return;
    TransformHierarchy& h = *access.hierarchy;
    DispatchHierarchy(TransformAccess{ &h, 0 }, TransformHierarchyChangeDispatch::kInterestHierarchyClear, false);
    const uint32_t count = h.deepChildCounts[0];
    uint32_t slot = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (Transform* transform = h.transformPointers[slot])
        {
            transform->ApplyRuntimeToSerializedData();
            transform->m_HierarchyAccess = TransformAccess::Null();
        }
        slot = uint32_t(h.nextIndices[slot]);
    }
    DestroyTransformHierarchy(&h);
}

void Transform::HandOverHierarchySlot(Transform& replacement)
{
    const TransformAccess access = GetTransformAccess();
    if (access.hierarchy != nullptr)
        access.hierarchy->transformPointers[access.index] = &replacement;
    replacement.m_HierarchyAccess = access;
    m_HierarchyAccess = TransformAccess::Null();
}

void Transform::InstantiateTransformSubhierarchyInternal(TransformHierarchy& hierarchy, Transform** sources, int* slotMap, uint32_t startSlot)
{
    for (int32_t slot = int32_t(startSlot); slot != -1; slot = hierarchy.nextIndices[slot])
    {
        Transform& clone = *hierarchy.transformPointers[slot];
        clone.m_HierarchyAccess = TransformAccess{ &hierarchy, uint32_t(slot) };
        const int32_t parentSlot = hierarchy.parentIndices[slot];
        clone.m_Father = parentSlot == -1 ? nullptr : hierarchy.transformPointers[parentSlot];
        const Transform& source = *sources[slot];
        clone.m_Children.resize_initialized(source.m_Children.size(), ImmediatePtr<Transform>());
        for (size_t i = 0; i < source.m_Children.size(); ++i)
        {
            const uint32_t sourceChildSlot = source.m_Children[i]->m_HierarchyAccess.index;
            clone.m_Children[i] = hierarchy.transformPointers[slotMap[sourceChildSlot]];
        }
    }
}

bool Transform::ValidateHierarchy(TransformHierarchy& hierarchy)
{
    CompleteFence(&hierarchy);
    // 1 used by a visited transform, 2 on the free thread.
    dynamic_array<uint8_t> marks(hierarchy.capacity, uint8_t(0), kMemTempAlloc);
    uint32_t visited = 0;
    bool valid = true;
    TransformWalk::PreOrder(*this, [&](Transform& transform) {
        const TransformAccess access = transform.m_HierarchyAccess;
        if (!valid || access.hierarchy != &hierarchy || access.index >= hierarchy.capacity || marks[access.index] != 0 ||
            hierarchy.transformPointers[access.index] != &transform)
        {
            valid = false;
            return;
        }
        marks[access.index] = 1;
        ++visited;
        const Transform* father = transform.m_Father.Get();
        if (father != nullptr && father->m_HierarchyAccess.hierarchy != &hierarchy)
            valid = false;
        else if (hierarchy.parentIndices[access.index] != (father != nullptr ? int32_t(father->m_HierarchyAccess.index) : -1))
            valid = false;
        if (transform.GetGameObjectPtr() == nullptr)
            return;
        const GameObject& gameObject = transform.GetGameObject();
        if (TransformChangeDispatch::gTransformChangeDispatch != nullptr &&
            !ChangeDispatch().ValidateInterests(access, ChangeDispatch().CalculatePermanentInterests(transform.GetType(), TypeOf<Transform>(), gameObject)))
            valid = false;
        if (gTransformHierarchyChangeDispatch != nullptr &&
            !gTransformHierarchyChangeDispatch->ValidateInterests(access,
                gTransformHierarchyChangeDispatch->CalculatePermanentInterests(transform.GetType(), TypeOf<Transform>(), gameObject)))
            valid = false;
    });
    if (!valid || visited != hierarchy.deepChildCounts[m_HierarchyAccess.index])
        return false;

    uint32_t freeCount = 0;
    for (uint32_t slot = hierarchy.firstFreeIndex; slot != kNoSlot; slot = uint32_t(hierarchy.nextIndices[slot]))
    {
        if (slot >= hierarchy.capacity || marks[slot] != 0 || freeCount == hierarchy.capacity)
            return false;
        marks[slot] = 2;
        ++freeCount;
    }
    if (m_HierarchyAccess.index == 0 && m_Father.Get() == nullptr)
        return visited + freeCount == hierarchy.capacity;
    return true;
}

// ---------------------------------------------------------------------------
// Parenting and order

void Transform::RemoveFromParentList()
{
    Transform* father = m_Father.Get();
    if (father == nullptr)
        return;
    TransformComList& siblings = father->m_Children;
    if (!siblings.empty() && siblings.back().Get() == this)
    {
        siblings.resize_uninitialized(siblings.size() - 1);
        return;
    }
    for (size_t i = 0; i < siblings.size(); ++i)
    {
        if (siblings[i].Get() == this)
        {
            siblings.erase(siblings.begin() + i);
            return;
        }
    }
}

void Transform::MoveSubtreeForNewParent(Transform* oldParent, Transform* newParent, uint32_t after, uint32_t& hierarchyInterest)
{
    TransformAccess own = m_HierarchyAccess;
    TransformHierarchy& ownBlock = *own.hierarchy;
    const uint32_t n = ownBlock.deepChildCounts[own.index];
    const uint32_t last = GetLastSlotOfSubtree(ownBlock, own.index);
    const MemLabelId label = GetMemoryLabel();

    if (oldParent == nullptr)
    {
        // A root joins a parent.
        TransformHierarchy& target = *newParent->m_HierarchyAccess.hierarchy;
        uint32_t first = 0, lastNew = 0;
        AddTransformSubhierarchy(ownBlock, 0, target, first, lastNew, 0, 0, 0, false);
        InsertTransformThreadAfter(target, after, first, lastNew);
        UpdateDeepChildCountUpwards(target, int32_t(newParent->m_HierarchyAccess.index), int32_t(n));
        UpdateTransformAccessors(target, first);
        DestroyTransformHierarchy(&ownBlock);
        hierarchyInterest = TransformHierarchyChangeDispatch::kInterestTransformAccess | TransformHierarchyChangeDispatch::kInterestParentHierarchy;
        return;
    }
    const int32_t oldParentSlot = int32_t(oldParent->m_HierarchyAccess.index);
    if (newParent == nullptr)
    {
        // A child becomes a root.
        TransformHierarchy* target = CreateTransformHierarchy(n, label);
        CopyTransformSubhierarchy(ownBlock, own.index, *target, 0, 0, 0, false);
        DetachTransformThread(ownBlock, own.index, last);
        FreeTransformThread(ownBlock, own.index, last);
        UpdateDeepChildCountUpwards(ownBlock, oldParentSlot, -int32_t(n));
        UpdateTransformAccessors(*target, 0);
        hierarchyInterest = TransformHierarchyChangeDispatch::kInterestTransformAccess | TransformHierarchyChangeDispatch::kInterestParentHierarchy;
        return;
    }
    TransformHierarchy& target = *newParent->m_HierarchyAccess.hierarchy;
    if (&target == &ownBlock)
    {
        DetachTransformThread(ownBlock, own.index, last);
        UpdateDeepChildCountUpwards(ownBlock, oldParentSlot, -int32_t(n));
        InsertTransformThreadAfter(ownBlock, after, own.index, last);
        UpdateDeepChildCountUpwards(ownBlock, int32_t(newParent->m_HierarchyAccess.index), int32_t(n));
        UpdateTransformAccessors(ownBlock, own.index);
        hierarchyInterest = TransformHierarchyChangeDispatch::kInterestParentHierarchy;
        return;
    }
    uint32_t first = 0, lastNew = 0;
    AddTransformSubhierarchy(ownBlock, own.index, target, first, lastNew, 0, 0, 0, false);
    DetachTransformThread(ownBlock, own.index, last);
    FreeTransformThread(ownBlock, own.index, last);
    UpdateDeepChildCountUpwards(ownBlock, oldParentSlot, -int32_t(n));
    InsertTransformThreadAfter(target, after, first, lastNew);
    UpdateDeepChildCountUpwards(target, int32_t(newParent->m_HierarchyAccess.index), int32_t(n));
    UpdateTransformAccessors(target, first);
    hierarchyInterest = TransformHierarchyChangeDispatch::kInterestTransformAccess | TransformHierarchyChangeDispatch::kInterestParentHierarchy;
}

bool Transform::SetParent(Transform* newParent, SetParentOption option)
{
    PROFILER_AUTO(gSetParentMarker);
    if (m_HierarchyAccess.hierarchy == nullptr)
        RebuildTransformHierarchy();
    if (newParent != nullptr && newParent->m_HierarchyAccess.hierarchy == nullptr)
        newParent->RebuildTransformHierarchy();
    CompleteFence(m_HierarchyAccess.hierarchy);
    if (newParent != nullptr)
        CompleteFence(newParent->m_HierarchyAccess.hierarchy);

    Transform* oldParent = m_Father.Get();
    if (newParent == oldParent)
        return true;
    if (IsBeingDestroyed(this))
    {
        DebugStringToFile(Format("Cannot set the parent of the GameObject '%s' while it is being destroyed.", GetName()), __FILE__, __LINE__, -1,
            kError, GetInstanceID());
        return false;
    }
    if (IsBeingDestroyed(newParent))
    {
        DebugStringToFile(Format("Cannot set the parent of the GameObject '%s' while its new parent '%s' is being destroyed", GetName(),
                              newParent->GetName()),
            __FILE__, __LINE__, -1, kError, GetInstanceID());
        return false;
    }
    if (IsActivating(oldParent) || IsActivating(newParent))
    {
        DebugStringToFile(Format("Cannot set the parent of the GameObject '%s' while activating or deactivating the parent GameObject '%s'.", GetName(),
                              GameObjectName(oldParent != nullptr ? oldParent : newParent)),
            __FILE__, __LINE__, -1, kError, GetInstanceID());
        return false;
    }
    if (IsChildOrSameTransform(newParent, this))
        return false;

    MessageData noData;
    BroadcastMessageAny(kBeforeTransformParentChanged, noData);

    math::float3 worldPosition;
    math::float4 worldRotation;
    math::float3x3 worldScale;
    const bool keepWorldPose = (option & kKeepWorldPose) != 0;
    // A rect transform keeps its world-space rectangle as well.
    UI::RectTransform* rect = keepWorldPose && Is<UI::RectTransform>() ? static_cast<UI::RectTransform*>(this) : nullptr;
    Vector3f rectPosition;
    Vector2f rectSize;
    if (rect != nullptr)
        rect->GetWorldSpace(rectPosition, rectSize);
    if (keepWorldPose)
    {
        CalculateGlobalPositionAndRotation(m_HierarchyAccess, worldPosition, worldRotation);
        worldScale = CalculateGlobalSM(m_HierarchyAccess, worldRotation);
    }
    OzmarScene* previousScene = GetScene();

    RemoveFromParentList();
    uint32_t after = 0;
    if (newParent != nullptr)
    {
        if (oldParent == nullptr || oldParent->m_HierarchyAccess.hierarchy != newParent->m_HierarchyAccess.hierarchy)
            newParent->EnsureCapacityIncrease(m_HierarchyAccess.hierarchy->deepChildCounts[m_HierarchyAccess.index]);
        after = newParent->FindLastChildIndex();
        newParent->m_Children.push_back(ImmediatePtr<Transform>(this));
    }
    m_Father = newParent;

    uint32_t hierarchyInterest = 0;
    MoveSubtreeForNewParent(oldParent, newParent, after, hierarchyInterest);

    TransformAccess access = m_HierarchyAccess;
    OnTransformChangedMask(access, 0,
        ChangeMaskForInterest(TransformChangeDispatch::kInterestTRS | TransformChangeDispatch::kInterestParent), 0);
    QueueChanges();
    if (keepWorldPose)
    {
        SetGlobalMatrixLossy(access, worldPosition, worldRotation, worldScale);
        QueueChanges();
        if (rect != nullptr)
            rect->SetWorldSpace(rectPosition, rectSize, true);
    }

    DispatchHierarchy(access, hierarchyInterest, false);
    if (oldParent != nullptr)
        DispatchHierarchy(oldParent->m_HierarchyAccess, TransformHierarchyChangeDispatch::kInterestChildHierarchy, true);
    if (newParent != nullptr)
        DispatchHierarchy(newParent->m_HierarchyAccess, TransformHierarchyChangeDispatch::kInterestChildHierarchy, true);

    SendTransformParentChanged();
    SendToGameObject(oldParent, kTransformChildrenChanged);
    SendToGameObject(newParent, kTransformChildrenChanged);

    if (oldParent == nullptr)
        OzmarScene::RemoveRootFromScene(*this, false);
    else if (newParent == nullptr && IsSceneRoot() && previousScene != nullptr)
        OzmarScene::AddRootToScene(*previousScene, *this);

    OzmarScene* scene = GetScene();
    if (scene != previousScene && GetGameObjectPtr() != nullptr)
        GetSceneManager().OnGameObjectChangedScene(GetGameObject(), scene, previousScene);
    return true;
}

void Transform::SetSiblingIndexInternal(int index, bool notify)
{
    TransformAccess access = GetTransformAccess();
    Transform* father = m_Father.Get();
    if (father == nullptr)
        return;
    TransformComList& siblings = father->m_Children;
    const int count = int(siblings.size());
    if (index < 0 || index >= count)
        index = count - 1;
    if (siblings[index].Get() == this)
        return;

    RemoveFromParentList();
    siblings.insert(siblings.begin() + index, ImmediatePtr<Transform>(this));
    if (access.hierarchy != nullptr)
    {
        TransformHierarchy& h = *access.hierarchy;
        const uint32_t last = GetLastSlotOfSubtree(h, access.index);
        const uint32_t after = index == 0 ? father->m_HierarchyAccess.index : siblings[index - 1]->FindLastChildIndex();
        DetachTransformThread(h, access.index, last);
        InsertTransformThreadAfter(h, after, access.index, last);
    }
    if (!notify || access.hierarchy == nullptr)
        return;
    DispatchHierarchy(father->m_HierarchyAccess, TransformHierarchyChangeDispatch::kInterestChildHierarchy, true);
    OnTransformChangedMask(access, 0, ChangeMaskForInterest(TransformChangeDispatch::kInterestSiblingOrder), 0);
    QueueChanges();
    SendToGameObject(father, kTransformChildrenChanged);
}

void Transform::MoveAfterSiblingInternal(const Transform* sibling, bool notify)
{
    if (sibling == nullptr)
    {
        SetSiblingIndexInternal(0, notify);
        return;
    }
    if (sibling == this || sibling->m_Father.Get() != m_Father.Get() || m_Father.Get() == nullptr)
        return;
    const int own = GetSiblingIndex();
    int target = sibling->GetSiblingIndex();
    if (target < own)
        target += 1;
    SetSiblingIndexInternal(target, notify);
}

void Transform::RemoveFromParent(RemoveFromParentMode)
{
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy != nullptr)
        DispatchHierarchy(access, TransformHierarchyChangeDispatch::kInterestDestruction, false);
    Transform* father = m_Father.Get();
    if (access.hierarchy == nullptr)
    {
        if (father != nullptr)
            RemoveFromParentList();
        return;
    }
    TransformHierarchy& h = *access.hierarchy;
    if (father == nullptr)
    {
        CutLooseComponents(h, 0);
        DestroyTransformHierarchy(&h);
        return;
    }
    RemoveFromParentList();
    const uint32_t n = h.deepChildCounts[access.index];
    const uint32_t last = GetLastSlotOfSubtree(h, access.index);
    CutLooseComponents(h, access.index);
    DetachTransformThread(h, access.index, last);
    FreeTransformThread(h, access.index, last);
    UpdateDeepChildCountUpwards(h, int32_t(father->m_HierarchyAccess.index), -int32_t(n));
    DispatchHierarchy(father->m_HierarchyAccess, TransformHierarchyChangeDispatch::kInterestChildHierarchy, true);
    SendToGameObject(father, kTransformChildrenChanged);
}

// ---------------------------------------------------------------------------
// Class set-up

namespace
{
    void OnDidAddComponentMessage(void* receiver, int, MessageData& data)
    {
        static_cast<Transform*>(receiver)->OnAddComponent(data.GetData<Ozmar::Component*>());
    }

    void OnDidRemoveComponentMessage(void* receiver, int, MessageData& data)
    {
        static_cast<Transform*>(receiver)->OnRemoveComponent(data.GetData<Ozmar::Component*>());
    }
}

void Transform::InitializeClass()
{
    gGameObjectHierarchyAccess.transformType = TypeOf<Transform>();
    gGameObjectHierarchyAccess.getParentGameObject = &GetParentGameObjectOf;
    gGameObjectHierarchyAccess.getChildCount = &GetChildCountOf;
    gGameObjectHierarchyAccess.getChildGameObject = &GetChildGameObjectOf;
    gGameObjectHierarchyAccess.replaceTransformBegin = &TransformReplacement::ReplaceBegin;
    gGameObjectHierarchyAccess.replaceTransformEnd = &TransformReplacement::ReplaceEnd;
    gGameObjectHierarchyAccess.ensureUniqueTransform = &TransformReplacement::EnsureUniqueTransform;
    SetTransformHierarchyAccess(&gGameObjectHierarchyAccess);

    MessageHandler::Get().RegisterMessageCallback(TypeOf<Transform>(), kDidAddComponent, &OnDidAddComponentMessage, TypeOf<Ozmar::Component>());
    MessageHandler::Get().RegisterMessageCallback(TypeOf<Transform>(), kDidRemoveComponent, &OnDidRemoveComponentMessage, TypeOf<Ozmar::Component>());

    if (TransformChangeDispatch::gTransformChangeDispatch != nullptr)
    {
        gHasChangedDeprecatedSystem = ChangeDispatch().RegisterPermanentInterestSystem("gHasChangedDeprecatedSystem", TypeOf<Transform>(),
            TransformChangeDispatch::kInterestTRS);
        if (gHasChangedDeprecatedSystem.IsValid())
            ChangeDispatch().SetPollOnlySystems(ChangeDispatch().GetPollOnlySystems() | gHasChangedDeprecatedSystem.Mask());
    }
}

void Transform::CleanupClass()
{
    if (TransformChangeDispatch::gTransformChangeDispatch != nullptr && gHasChangedDeprecatedSystem.IsValid())
    {
        ChangeDispatch().SetPollOnlySystems(ChangeDispatch().GetPollOnlySystems() & ~gHasChangedDeprecatedSystem.Mask());
        ChangeDispatch().UnregisterSystem(gHasChangedDeprecatedSystem);
    }
    gHasChangedDeprecatedSystem = TransformChangeSystemHandle();
    if (GetTransformHierarchyAccess() == &gGameObjectHierarchyAccess)
        SetTransformHierarchyAccess(nullptr);
}

void TransformClasses::RegisterClasses()
{
    RegisterOzmarClass<Transform>("Core");
    UI::RegisterRectTransformClass();
}
