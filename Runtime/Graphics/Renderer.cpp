#include "Runtime/Graphics/Renderer.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"

OZMAR_CLASS_TRAITS(Renderer, "", "Renderer", 25, kTypeFlagAbstract)

Renderer::Renderer(MemLabelId label, ObjectCreationMode mode)
    : Ozmar::Component(label, mode)
    , m_Materials(label)
{
}

Renderer::~Renderer()
{
}

void Renderer::SmartReset()
{
    Super::SmartReset();
    m_Materials.clear_dealloc();
    m_Materials.resize_initialized(1);
}

// A negative count is no count at all.
void Renderer::SetMaterialCount(int count)
{
    if (count < 0 || size_t(count) == m_Materials.size())
        return;
    m_Materials.resize_initialized(size_t(count));
}

void RendererClasses::RegisterClasses()
{
    RegisterOzmarClass<Renderer>("Core");
    RegisterMeshRendererClass();
}
