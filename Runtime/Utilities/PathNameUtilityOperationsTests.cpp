#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <string.h>

// The helpers the path suite leaves out, and hostile relative paths.
UNIT_TEST_SUITE(PathNameUtilityOperations)
{
    struct JoinCase
    {
        const char* a;
        const char* b;
        const char* expected;
    };

    TEST(AppendPathName_JoinsWithExactlyOneSlash)
    {
        static const JoinCase kCases[] = {
            { "a", "b", "a/b" }, { "a/", "b", "a/b" }, { "a", "/b", "a/b" }, { "a/", "/b", "a/b" },
            { "", "b", "b" }, { "a", "", "a" }, { "", "", "" }, { "test:/", "x.txt", "test:/x.txt" },
        };
        for (const JoinCase& c : kCases)
            CHECK_EQUAL(c.expected, AppendPathName(c.a, c.b));
    }

    TEST(AppendPathNameExtension_AddsDotUnlessEmpty)
    {
        CHECK_EQUAL("a/b.txt", AppendPathNameExtension("a/b", "txt"));
        CHECK_EQUAL("a/b", AppendPathNameExtension("a/b", ""));
    }

    TEST(ComponentHelpers_SplitAtTheRightSlash)
    {
        static const char* const kCases[][5] = {
            // path, last component, without first component, without extension, parent with any slash
            { "a/b/c.txt", "c.txt", "b/c.txt", "a/b/c", "a/b" },
            { "c.txt", "c.txt", "", "c", "" },
            { "a.dir/file", "file", "file", "a.dir/file", "a.dir" },
            { "a\\b\\c", "a\\b\\c", "", "a\\b\\c", "a\\b" },
        };
        for (const auto& c : kCases)
        {
            CHECK_EQUAL(c[1], GetLastPathNameComponent(c[0]));
            CHECK_EQUAL(c[1], core::string(GetLastPathNameComponent(c[0], strlen(c[0]))));
            CHECK_EQUAL(c[2], DeleteFirstPathNameComponent(c[0]));
            CHECK_EQUAL(c[3], DeletePathNameExtension(c[0]));
            CHECK_EQUAL(c[4], DeleteLastPathNameComponentWithAnySlash(c[0]));
        }
    }

    TEST(FlattenRelativePath_StayingInside_NeverClimbsAboveTheStart)
    {
        static const char* const kCases[][2] = {
            { "../../etc/passwd", "etc/passwd" }, { "a/../../b", "b" }, { "/abs/../../x", "x" }, { "a\\..\\..\\b\\", "b/" },
        };
        for (const auto& c : kCases)
            CHECK_EQUAL(c[1], FlattenRelativePath(c[0], true));
    }

    TEST(MakeFileNameValid_RemovesLeadingSpacesAndReplacesUnsafeCharacters)
    {
        CHECK_EQUAL("name", MakeFileNameValid("  name"));
        CHECK_EQUAL("a_b_c_d_e_f_g_h_i_j", MakeFileNameValid("a/b\\c:d*e?f\"g<h>i|j"));
        CHECK_EQUAL("tab_", MakeFileNameValid("tab\t"));
    }

    TEST(MakeFileNameValid_OfTheFolderItselfOrItsParent_GivesNoName)
    {
        static const char* const kCases[][2] = {
            { ".", "" }, { "..", "" }, { "  ..", "" }, { "...", "..." }, { "../..", ".._.." }, { ".hidden", ".hidden" },
        };
        for (const auto& c : kCases)
            CHECK_EQUAL(c[1], MakeFileNameValid(c[0]));
    }

    TEST(SkipPathPrefix_Anywhere_SkipsPrefixAndSlashes)
    {
        CHECK_EQUAL("x/y", core::string(SkipPathPrefix("archive://x/y", "archive:", 8, false)));
        CHECK_EQUAL("x/y", core::string(SkipPathPrefix("a/archive:/x/y", "archive:", 8, false)));
        CHECK_EQUAL("plain", core::string(SkipPathPrefix("plain", "archive:", 8, false)));
        CHECK_EQUAL("b", core::string(SkipPathPrefix("/a//b", "/a", 2, true)));
    }
}
