#include "Runtime/Transform/RectTransform.h"
#include "Generated/CoreScriptingClasses.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingThread.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Transform/RectTransformAnimationBinding.h"

#include <stdint.h>
#include <string.h>

OZMAR_CLASS_TRAITS_WITH_HOOKS(UI::RectTransform, "UI", "RectTransform", 224, kTypeFlagNone, &UI::RectTransform::InitializeClass, nullptr,
    &UI::RectTransform::CleanupClass)

IMPLEMENT_OBJECT_SERIALIZE(UI::RectTransform)

TransformChangeSystemHandle gRectTransformGlobalTChangeSystem;
TransformHierarchyChangeSystemHandle gRectTransformParentHierarchyChangeSystem;
MessageIdentifier kOnRectTransformRemoved("OnRectTransformRemoved", MessageIdentifier::kSendToScripts);
MessageIdentifier kOnRectTransformDimensionsChange("OnRectTransformDimensionsChange", MessageIdentifier::kSendToScripts);

int UI::RectTransform::s_EnterCounter = 0;

namespace
{
    const int kSetterUlps = 10;

    // Raises the nesting counter for a scope.
    struct EnterScope
    {
        EnterScope() { ++UI::RectTransform::s_EnterCounter; }
        ~EnterScope() { --UI::RectTransform::s_EnterCounter; }
    };

    // NaN counts as different.
    bool Differs(float a, float b) { return !(a == b); }

    bool Differs(const Rectf& a, const Rectf& b)
    {
        return Differs(a.x, b.x) || Differs(a.y, b.y) || Differs(a.width, b.width) || Differs(a.height, b.height);
    }

    bool MovedBeyondTolerance(const Vector2f& a, const Vector2f& b)
    {
        return !UI::CompareApproximatelyUlps(a.x, b.x, kSetterUlps) || !UI::CompareApproximatelyUlps(a.y, b.y, kSetterUlps);
    }

    uint64_t OwnSystemMask()
    {
        return gRectTransformGlobalTChangeSystem.IsValid() ? gRectTransformGlobalTChangeSystem.Mask() : 0;
    }

    UI::RectTransform* AsRectTransform(Transform* transform)
    {
        return transform != nullptr && transform->Is<UI::RectTransform>() ? static_cast<UI::RectTransform*>(transform) : nullptr;
    }

    void OnParentHierarchyChanged(const TransformAccess* transforms, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (UI::RectTransform* rectTransform = AsRectTransform(transforms[i].hierarchy->transformPointers[transforms[i].index]))
            {
                EnterScope enter;
                rectTransform->UpdatePosAndRectRecursive(true, nullptr);
            }
        }
    }

    void OnBeforeTransformParentChangedMessage(void*, int, MessageData&)
    {
        UI::RectTransform::UpdateIfTransformDispatchIsDirty();
    }

    void UpdateRectTransforms()
    {
        UI::RectTransform::UpdateIfTransformDispatchIsDirty();
    }
}

bool UI::CompareApproximatelyUlps(float a, float b, int maxUlps)
{
    int32_t aBits, bBits;
    memcpy(&aBits, &a, 4);
    memcpy(&bBits, &b, 4);
    if ((aBits < 0) != (bBits < 0))
        return a == b;
    // Negative patterns map below zero; in 64 bits the most negative
    // pattern does not overflow.
    const int64_t aValue = aBits < 0 ? -int64_t(aBits) - (int64_t(1) << 31) : int64_t(aBits);
    const int64_t bValue = bBits < 0 ? -int64_t(bBits) - (int64_t(1) << 31) : int64_t(bBits);
    const int64_t difference = aValue > bValue ? aValue - bValue : bValue - aValue;
    return difference <= maxUlps;
}

UI::RectTransform::RectTransform(MemLabelId label, ObjectCreationMode mode)
    : Transform(label, mode)
    , cachedRect(0.0f, 0.0f, 0.0f, 0.0f)
    , m_AnchorMin(0.5f, 0.5f)
    , m_AnchorMax(0.5f, 0.5f)
    , m_AnchoredPosition(0.0f, 0.0f)
    , m_SizeDelta(100.0f, 100.0f)
    , m_Pivot(0.5f, 0.5f)
    , positionFromAnchorsPending(false)
    , rectDirty(true)
{
}

