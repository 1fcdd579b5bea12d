#pragma once
// Renderer: the abstract base of the components that draw something for
// their game object. So far only its material slots, one per sub-mesh or
// material slot, each a reference to a material that is never owned. The
// renderer components grow it into the part that joins the renderer scene.
// Main thread.

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

class Material;

class Renderer : public Ozmar::Component
{
    DECLARE_OBJECT_CLASS(Renderer, Ozmar::Component)
public:
    Renderer(MemLabelId label, ObjectCreationMode mode);
    ~Renderer() override;

    // A reset renderer has one empty slot.
    void SmartReset() override;

    // Virtual operations added here, in slot order. Neither accessor checks
    // the index: callers keep it below GetMaterialCount().
    virtual int GetMaterialCount() const { return int(m_Materials.size()); }
    virtual PPtr<Material> GetMaterial(int index) const { return m_Materials[index]; }
    virtual void SetMaterial(PPtr<Material> material, int index) { m_Materials[index] = material; }

    // New slots are empty; no change when the count is the same.
    void SetMaterialCount(int count);

private:
    dynamic_array<PPtr<Material> > m_Materials;
};

namespace RendererClasses
{
    void RegisterClasses();
}
