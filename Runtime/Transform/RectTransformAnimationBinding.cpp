#include "Runtime/Transform/RectTransformAnimationBinding.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/TypeContainer.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Transform/RectTransform.h"

RectTransformPropertyBinding* gRectTransformBinding = nullptr;

namespace
{
    UI::RectTransform& RectOf(Object* target)
    {
        return *static_cast<UI::RectTransform*>(target);
    }

    float GetLocalPositionZ(Object* target) { return RectOf(target).GetLocalPositionZ(); }
    void SetLocalPositionZ(Object* target, float value) { RectOf(target).SetLocalPositionZ(value); }

    // The anchored position with a pending reverse update applied first.
    Vector2f AnchoredPosition(UI::RectTransform& rect) { return rect.GetAnchoredPosition(); }
    Vector2f AnchorMin(UI::RectTransform& rect) { return rect.GetAnchorMin(); }
    Vector2f AnchorMax(UI::RectTransform& rect) { return rect.GetAnchorMax(); }
    Vector2f SizeDelta(UI::RectTransform& rect) { return rect.GetSizeDelta(); }
    Vector2f Pivot(UI::RectTransform& rect) { return rect.GetPivot(); }

    typedef Vector2f (*FieldReader)(UI::RectTransform&);
    typedef bool (UI::RectTransform::*FieldWriter)(const Vector2f&);

    template<FieldReader Read, int Component>
    float GetComponent(Object* target)
    {
        return Read(RectOf(target))[Component];
    }

    // The setter applies a pending reverse update before it compares, so
    // the other component is the up-to-date one.
    template<FieldReader Read, FieldWriter Write, int Component>
    void SetComponent(Object* target, float value)
    {
        UI::RectTransform& rect = RectOf(target);
        Vector2f field = Read(rect);
        field[Component] = value;
        if ((rect.*Write)(field))
            rect.SendReapplyDrivenProperties();
    }

    template<FieldReader Read, FieldWriter Write, int Component>
    void RegisterComponent(RectTransformPropertyBinding::PropertyTable& table, const char* path)
    {
        table.Register(path, &GetComponent<Read, Component>, &SetComponent<Read, Write, Component>, TypeOf<float>());
    }
}

RectTransformPropertyBinding::~RectTransformPropertyBinding()
{
    OZMAR_DELETE(m_Table, kMemAnimation);
}

void InitializeRectTransformAnimationBindingInterface()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || gRectTransformBinding != nullptr)
        return;

    RectTransformPropertyBinding::PropertyTable* table = OZMAR_NEW(RectTransformPropertyBinding::PropertyTable, kMemAnimation)();
    table->Register("m_LocalPosition.z", &GetLocalPositionZ, &SetLocalPositionZ, TypeOf<float>());
    RegisterComponent<&AnchoredPosition, &UI::RectTransform::SetAnchoredPosition, 0>(*table, "m_AnchoredPosition.x");
    RegisterComponent<&AnchoredPosition, &UI::RectTransform::SetAnchoredPosition, 1>(*table, "m_AnchoredPosition.y");
    RegisterComponent<&AnchorMin, &UI::RectTransform::SetAnchorMin, 0>(*table, "m_AnchorMin.x");
    RegisterComponent<&AnchorMin, &UI::RectTransform::SetAnchorMin, 1>(*table, "m_AnchorMin.y");
    RegisterComponent<&AnchorMax, &UI::RectTransform::SetAnchorMax, 0>(*table, "m_AnchorMax.x");
    RegisterComponent<&AnchorMax, &UI::RectTransform::SetAnchorMax, 1>(*table, "m_AnchorMax.y");
    RegisterComponent<&SizeDelta, &UI::RectTransform::SetSizeDelta, 0>(*table, "m_SizeDelta.x");
    RegisterComponent<&SizeDelta, &UI::RectTransform::SetSizeDelta, 1>(*table, "m_SizeDelta.y");
    RegisterComponent<&Pivot, &UI::RectTransform::SetPivot, 0>(*table, "m_Pivot.x");
    RegisterComponent<&Pivot, &UI::RectTransform::SetPivot, 1>(*table, "m_Pivot.y");

    gRectTransformBinding = OZMAR_NEW(RectTransformPropertyBinding, kMemAnimation)(table);
    animation->RegisterIAnimationBinding(TypeOf<UI::RectTransform>(), kRectTransformCustomBindingType, gRectTransformBinding);
}

void CleanupRectTransformAnimationBindingInterface()
{
    if (gRectTransformBinding == nullptr)
        return;
    OZMAR_DELETE(gRectTransformBinding, kMemAnimation);
    gRectTransformBinding = nullptr;
}