UI::RectTransform::~RectTransform() = default;

// ---------------------------------------------------------------------------
// Layout math

UI::RectTransform* UI::RectTransform::GetParentRectTransform() const
{
    return AsRectTransform(GetParent());
}

void UI::RectTransform::CalculateRefMinMax(Vector2f& min, Vector2f& max)
{
    Rectf parent(0.0f, 0.0f, 0.0f, 0.0f);
    if (RectTransform* parentRect = GetParentRectTransform())
        parent = parentRect->GetRectInternal();
    min = Vector2f(m_AnchorMin.x * parent.width + parent.x, m_AnchorMin.y * parent.height + parent.y);
    max = Vector2f(m_AnchorMax.x * parent.width + parent.x, m_AnchorMax.y * parent.height + parent.y);
}

Rectf UI::RectTransform::CalculateRectInParentSpace()
{
    Vector2f min, max;
    CalculateRefMinMax(min, max);
    return Rectf(min.x + m_AnchoredPosition.x - m_Pivot.x * m_SizeDelta.x, min.y + m_AnchoredPosition.y - m_Pivot.y * m_SizeDelta.y,
        m_SizeDelta.x + (max.x - min.x), m_SizeDelta.y + (max.y - min.y));
}

Rectf UI::RectTransform::CalculateRectInLocalSpace()
{
    const Rectf parentSpace = CalculateRectInParentSpace();
    return Rectf(-parentSpace.width * m_Pivot.x, -parentSpace.height * m_Pivot.y, parentSpace.width, parentSpace.height);
}

Vector2f UI::RectTransform::CalculateLocalPosition2()
{
    Vector2f min, max;
    CalculateRefMinMax(min, max);
    return Vector2f(m_AnchoredPosition.x + min.x + (max.x - min.x) * m_Pivot.x, m_AnchoredPosition.y + min.y + (max.y - min.y) * m_Pivot.y);
}

Vector3f UI::RectTransform::CalculateLocalPosition3()
{
    EnterScope enter;
    const Vector2f position = CalculateLocalPosition2();
    return Vector3f(position.x, position.y, GetLocalPosition().z);
}

// ---------------------------------------------------------------------------
// Rectangle and layout update

const Rectf& UI::RectTransform::GetRectInternal()
{
    if (!rectDirty)
        return cachedRect;
    // Dirty ancestors first, top-down, so that no layout climbs the chain
    // again (loaded chains can be thousands of levels deep).
    dynamic_array<RectTransform*> dirty(kMemTempAlloc);
    for (RectTransform* current = this; current != nullptr && current->rectDirty; current = current->GetParentRectTransform())
        dirty.push_back(current);
    for (size_t i = dirty.size(); i-- > 0;)
    {
        if (dirty[i]->rectDirty)
            dirty[i]->UpdatePosAndRectRecursive(false, nullptr);
    }
    return cachedRect;
}

Rectf UI::RectTransform::GetRect()
{
    EnterScope enter;
    UpdateAnchorPositionIfTransformChanged(true);
    return GetRectInternal();
}

void UI::RectTransform::SetLocalPositionIgnoringOwnSystem(const Vector3f& position)
{
    if (GetTransformAccessNoSync().hierarchy == nullptr)
        SetLocalPosition(position);
    else
        SetLocalPositionIgnoringSpecificSystems(position, OwnSystemMask());
}

uint32_t UI::RectTransform::UpdatePosAndRect(bool)
{
    uint32_t result = 0;
    const Vector3f position = CalculateLocalPosition3();
    const Vector3f current = GetLocalPosition();
    if (Differs(position.x, current.x) || Differs(position.y, current.y) || Differs(position.z, current.z))
    {
        SetLocalPositionIgnoringOwnSystem(position);
        QueueChanges();
        result |= kPositionChanged;
    }
    const Rectf rect = CalculateRectInLocalSpace();
    if (Differs(rect, cachedRect))
    {
        cachedRect = rect;
        result |= kRectChanged;
    }
    rectDirty = false;
    return result;
}

