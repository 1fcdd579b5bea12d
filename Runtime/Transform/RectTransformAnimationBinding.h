#pragma once
// The animation binding of rect transforms: eleven float properties (the
// local z and the components of the anchored position, the anchors, the size
// delta and the pivot) that animation clips write through the same
// approximate-compare setters as scripts, so a value that does not move does
// no layout. Exists only while the animation module is present. Main thread.

#include "Modules/Animation/GenericPropertyBinding.h"
#include "Runtime/Interfaces/IAnimationBinding.h"

// The custom binding type rect transform curves carry.
const int kRectTransformCustomBindingType = 28;

class RectTransformPropertyBinding : public IAnimationBinding
{
public:
    typedef GenericPropertyBindingT<16> PropertyTable;

    // Takes ownership of the table.
    explicit RectTransformPropertyBinding(PropertyTable* table) : m_Table(table) {}
    ~RectTransformPropertyBinding() override;

    float GetFloatValue(const BoundCurve& curve) const override { return m_Table->GetFloatValue(curve); }
    void SetFloatValue(const BoundCurve& curve, float value) const override { m_Table->SetFloatValue(curve, value); }
    // No object-reference property is bound.
    void SetPPtrValue(const BoundCurve&, int) const override {}
    int GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const core::string& attribute, bool isObjectReference, GenericBinding& binding) const override
    {
        return m_Table->GenerateBinding(attribute, isObjectReference, binding);
    }
    const Ozmar::Type* BindValue(Object& target, const GenericBinding& binding, BoundCurve& curve) const override
    {
        return m_Table->BindValue(target, binding, curve);
    }
    core::string SerializedPropertyPathToCurveAttribute(Object& target, const core::string& path) const override
    {
        return m_Table->SerializedPropertyPathToCurveAttribute(target, path);
    }
    core::string CurveAttributeToSerializedPath(const BoundCurve& curve) const override { return m_Table->CurveAttributeToSerializedPath(curve); }

    RectTransformPropertyBinding(const RectTransformPropertyBinding&) = delete;
    RectTransformPropertyBinding& operator=(const RectTransformPropertyBinding&) = delete;

private:
    PropertyTable* m_Table;
};

// The one binding; null while the animation module is absent.
extern RectTransformPropertyBinding* gRectTransformBinding;

// Creates the binding and registers it with the animation module; nothing
// when the module is absent or the binding exists.
void InitializeRectTransformAnimationBindingInterface();
// Frees the binding; nothing when there is none.
void CleanupRectTransformAnimationBindingInterface();
