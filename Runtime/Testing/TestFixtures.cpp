#include "Runtime/Testing/TestFixtures.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

const core::string TestFixtureWithFileSystemSupport::kTestRootDirectory("test:/");

TestFixtureWithFileSystemSupport::TestFixtureWithFileSystemSupport()
    : MemoryFileSystem("test:")
    , m_PreviousCurrentDirectory(kMemString)
{
    FileSystem& fileSystem = GetFileSystem();
    fileSystem.MountHandler(this);
    m_PreviousCurrentDirectory = fileSystem.CurrentDirectory();
    fileSystem.SetCurrentDirectory(kTestRootDirectory);
}

TestFixtureWithFileSystemSupport::~TestFixtureWithFileSystemSupport()
{
    AsyncReadForceCloseAllFiles();
    FileSystem& fileSystem = GetFileSystem();
    fileSystem.SetCurrentDirectory(m_PreviousCurrentDirectory);
    fileSystem.UnmountHandler(this);
}

TestFixtureBase::~TestFixtureBase()
{
    for (Object* object : m_ObjectsToDestroy)
        DestroySingleObject(object);
    m_ObjectsToDestroy.clear();
    for (void* block : m_TemporaryBlocks)
        free_alloc_internal(block, kMemTempAlloc);
}

void* TestFixtureBase::NewTemporaryBlock(size_t size)
{
    void* block = malloc_internal(size, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    m_TemporaryBlocks.push_back(block);
    return block;
}
