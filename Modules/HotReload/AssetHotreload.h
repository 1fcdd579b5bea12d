#pragma once
// The hot-reload module's one operation. The asset-bundle patching that
// scripts start reloads the patched objects into the existing instances and
// then calls it to refresh what those objects derive: missing transform
// hierarchies, the rendering data some kinds build when they awake, and the
// device's pending rendering. Main thread.

#include <stddef.h>

namespace Ozmar
{
    class Type;
}

void AssetHotreload();

// The steps, for the module's tests.
namespace AssetHotreloadSteps
{
    // Rebuilds the whole hierarchy of every loaded transform that has no
    // hierarchy storage; transforms that have one keep it.
    void RebuildMissingTransformHierarchies();

    // Awakes (default mode) every loaded object of the types, at most
    // kMaxTypes, skipping objects destroyed after the identifiers were
    // collected. Null types are passed over.
    const size_t kMaxTypes = 6;
    void ReawakeObjectsOfTypes(const Ozmar::Type* const* types, size_t count);

    // The registered ones of the kinds that build derived rendering data
    // when they awake (renderers, materials, lightmap settings, GUI textures,
    // particle systems, fonts), in that order; returns how many.
    size_t GetReawakenedTypes(const Ozmar::Type* (&types)[kMaxTypes]);
}
