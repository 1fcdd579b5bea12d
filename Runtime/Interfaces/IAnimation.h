#pragma once
// Installed by the animation module.
// The module declares its operations here; the core only tests for null and
// calls through.

class IAnimationBinding;
namespace Ozmar
{
    class Type;
}

class IAnimation
{
public:
    virtual ~IAnimation() {}

    // From then on curves of the custom binding type on objects of the type,
    // or of a type derived from it, are bound and evaluated through the
    // binding, which the caller keeps alive while the module runs.
    virtual void RegisterIAnimationBinding(const Ozmar::Type* type, int customBindingType, IAnimationBinding* binding) = 0;
};

IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* implementation);
