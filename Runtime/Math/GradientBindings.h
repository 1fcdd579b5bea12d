#pragma once
// The native side of the script class Gradient: the gradient its script
// object owns, made by the constructor and freed by the finalizer.

class Gradient;

namespace GradientBindings
{
    // A default gradient on the engine heap; lives until Cleanup.
    Gradient* Init();
    // Null is ignored.
    void Cleanup(Gradient* gradient);
}

// The internal calls of "OzmarEngine.Gradient".
void RegisterGradientBindings();
