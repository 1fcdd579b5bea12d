#pragma once
// Fixtures shared by suites of many subsystems.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"

// Gives a test a private in-memory file system mounted at "test:" and makes
// "test:/" the current directory while the test runs. Tear-down closes the
// asynchronous reader's files first, so that nothing refers to the files it
// throws away, then restores the directory and unmounts.
class TestFixtureWithFileSystemSupport : public MemoryFileSystem
{
public:
    static const core::string kTestRootDirectory; // "test:/"

    TestFixtureWithFileSystemSupport();
    ~TestFixtureWithFileSystemSupport() override;

private:
    core::string m_PreviousCurrentDirectory;
};
