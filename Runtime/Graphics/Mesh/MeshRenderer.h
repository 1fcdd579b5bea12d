#pragma once
// MeshRenderer: the renderer that draws the mesh its game object's mesh
// filter names, one draw per sub-mesh with the material of the same slot.
// So far only the component itself with the renderer's material slots.

#include "Runtime/Graphics/Renderer.h"

class MeshRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(MeshRenderer, Renderer)
public:
    MeshRenderer(MemLabelId label, ObjectCreationMode mode);
    ~MeshRenderer() override;
};

// Called by RendererClasses::RegisterClasses after the base class.
void RegisterMeshRendererClass();