void UI::RectTransform::UpdatePosAndRectRecursive(bool sendMessage, const Rectf* rect)
{
    if (rect != nullptr)
    {
        if (!Differs(*rect, cachedRect))
            return;
        cachedRect = *rect;
        rectDirty = false;
    }
    else if ((UpdatePosAndRect(sendMessage) & kRectChanged) == 0)
        return;

    // Children in order, each subtree before the parent's message; an
    // explicit stack because stored hierarchies can be very deep.
    struct Frame
    {
        RectTransform* rectTransform;
        int nextChild;
    };
    dynamic_array<Frame> stack(kMemTempAlloc);
    stack.push_back(Frame{ this, 0 });
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.nextChild < frame.rectTransform->GetChildrenCount())
        {
            RectTransform* child = AsRectTransform(&frame.rectTransform->GetChild(frame.nextChild++));
            if (child != nullptr && (child->UpdatePosAndRect(sendMessage) & kRectChanged) != 0)
                stack.push_back(Frame{ child, 0 });
            continue;
        }
        RectTransform* done = frame.rectTransform;
        stack.resize_uninitialized(stack.size() - 1);
        if (sendMessage)
        {
            MessageData data;
            done->SendMessageAny(kOnRectTransformDimensionsChange, data);
        }
    }
}

void UI::RectTransform::UpdateAnchorPositionIfTransformChanged(bool sendMessage)
{
    if (s_EnterCounter > 1)
        return;
    const uint64_t mask = OwnSystemMask();
    TransformAccess access = GetTransformAccess();
    if (access.hierarchy == nullptr || mask == 0)
        return;
    TransformHierarchy& h = *access.hierarchy;
    uint32_t top = access.index;
    while (h.parentIndices[top] >= 0 && (h.changedSystems[h.parentIndices[top]] & mask) != 0)
        top = uint32_t(h.parentIndices[top]);

    // Collected first: the updates move transforms and send messages.
    dynamic_array<PPtr<RectTransform> > pending(kMemTempAlloc);
    const uint32_t count = h.deepChildCounts[top];
    int32_t slot = int32_t(top);
    for (uint32_t i = 0; i < count && slot >= 0; ++i, slot = h.nextIndices[slot])
    {
        const bool had = (h.changedSystems[slot] & mask) != 0;
        h.changedSystems[slot] &= ~mask;
        Transform* transform = h.transformPointers[slot];
        if (had && transform != nullptr && transform->GetType() == TypeOf<RectTransform>())
            pending.push_back(PPtr<RectTransform>(static_cast<RectTransform*>(transform)));
    }
    for (const PPtr<RectTransform>& reference : pending)
    {
        if (RectTransform* rectTransform = PPtrToObjectDontLoadNoThreadCheck(reference))
            UpdateRectTransform(*rectTransform, sendMessage);
    }
    QueueChanges();
}

void UI::RectTransform::UpdateRectTransform(RectTransform& rectTransform, bool sendMessage)
{
    if (rectTransform.positionFromAnchorsPending)
    {
        rectTransform.SetLocalPositionIgnoringOwnSystem(rectTransform.CalculateLocalPosition3());
        rectTransform.positionFromAnchorsPending = false;
    }
    Vector2f min, max;
    rectTransform.CalculateRefMinMax(min, max);
    const Vector3f local = rectTransform.GetLocalPosition();
    const Vector2f anchored(local.x - (min.x + (max.x - min.x) * rectTransform.m_Pivot.x),
        local.y - (min.y + (max.y - min.y) * rectTransform.m_Pivot.y));
    if (!sendMessage)
    {
        rectTransform.SetAnchoredPositionWithoutNotification(anchored);
        return;
    }
    EnterScope enter;
    rectTransform.UpdateAnchorPositionIfTransformChanged(true);
    if (MovedBeyondTolerance(anchored, rectTransform.m_AnchoredPosition))
    {
        rectTransform.m_AnchoredPosition = anchored;
        rectTransform.UpdatePosAndRectRecursive(true, nullptr);
    }
}

