#pragma once
// LoadResourceOperation: loads everything stored under one Resources path,
// each asset with the assets it needs, read in file order.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Misc/LoadOperation.h"

class PreloadManager;
class ResourceManager;

class LoadResourceOperation : public LoadOperation
{
public:
    explicit LoadResourceOperation(MemLabelId label);

    // Queued on the preload manager; the caller owns the returned reference.
    // An empty path takes every entry; a path matching nothing (or no
    // Resources catalogue) gives an empty load that still completes.
    static LoadResourceOperation* LoadResource(const core::string& path);
    static LoadResourceOperation* LoadResource(const core::string& path, const ResourceManager* resources, PreloadManager& preload);
};
