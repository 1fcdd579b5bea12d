#include "Runtime/Misc/LoadResourceOperation.h"

#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/PreloadManager/PreloadManager.h"

LoadResourceOperation::LoadResourceOperation(MemLabelId label)
    : LoadOperation(label)
{
}

LoadResourceOperation* LoadResourceOperation::LoadResource(const core::string& path)
{
    return LoadResource(path, GetResourceManagerPtr(), GetPreloadManager());
}

LoadResourceOperation* LoadResourceOperation::LoadResource(const core::string& path, const ResourceManager* resources, PreloadManager& preload)
{
    LoadResourceOperation* op = OZMAR_NEW(LoadResourceOperation, kMemFile)(kMemFile);
    core::string name("Loading resource asset: ");
    name += path;
    op->SetDebugName(name.c_str());
    op->SetDontSortByFile(false);

    if (resources != nullptr)
    {
        const ResourceManager::Range range = path.empty() ? resources->GetAll() : resources->GetPathRange(path);
        for (ResourceManager::Range::first_type it = range.first; it != range.second; ++it)
            resources->FindDependencies(it->second.GetInstanceID(), op->GetInstanceIDs());
    }

    preload.AddToQueue(op);
    return op;
}
