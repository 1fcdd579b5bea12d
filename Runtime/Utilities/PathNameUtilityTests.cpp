#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/PathNameUtility.h"

UNIT_TEST_SUITE(PathNameUtility)
{
    struct PathCase
    {
        const char* input;
        const char* expected;
    };

    TEST(DeleteLastPathNameComponentTests)
    {
        static const PathCase kCases[] = {
            { "", "" }, { "/", "" }, { "/a/", "/" }, { "/a//", "/" }, { "/a/b/c", "/a/b" },
            { "/a/b//c", "/a/b" }, { "/a/b/c/", "/a/b" }, { "/a/b//c/", "/a/b" }, { "/a/b/c//", "/a/b" }, { "/a/b//c//", "/a/b" },
        };
        for (const PathCase& c : kCases)
            CHECK_EQUAL(c.expected, DeleteLastPathNameComponent(c.input));
    }

    TEST(GetPathNameExtensionTests)
    {
        static const PathCase kCases[] = {
            { ".dll", "dll" }, { ".dll/boing", "" }, { "hello/.dlL", "dlL" }, { "hello/blah.grr.dll", "dll" }, { "hello/boing.dll", "dll" },
        };
        for (const PathCase& c : kCases)
            CHECK_EQUAL(c.expected, GetPathNameExtension(c.input));
    }

    TEST(RemoveMountpointTests)
    {
        static const PathCase kCases[] = {
            { "X:\\foo\\bar", "/foo/bar" },
            { "X:foo/bar", "foo/bar" },
            { "\\\\server\\sharename\\foo\\bar", "/foo/bar" },
            { "\\\\.\\X\\foo\\bar", "/foo/bar" },
            { "\\\\?\\X:\\foo\\bar", "/foo/bar" },
            { "\\\\?\\server\\sharename\\foo\\bar", "/foo/bar" },
            { "\\\\?\\UNC\\server\\sharename\\foo\\bar", "/foo/bar" },
            { "\\\\?\\Volume{287DFA34-1AB6-4144-88C8-78793C574901}\\a.txt", "/a.txt" },
        };
        for (const PathCase& c : kCases)
            CHECK_EQUAL(c.expected, RemoveMountpoint(c.input));
    }

    TEST(FlattenRelativePathAndRemoveMountpointTests)
    {
        struct FlattenCase
        {
            const char* input;
            bool stayInside;
            const char* expected;
        };
        static const FlattenCase kCases[] = {
            { "foo/./bar", true, "foo/bar" }, { "foo/.", true, "foo" }, { "/./bar", true, "bar" }, { "./bar", true, "bar" }, { ".", true, "" },
            { "foo/../bar", false, "bar" }, { "foo/..", false, "" }, { "/../bar", false, "/../bar" }, { "../bar", false, "../bar" }, { "..", false, ".." },
            { "foo/../bar", true, "bar" }, { "foo/..", true, "" }, { "/../bar", true, "bar" }, { "../bar", true, "bar" }, { "..", true, "" },
        };
        for (const FlattenCase& c : kCases)
            CHECK_EQUAL(c.expected, FlattenRelativePathAndRemoveMountpoint(c.input, c.stayInside));
    }

    TEST(HasPathComponent_Works)
    {
        struct ComponentCase
        {
            const char* component;
            bool expected;
        };
        static const ComponentCase kCases[] = {
            { "foo", true }, { "bar", true }, { "FOO", true }, { "BAR", true }, { "foos", false }, { "jam", false },
        };
        for (const ComponentCase& c : kCases)
            CHECK_EQUAL(c.expected, HasPathComponent("foo/bar", c.component));
    }

    TEST(StartsWithPath_IsPlatformSeparatorAgnostic)
    {
        struct PrefixCase
        {
            const char* path;
            const char* prefix;
            bool expected;
        };
        static const PrefixCase kCases[] = {
            { "foo/bar", "foo", true }, { "foo/bar", "foo/", true }, { "foo/bar", "bar", false }, { "foo/bar", "foo/bar", true },
            { "foo/bar", "foo/bar/", true }, { "foo", "/", true }, { "/", "/", true }, { "/", "foo", false },
            { "foo/bar", "FOO", true }, { "FOO/bar", "foo", true }, { "foo/bar/test", "foo/bar", true }, { "foo/bar/test", "bar/test", false },
            { "foo/bar/test", "foo/bar/test/more", false }, { "", "foo", false }, { "", "", true }, { "/foo", "", true },
        };
        for (const PrefixCase& c : kCases)
            CHECK_EQUAL(c.expected, StartsWithPath(c.path, c.prefix));
    }

    TEST(SkipPathPrefix_WithAbsolutePrefixTrue_IfGivenPathIsNotPrefix_LeavesPathUntouched)
    {
        static const char* const kCases[][3] = {
            { "/Users/other/bar", "/Users/test", "/Users/other/bar" },
            { "C:\\Users\\other\\bar", "C:\\Users\\test", "C:\\Users\\other\\bar" },
        };
        for (const auto& c : kCases)
            CHECK_EQUAL(c[2], core::string(SkipPathPrefix(c[0], c[1], strlen(c[1]), true)));
    }

    TEST(ReplaceDirectoryInPath_AcceptsPathsInEitherUnixOrWindowsFormat)
    {
        CHECK_EQUAL("C:/new/a/b", ReplaceDirectoryInPath("C:\\old/a/b", "C:\\old", "C:\\new"));
        CHECK_EQUAL("/new/a/b", ReplaceDirectoryInPath("/old/a/b", "/old", "/new"));
    }

    TEST(ReplaceDirectoryInPath_ReturnsAbsolutePathInsideNewDirectory)
    {
        CHECK_EQUAL("C:/new/a/b", ReplaceDirectoryInPath("C:\\old\\a\\b", "C:\\old", "C:\\new"));
    }
}
