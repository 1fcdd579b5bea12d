#include "Runtime/Graphics/Mesh/MeshRenderer.h"

#include "Runtime/BaseClasses/ClassRegistration.h"

OZMAR_CLASS_TRAITS(MeshRenderer, "", "MeshRenderer", 23, kTypeFlagNone)

MeshRenderer::MeshRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(label, mode)
{
}

MeshRenderer::~MeshRenderer()
{
}

void RegisterMeshRendererClass()
{
    RegisterOzmarClass<MeshRenderer>("Core");
}
