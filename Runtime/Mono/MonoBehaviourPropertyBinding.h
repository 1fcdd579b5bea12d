#pragma once
// The animation binding through which clips switch a script component on
// and off: the one attribute "m_Enabled" on float curves, read as 1 or 0 and
// written as enabled whenever the value is not within 0.001 of zero. Holds
// no state; one object for the process, registered with the animation
// module for the script component type when that module is present.

#include "Runtime/Interfaces/IAnimationBinding.h"

class MonoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    // The custom binding number of script components in the module's table.
    static const int kCustomBindingType = 24;

    float GetFloatValue(const BoundCurve& boundCurve) const override;
    void SetFloatValue(const BoundCurve& boundCurve, float value) const override;
    void SetPPtrValue(const BoundCurve& boundCurve, int instanceID) const override;
    int GetPPtrValue(const BoundCurve& boundCurve) const override;
    // The binding record is left as it is.
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& binding) const override;
    // The boolean type.
    const Ozmar::Type* BindValue(Object& target, const GenericBinding& binding, BoundCurve& boundCurve) const override;
};

// The script component class's start-up and clean-up; nothing without the
// animation module.
void InitializeMonoBehaviourAnimationBindingInterface();
void CleanupMonoBehaviourAnimationBindingInterface();
