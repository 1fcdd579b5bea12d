#pragma once
// UI::RectTransform: the transform of user-interface elements. Its local x
// and y are derived from a rectangle laid out inside the parent's rectangle
// (two anchors, an anchored position, a size delta and a pivot) and written
// into the ordinary transform storage, so every reader of transforms sees a
// plain transform. The reverse direction is kept too: a move through the
// ordinary transform interface is turned back into an anchored position at
// the latest in "PostLateUpdate.UpdateRectTransform", or at once when the
// rectangle or the anchored position is read.
//
// Main thread only. s_EnterCounter nests the public operations: the reverse
// update runs only at depth 1 or less, so a layout that moves transforms and
// sends messages to scripts never starts a nested reverse update.

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/VectorTransferMetaFlag.h"
#include "Runtime/Transform/Transform.h"

#include <type_traits>

class RemapPPtrTransfer;

namespace UI
{
    class RectTransform : public Transform
    {
        DECLARE_OBJECT_CLASS(RectTransform, Transform)
        DECLARE_OBJECT_SERIALIZE()
    public:
        // Bits of UpdatePosAndRect's result.
        enum UpdateResult : uint32_t
        {
            kPositionChanged = 1,
            kRectChanged = 2,
        };

        RectTransform(MemLabelId label, ObjectCreationMode mode);
        ~RectTransform() override;

        void AwakeFromLoad(AwakeFromLoadMode mode) override;
        void Reset() override;
        // Sizes to the game object's sprite when it has a sprite renderer.
        void SmartReset() override;
        void Deactivate(DeactivateOperation operation) override;
        // A transform replaced by this one: the anchored position is kept.
        void ResetReplacement() override;

        // The player keeps no driven state.
        void SetDrivenByObject(PPtr<Object>) {}
        Object* GetDrivenByObject() const { return nullptr; }
        void SetDrivenProperties(uint32_t) {}
        uint32_t GetDrivenProperties() const { return 0; }

        // Layout math; a parent that is no rect transform counts as the empty
        // rectangle at the origin.
        void CalculateRefMinMax(Vector2f& min, Vector2f& max);
        Rectf CalculateRectInParentSpace();
        Rectf CalculateRectInLocalSpace();
        Vector2f CalculateLocalPosition2();
        Vector3f CalculateLocalPosition3();

        // The cached rectangle in local space (the pivot is the origin),
        // laid out first when dirty.
        const Rectf& GetRectInternal();
        // The same after applying a pending reverse update.
        Rectf GetRect();
        uint32_t UpdatePosAndRect(bool sendMessage);
        // rect: the rectangle a canvas gives a root canvas; null lays out.
        void UpdatePosAndRectRecursive(bool sendMessage, const Rectf* rect);
        void UpdateAnchorPositionIfTransformChanged(bool sendMessage);
        // The reverse direction: the anchored position from the local position.
        static void UpdateRectTransform(RectTransform& rectTransform, bool sendMessage);
        // Every rect transform whose world position may have changed, reversed.
        static void UpdateIfTransformDispatchIsDirty();

        const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
        const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
        const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
        const Vector2f& GetPivot() const { return m_Pivot; }
        // After a pending reverse update.
        Vector2f GetAnchoredPosition();
        const Vector2f& GetAnchoredPositionInternal() const { return m_AnchoredPosition; }

        // Setters: true when the value moved by more than 10 units in the last
        // place and was laid out with messages; smaller changes are ignored.
        bool SetAnchorMin(const Vector2f& value);
        bool SetAnchorMax(const Vector2f& value);
        bool SetAnchoredPosition(const Vector2f& value);
        bool SetSizeDelta(const Vector2f& value);
        bool SetPivot(const Vector2f& value);
        void SetAnchoredPositionWithoutNotification(const Vector2f& value) { m_AnchoredPosition = value; }

        // World-space rectangle: the pair reparenting with the world pose kept
        // and world-space copies use, so a rect transform keeps its world
        // position and its size.
        void GetWorldSpace(Vector3f& position, Vector2f& size);
        void SetWorldSpace(const Vector3f& position, const Vector2f& size, bool sendMessage);

        float GetLocalPositionZ() { return GetLocalPosition().z; }
        void SetLocalPositionZ(float z);

        void SendReapplyDrivenProperties();

        bool IsRectDirty() const { return rectDirty; }

        static int s_EnterCounter;
        static void InitializeClass();
        static void CleanupClass();

    private:
        // Anchors, size delta and pivot to their defaults; the rectangle dirty.
        void ResetCommon();
        // Local x, y, z without reporting the move to the own change system.
        void SetLocalPositionIgnoringOwnSystem(const Vector3f& position);
        // Stores value and lays out when it moved beyond the tolerance.
        bool SetLaidOutValue(Vector2f& field, const Vector2f& value);
        RectTransform* GetParentRectTransform() const;

        Rectf cachedRect;
        Vector2f m_AnchorMin;
        Vector2f m_AnchorMax;
        Vector2f m_AnchoredPosition;
        Vector2f m_SizeDelta;
        Vector2f m_Pivot;
        bool positionFromAnchorsPending;
        bool rectDirty;
    };

    // Equal within maxUlps units in the last place; values of different sign
    // only when they compare equal (+0 and -0).
    bool CompareApproximatelyUlps(float a, float b, int maxUlps);

    // Part of the transform classes' registration.
    void RegisterRectTransformClass();
}

extern TransformChangeSystemHandle gRectTransformGlobalTChangeSystem;
extern TransformHierarchyChangeSystemHandle gRectTransformParentHierarchyChangeSystem;
extern MessageIdentifier kOnRectTransformRemoved;
extern MessageIdentifier kOnRectTransformDimensionsChange;

template<typename TransferFunction>
void UI::RectTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (std::is_same<TransferFunction, RemapPPtrTransfer>::value)
        return;
    else
    {
        const TransferMetaFlags vector = TransferMetaFlags(kVectorTransferMetaFlag);
        transfer.Transfer(m_AnchorMin, "m_AnchorMin", vector);
        transfer.Transfer(m_AnchorMax, "m_AnchorMax", vector);
        transfer.Transfer(m_AnchoredPosition, "m_AnchoredPosition", vector);
        transfer.Transfer(m_SizeDelta, "m_SizeDelta", vector);
        transfer.Transfer(m_Pivot, "m_Pivot", vector);
        if (transfer.IsReading())
            rectDirty = true;
    }
}
