#pragma once
// Reached through the animation objects that evaluate a bound property, not
// through the registry.

class IAnimatedPropertyEvaluator
{
public:
    virtual ~IAnimatedPropertyEvaluator() {}
};
