#include "Runtime/Testing/TestFixtures.h"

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