void UI::RectTransform::UpdateIfTransformDispatchIsDirty()
{
    TransformChangeDispatch* dispatch = TransformChangeDispatch::gTransformChangeDispatch;
    if (dispatch == nullptr || !gRectTransformGlobalTChangeSystem.IsValid())
        return;
    dynamic_array<TransformAccessReadOnly> changed(kMemTempAlloc);
    dispatch->GetAndClearChangedTransforms(gRectTransformGlobalTChangeSystem, changed);
    // By identifier: each update may send messages that destroy others.
    dynamic_array<PPtr<RectTransform> > rectTransforms(kMemTempAlloc);
    for (const TransformAccessReadOnly& access : changed)
    {
        if (RectTransform* rectTransform = AsRectTransform(access.hierarchy->transformPointers[access.index]))
            rectTransforms.push_back(PPtr<RectTransform>(rectTransform));
    }
    for (const PPtr<RectTransform>& reference : rectTransforms)
    {
        RectTransform* rectTransform = PPtrToObjectDontLoadNoThreadCheck(reference);
        if (rectTransform == nullptr)
            continue;
        UpdateRectTransform(*rectTransform, true);
        rectTransform->QueueChanges();
    }
}

Vector2f UI::RectTransform::GetAnchoredPosition()
{
    EnterScope enter;
    UpdateAnchorPositionIfTransformChanged(true);
    return m_AnchoredPosition;
}

bool UI::RectTransform::SetLaidOutValue(Vector2f& field, const Vector2f& value)
{
    EnterScope enter;
    UpdateAnchorPositionIfTransformChanged(true);
    if (!MovedBeyondTolerance(field, value))
        return false;
    field = value;
    UpdatePosAndRectRecursive(true, nullptr);
    return true;
}

bool UI::RectTransform::SetAnchorMin(const Vector2f& value) { return SetLaidOutValue(m_AnchorMin, value); }
bool UI::RectTransform::SetAnchorMax(const Vector2f& value) { return SetLaidOutValue(m_AnchorMax, value); }
bool UI::RectTransform::SetAnchoredPosition(const Vector2f& value) { return SetLaidOutValue(m_AnchoredPosition, value); }
bool UI::RectTransform::SetSizeDelta(const Vector2f& value) { return SetLaidOutValue(m_SizeDelta, value); }
bool UI::RectTransform::SetPivot(const Vector2f& value) { return SetLaidOutValue(m_Pivot, value); }

void UI::RectTransform::GetWorldSpace(Vector3f& position, Vector2f& size)
{
    EnterScope enter;
    UpdateAnchorPositionIfTransformChanged(true);
    const Rectf rect = GetRect();
    size = Vector2f(rect.width, rect.height);
    position = GetPosition();
}

void UI::RectTransform::SetWorldSpace(const Vector3f& position, const Vector2f& size, bool sendMessage)
{
    EnterScope enter;
    const Rectf parentSpace = CalculateRectInParentSpace();
    m_SizeDelta += Vector2f(size.x - parentSpace.width, size.y - parentSpace.height);
    UpdatePosAndRect(false);
    const Vector3f current = GetPosition();
    const Vector3f worldDelta(position.x - current.x, position.y - current.y, position.z - current.z);
    Transform* parent = GetParent();
    const Matrix4x4f worldToLocal = parent != nullptr ? parent->GetWorldToLocalMatrix() : GetWorldToLocalMatrix();
    const Vector3f localDelta = worldToLocal.MultiplyVector3(worldDelta);
    m_AnchoredPosition += Vector2f(localDelta.x, localDelta.y);
    UpdatePosAndRectRecursive(sendMessage, nullptr);
}

void UI::RectTransform::SetLocalPositionZ(float z)
{
    const Vector3f local = GetLocalPosition();
    if (!Differs(z, local.z))
        return;
    const Vector3f position(local.x, local.y, z);
    if (GetTransformAccessNoSync().hierarchy == nullptr)
        SetLocalPosition(position);
    else
        SetLocalPositionWithoutNotification(position);
    AwakeFromLoad(AwakeFromLoadMode(16));
}

