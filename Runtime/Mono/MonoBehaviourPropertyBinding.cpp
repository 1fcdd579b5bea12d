#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Modules/Animation/BoundCurve.h"
#include "Modules/Animation/GenericBinding.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
    MonoBehaviourPropertyBinding* gBinding = nullptr;
    MemLabelId gBindingLabel;

    const float kEnabledThreshold = 0.001f;

    MonoBehaviour* TargetBehaviour(const BoundCurve& boundCurve)
    {
        Object* target = boundCurve.targetObject;
        return target != nullptr && target->Is<MonoBehaviour>() ? static_cast<MonoBehaviour*>(target) : nullptr;
    }
}

float MonoBehaviourPropertyBinding::GetFloatValue(const BoundCurve& boundCurve) const
{
    const MonoBehaviour* behaviour = TargetBehaviour(boundCurve);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const BoundCurve& boundCurve, float value) const
{
    if (MonoBehaviour* behaviour = TargetBehaviour(boundCurve))
        behaviour->SetEnabled(value > kEnabledThreshold || value < -kEnabledThreshold);
}

void MonoBehaviourPropertyBinding::SetPPtrValue(const BoundCurve&, int) const
{
}

int MonoBehaviourPropertyBinding::GetPPtrValue(const BoundCurve&) const
{
    return 0;
}

bool MonoBehaviourPropertyBinding::GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding&) const
{
    return !isPPtrCurve && attribute == "m_Enabled";
}

const Ozmar::Type* MonoBehaviourPropertyBinding::BindValue(Object&, const GenericBinding&, BoundCurve&) const
{
    return TypeOf<bool>();
}

void InitializeMonoBehaviourAnimationBindingInterface()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || gBinding != nullptr)
        return;
    NewWithLabelConstructor<MonoBehaviourPropertyBinding> memory(kMemAnimation, alignof(MonoBehaviourPropertyBinding), "Animation", "ScriptPropertyBinding",
        __FILE__, __LINE__);
    gBinding = new (memory.GetMemory()) MonoBehaviourPropertyBinding();
    gBindingLabel = memory.GetLabel();
    if (memory.HasPushedRoot())
        pop_allocation_root();
    animation->RegisterIAnimationBinding(TypeOf<MonoBehaviour>(), MonoBehaviourPropertyBinding::kCustomBindingType, gBinding);
}

void CleanupMonoBehaviourAnimationBindingInterface()
{
    delete_internal(gBinding, gBindingLabel);
    gBinding = nullptr;
}
