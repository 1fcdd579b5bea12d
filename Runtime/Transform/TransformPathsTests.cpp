// Transform paths: relative search with backtracking and ".." steps, the
// search from active root names, the nesting and visit limits, and the
// building of paths.
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/TransformPaths.h"
#include "Runtime/Transform/TransformTestFixture.h"

#include <string>

namespace
{
    struct TransformPathsFixture : public TransformFixture
    {
        Transform* MakeChild(Transform* parent, const char* name)
        {
            Transform* child = MakeTransform(name);
            child->SetParent(parent, Transform::kKeepLocalPose);
            return child;
        }

        Transform* MakeActiveRoot(const char* name)
        {
            Transform* root = MakeTransform(name);
            root->GetGameObject().Activate();
            return root;
        }

        Transform* MakeActiveChild(Transform* parent, const char* name)
        {
            Transform* child = MakeChild(parent, name);
            child->GetGameObject().Activate();
            return child;
        }
    };

    std::string Repeat(const char* text, int count)
    {
        std::string result;
        for (int i = 0; i < count; ++i)
            result += text;
        return result;
    }
}

UNIT_TEST_SUITE(TransformPaths)
{
    TEST_FIXTURE(TransformPathsFixture, RelativePaths_WalkDownUpAndBacktrack_AndMatchWholeNamesOnly)
    {
        Transform* root = MakeTransform("R");
        Transform* c = MakeChild(root, "C");
        Transform* g = MakeChild(c, "G");
        MakeChild(root, "A");
        Transform* secondA = MakeChild(root, "A");
        Transform* b = MakeChild(secondA, "B");
        Transform* arms = MakeChild(root, "Arms");
        MakeChild(root, "Ar");
        struct Case
        {
            Transform* start;
            const char* path;
            Transform* expected;
        };
        const Case cases[] = {
            { root, "", root },
            { root, "..", nullptr },
            { root, "../C", nullptr },
            { c, "..", root },
            { g, "../..", root },
            { c, "../A/B", b },
            { root, "C/../C/G", g },
            { root, "A/B", b },
            { root, "Arm", nullptr },
            { root, "Arms", arms },
            { root, "C/G", g },
            { root, "C/G/X", nullptr },
            { root, "G", nullptr },
            { root, "C/", c },
            { root, "/", nullptr },
        };
        for (const Case& test : cases)
            CHECK_EQUAL(test.expected, FindRelativeTransformWithPath(*test.start, test.path));
    }

    TEST_FIXTURE(TransformPathsFixture, OnlyActive_SkipsInactiveChildrenOnTheFirstLevelOnly)
    {
        Transform* root = MakeActiveRoot("PathsActiveFilter");
        Transform* inactive = MakeChild(root, "X");
        Transform* active = MakeActiveChild(root, "X");
        Transform* below = MakeChild(inactive, "Y");
        MakeChild(active, "Z");

        CHECK_EQUAL(active, FindRelativeTransformWithPath(*root, "X", true));
        CHECK_EQUAL(inactive, FindRelativeTransformWithPath(*root, "X", false));
        CHECK(FindRelativeTransformWithPath(*root, "X/Y", true) == nullptr);
        CHECK_EQUAL(below, FindRelativeTransformWithPath(*root, "X/Y", false));
        CHECK(FindRelativeTransformWithPath(*root, "X/Z", true) != nullptr);
    }

    TEST_FIXTURE(TransformPathsFixture, ActivePaths_MatchNamePrefixes_AndALeadingSlashTakesParentlessRootsOnly)
    {
        Transform* ab = MakeActiveRoot("PathsAB");
        Transform* abChild = MakeActiveChild(ab, "C");
        Transform* root = MakeActiveRoot("PathsRoot");
        Transform* rootChild = MakeActiveChild(root, "Child");
        Transform* holder = MakeActiveRoot("PathsHolder");
        Transform* parentedRoot = MakeActiveChild(holder, "PathsRoot");
        Transform* onlyBelowParented = MakeActiveChild(parentedRoot, "Only");
        MakeChild(ab, "Sleeping");

        struct Case
        {
            const char* path;
            Transform* expected;
        };
        const Case cases[] = {
            { "", nullptr },
            { "/", nullptr },
            { "PathsABC", abChild },
            { "PathsAB/C", abChild },
            { "PathsAB", ab },
            { "PathsAB/", ab },
            { "/PathsAB/C", abChild },
            { "PathsAB/Sleeping", nullptr },
            { "/PathsRoot/Child", rootChild },
            { "/PathsRoot/Only", nullptr },
            { "PathsRoot/Only", onlyBelowParented },
            { "PathsHolder/PathsRoot/Only", onlyBelowParented },
            { "PathsNobody", nullptr },
        };
        for (const Case& test : cases)
            CHECK_EQUAL(test.expected, FindActiveTransformWithPath(test.path));
        // An absolute restart inside a relative path.
        CHECK_EQUAL(rootChild, FindRelativeTransformWithPath(*abChild, "/PathsRoot/Child"));
    }

    TEST_FIXTURE(TransformPathsFixture, NestingBeyondTwoThousand_GivesNull)
    {
        Transform* root = MakeTransform("R");
        Transform* x = MakeChild(root, "X");
        // Each "X/.." pair nests twice; the final "X" once more.
        const std::string within = Repeat("X/../", 999) + "X";
        const std::string beyond = Repeat("X/../", 1000) + "X";
        CHECK_EQUAL(x, FindRelativeTransformWithPath(*root, within.c_str()));
        CHECK(FindRelativeTransformWithPath(*root, beyond.c_str()) == nullptr);
        // The counter is back at zero: the short path works again.
        CHECK_EQUAL(x, FindRelativeTransformWithPath(*root, "X"));
    }

    TEST_FIXTURE(TransformPathsFixture, ParentStepsOverManyEqualNames_StopAtTheVisitBudget_WithNull)
    {
        // Nine children named A and a path that never resolves: without a
        // bound the search would try 9 to the power of 12 children.
        Transform* root = MakeTransform("R");
        for (int i = 0; i < 8; ++i)
            MakeChild(root, "A");
        Transform* last = MakeChild(root, "A");
        Transform* target = MakeChild(last, "Target");
        const std::string unresolvable = Repeat("A/../", 12) + "Missing";
        CHECK(FindRelativeTransformWithPath(*root, unresolvable.c_str()) == nullptr);
        // A fresh call has a fresh budget: real paths still resolve.
        CHECK_EQUAL(target, FindRelativeTransformWithPath(*root, "A/../A/../A/Target"));
    }

    TEST_FIXTURE(TransformPathsFixture, BuiltPaths_RelativeToARoot_AndAppendedSegments)
    {
        Transform* r = MakeTransform("R");
        Transform* c = MakeChild(r, "C");
        Transform* g = MakeChild(c, "G");
        Transform* unnamed = MakeChild(g, "");

        CHECK_EQUAL("C/G", CalculateTransformPath(g, r));
        CHECK_EQUAL("", CalculateTransformPath(r, r));
        CHECK_EQUAL("", CalculateTransformPath(nullptr, r));
        CHECK_EQUAL("R/C/G", CalculateTransformPath(g, nullptr));
        CHECK_EQUAL("G", CalculateTransformPath(g, c));
        CHECK_EQUAL("C/G/", CalculateTransformPath(unnamed, r));
        const core::string unrelated = CalculateTransformPath(g, MakeTransform("Elsewhere"));
        CHECK_EQUAL("R/C/G", unrelated);
        CHECK_EQUAL(kMemString.identifier, unrelated.get_memory_label().identifier);

        struct Case
        {
            const char* path;
            const char* name;
            const char* expected;
        };
        const Case cases[] = {
            { "", "B", "B" },
            { "A", "B", "A/B" },
            { "A", "", "A/" },
            { "", "", "" },
        };
        for (const Case& test : cases)
        {
            core::string path(test.path);
            AppendTransformPath(path, test.name);
            CHECK_EQUAL(test.expected, path);
        }
    }

    TEST_FIXTURE(TransformPathsFixture, FindByName_SearchesTheSubtreeDepthFirst)
    {
        Transform* r = MakeTransform("R");
        Transform* a = MakeChild(r, "A");
        Transform* deepTarget = MakeChild(a, "T");
        MakeChild(r, "T");

        CHECK_EQUAL(r, FindTransformWithName(r, "R"));
        CHECK_EQUAL(deepTarget, FindTransformWithName(r, "T"));
        CHECK(FindTransformWithName(a, "R") == nullptr);
        CHECK(FindTransformWithName(r, "None") == nullptr);
        CHECK(FindTransformWithName(nullptr, "R") == nullptr);
    }
}
