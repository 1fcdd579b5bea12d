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

    // Curves of the custom binding type on components of the type are bound
    // and evaluated through binding from now on; the caller keeps ownership.
    // The module overrides it.
    virtual void RegisterIAnimationBinding(const Ozmar::Type* /*type*/, int /*customBindingType*/, IAnimationBinding* /*binding*/) {}
};

IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* implementation);
