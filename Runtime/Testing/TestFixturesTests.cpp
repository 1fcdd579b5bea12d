#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include "Runtime/Allocator/MemoryMacros.h"

UNIT_TEST_SUITE(TestFixtureWithFileSystemSupport)
{
    TEST(Fixture_ServesTestPathsOnlyWhileItLives)
    {
        const core::string before = GetFileSystem().CurrentDirectory();
        TestFixtureWithFileSystemSupport* fixture = new (kMemTest, alignof(TestFixtureWithFileSystemSupport), __FILE__, __LINE__) TestFixtureWithFileSystemSupport();
        CHECK_EQUAL("test:/", GetFileSystem().CurrentDirectory());

        {
            // A relative name lands in the fixture's memory, not on the disk.
            const core::string path = PathToAbsolutePath(core::string("a.txt"));
            CHECK_EQUAL("test:/a.txt", path);
            FileAccessor file;
            CHECK(file.Open(path.c_str(), kWritePermission, kNormalBehavior));
            size_t written = 0;
            CHECK(file.Write(size_t(3), "abc", &written));
            CHECK(file.Close());
            FileSystemEntry entry(path.c_str());
            CHECK(entry.Exists());
            CHECK_EQUAL(3u, entry.Size());
            CHECK(GetFileSystem().Resolve("test:/a.txt") == fixture);
        }

        delete_internal(fixture, kMemTest);
        CHECK_EQUAL(before, GetFileSystem().CurrentDirectory());
        CHECK(GetFileSystem().Resolve("test:/a.txt") == GetFileSystem().LocalFileSystem());
    }
}

#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"

#include <vector>

namespace
{
    void RecordDestruction(void* userData, void* sender, int)
    {
        static_cast<std::vector<int>*>(userData)->push_back(static_cast<Object*>(sender)->GetInstanceID());
    }
}

UNIT_TEST_SUITE(TestFixtureBase)
{
    TEST(TearDown_DestroysTrackedObjectsFirstMadeFirst_AndLeavesUntrackedOnes)
    {
        using ObjectProduceTestTypes::Derived;
        std::vector<int> destroyed;
        const size_t before = Object::GetRegisteredObjectCount();
        TestFixtureBase* fixture = new TestFixtureBase();
        Derived* first = fixture->NewTestObject<Derived>(true);
        Derived* kept = fixture->NewTestObject<Derived>(false);
        Derived* second = fixture->NewTestObject<Derived>(true);
        const int expected[] = { first->GetInstanceID(), second->GetInstanceID() };
        CHECK(first->GetInstanceID() < 0);
        CHECK_EQUAL(first, Object::LookUpInstanceID(first->GetInstanceID()));
        first->AddEvent(&RecordDestruction, &destroyed);
        second->AddEvent(&RecordDestruction, &destroyed);
        fixture->NewTemporaryBlock(64);
        fixture->NewTemporaryBlock(128);
        delete fixture;
        CHECK_EQUAL(2u, destroyed.size());
        if (destroyed.size() == 2)
            CHECK_ARRAY_EQUAL(expected, destroyed.data(), 2);
        CHECK_EQUAL(kept, Object::LookUpInstanceID(kept->GetInstanceID()));
        CHECK_EQUAL(before + 1, Object::GetRegisteredObjectCount());
        DestroySingleObject(kept);
        CHECK_EQUAL(before, Object::GetRegisteredObjectCount());
    }

    TEST(TearDown_OfAFixtureThatMadeNothing_TouchesNoObject)
    {
        const size_t before = Object::GetRegisteredObjectCount();
        {
            TestFixtureBase fixture;
        }
        CHECK_EQUAL(before, Object::GetRegisteredObjectCount());
    }
}
