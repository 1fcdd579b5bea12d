#pragma once
// PreloadData: the stored list of objects to load ahead of a scene (object 1
// of a scene's shared-assets file) or of the global managers' assets, with
// the names of the asset bundles the scene depends on.

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <vector>

class PreloadData : public NamedObject
{
    DECLARE_OBJECT_CLASS(PreloadData, NamedObject)
    DECLARE_OBJECT_SERIALIZE()
public:
    PreloadData(MemLabelId label, ObjectCreationMode mode);
    ~PreloadData() override;

    // Marked as a whole; what it lists is reached through the scenes.
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    // Replaces ids with the instance identifiers of the assets, in order.
    void GetInstanceIDArray(dynamic_array<int>& ids) const;

    dynamic_array<PPtr<Object> >& GetAssets() { return m_Assets; }
    std::vector<core::string>& GetDependencies() { return m_Dependencies; }
    bool GetExplicitDataLayout() const { return m_ExplicitDataLayout; }
    void SetExplicitDataLayout(bool value) { m_ExplicitDataLayout = value; }

private:
    dynamic_array<PPtr<Object> > m_Assets;
    std::vector<core::string> m_Dependencies; // asset-bundle names
    bool m_ExplicitDataLayout; // kept with the list; loading does not read it
};

template<typename TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
    transfer.Align();
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Align();
    transfer.Transfer(m_ExplicitDataLayout, "m_ExplicitDataLayout");
}

// Sorts the loaded list by where the objects live: scripts first, then by
// file index, then by local identifier. With scriptsOnly only the scripts
// remain. Objects of no file sort before every file; without a persistent
// manager the order stays.
void SortPreloadObjects(dynamic_array<int>& ids, bool scriptsOnly);

namespace PreloadDataClasses
{
    // PreloadData, module "Core".
    void RegisterClasses();
}
