#include "Runtime/Shaders/Shader.h"

void Shader::HandleShadersWithErrors()
{
}
