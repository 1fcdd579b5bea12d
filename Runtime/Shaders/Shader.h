#pragma once
// Shaders. So far only the frame's check for shaders that failed to compile;
// shader loading comes with the shader system, so none has errors yet.

class Shader
{
public:
    // Reports the errors of the shaders compiled since the last call.
    static void HandleShadersWithErrors();
};