void UI::RectTransform::SendReapplyDrivenProperties()
{
    // Driven properties live on the script side; without scripts there is
    // nothing to tell.
    if (GetScriptingManagerPtr() == nullptr || scripting_thread_current() == nullptr)
        return;
    const CoreScriptingClasses* core = GetCoreScriptingClassesIfBuilt();
    if (core == nullptr || core->RectTransform_SendReapplyDrivenProperties == nullptr)
        return;
    ScriptingInvocation invocation(core->RectTransform_SendReapplyDrivenProperties);
    invocation.AddObject(Scripting::ScriptingWrapperFor(this));
    invocation.Invoke<void>();
}

// ---------------------------------------------------------------------------
// Life cycle

void UI::RectTransform::ResetCommon()
{
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
    rectDirty = true;
}

void UI::RectTransform::Reset()
{
    Super::Reset();
    ResetCommon();
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
}

void UI::RectTransform::ResetReplacement()
{
    Super::ResetReplacement();
    ResetCommon();
    SmartReset();
}

void UI::RectTransform::SmartReset()
{
    Super::SmartReset();
    // Only a game object with a sprite renderer is sized to its sprite.
    GameObject* gameObject = GetGameObjectPtr();
    const Ozmar::Type* spriteRendererType = Ozmar::Type::FindTypeByName("SpriteRenderer");
    if (gameObject == nullptr || spriteRendererType == nullptr || gameObject->QueryComponentByType(spriteRendererType) == nullptr)
        return;
    SetSizeDelta(Vector2f(1.0f, 1.0f));
}

void UI::RectTransform::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    EnterScope enter;
    if ((mode & kActivateAwakeFromLoad) != 0)
        UpdateAnchorPositionIfTransformChanged(true);
    positionFromAnchorsPending = true;
    const bool plainAwake = (mode & (1 | kInstantiateOrCreateFromCodeAwakeFromLoad | kActivateAwakeFromLoad)) == 0;
    UpdatePosAndRectRecursive(plainAwake, nullptr);
    positionFromAnchorsPending = false;
    if (plainAwake || mode == kActivateAwakeFromLoad)
        SendReapplyDrivenProperties();
}

void UI::RectTransform::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    if (operation == kDeactivateDestroyComponent)
    {
        MessageData data;
        BroadcastMessageAny(kOnRectTransformRemoved, data);
    }
    SendReapplyDrivenProperties();
}

// ---------------------------------------------------------------------------
// Class set-up

void UI::RectTransform::InitializeClass()
{
    RegisterAllowNameConversion("RectTransform", "m_Position", "m_AnchoredPosition");
    TransformChangeDispatch* dispatch = TransformChangeDispatch::gTransformChangeDispatch;
    if (dispatch != nullptr && !gRectTransformGlobalTChangeSystem.IsValid())
        gRectTransformGlobalTChangeSystem = dispatch->RegisterPermanentInterestSystem("gRectTransformGlobalTChangeSystem",
            TypeOf<RectTransform>(), TransformChangeDispatch::kInterestT);
    if (gTransformHierarchyChangeDispatch != nullptr && !gRectTransformParentHierarchyChangeSystem.IsValid())
        gRectTransformParentHierarchyChangeSystem = gTransformHierarchyChangeDispatch->RegisterPermanentInterestSystem(
            "gRectTransformParentHierarchyChangeSystem", TypeOf<RectTransform>(), TransformHierarchyChangeDispatch::kInterestParentHierarchy,
            OnParentHierarchyChanged);
    REGISTER_PLAYERLOOP_CALL(PostLateUpdate, UpdateRectTransform, UpdateRectTransforms);
    MessageHandler::Get().RegisterMessageCallback(TypeOf<RectTransform>(), kBeforeTransformParentChanged, &OnBeforeTransformParentChangedMessage,
        nullptr);
    InitializeRectTransformAnimationBindingInterface();
}

void UI::RectTransform::CleanupClass()
{
    UNREGISTER_PLAYERLOOP_CALL(PostLateUpdate, UpdateRectTransform);
    CleanupRectTransformAnimationBindingInterface();
}

void UI::RegisterRectTransformClass()
{
    RegisterOzmarClass<RectTransform>("Core");
}
