#include "Runtime/Mono/MonoPathContainer.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
    typedef std::vector<core::string> FolderList;
    FolderList* g_MonoPaths = nullptr;
}

void MonoPathContainer::StaticInitialize()
{
    if (g_MonoPaths == nullptr)
        g_MonoPaths = OZMAR_NEW(FolderList, kMemMono)();
}

void MonoPathContainer::StaticDestroy()
{
    OZMAR_DELETE(g_MonoPaths, kMemMono);
}

void MonoPathContainer::SetMonoPaths(const std::vector<core::string>& folders)
{
    if (g_MonoPaths != nullptr)
        *g_MonoPaths = folders;
}

const std::vector<core::string>& MonoPathContainer::GetMonoPaths()
{
    static const FolderList kNone;
    return g_MonoPaths != nullptr ? *g_MonoPaths : kNone;
}

void StoreGlobalMonoPaths(const std::vector<core::string>& folders)
{
    MonoPathContainer::SetMonoPaths(folders);
}
