// Hierarchy blocks: slot threads, subtree copies, change marking, scale
// classes, local writes and the world-space computations against glm
// composing the same chains in double precision.
#include "Runtime/Transform/TransformHierarchy.h"

#include "Runtime/Math/Simd/vec-quat.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/TransformHierarchyTestHelpers.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <math.h>

using namespace TransformInternal;
using TransformTestHelpers::AddTestTransform;
using TransformTestHelpers::CreateTestHierarchy;

namespace
{
    const double kTolerance = 1e-5;

    struct BlockFixture
    {
        TransformHierarchy* block = nullptr;
        ~BlockFixture() { DestroyTransformHierarchy(block); }
    };

    // A deterministic spread of local values: small offsets, rotations of a
    // few degrees about changing axes, scales near 1 with one mirrored link.
    void ChainValues(uint32_t i, math::float3& t, math::float4& q, math::float3& s, bool mirrorOne)
    {
        const float a = float(i);
        t = math::float3(0.1f + 0.01f * sinf(a), 0.05f * cosf(a * 0.7f), 0.02f);
        const math::float3 axis = math::normalize(math::float3(sinf(a * 1.3f), 1.0f, cosf(a * 0.4f)));
        const float half = 0.03f + 0.01f * sinf(a * 2.1f);
        q = math::float4(axis * math::float3(sinf(half)), cosf(half));
        s = math::float3(1.0f + 0.002f * sinf(a), 1.0f - 0.002f * cosf(a), 1.0f + 0.001f * sinf(a * 0.3f));
        if (mirrorOne && i == 3)
            s = math::float3(-1.0f, 1.0f, 1.0f);
    }

    glm::dmat4 LocalMatrix(const math::trsX& trs)
    {
        const glm::dvec3 t(math::extract(trs.t, 0), math::extract(trs.t, 1), math::extract(trs.t, 2));
        const glm::dquat q(math::extract(trs.q, 3), math::extract(trs.q, 0), math::extract(trs.q, 1), math::extract(trs.q, 2));
        const glm::dvec3 s(math::extract(trs.s, 0), math::extract(trs.s, 1), math::extract(trs.s, 2));
        return glm::translate(glm::dmat4(1.0), t) * glm::mat4_cast(q) * glm::scale(glm::dmat4(1.0), s);
    }

    // The glm composition root-down of the chain ending at slot.
    glm::dmat4 GlmGlobalMatrix(const TransformHierarchy& h, uint32_t slot)
    {
        glm::dmat4 m(1.0);
        for (int32_t a = int32_t(slot); a != -1; a = h.parentIndices[a])
            m = LocalMatrix(h.localTRS[a]) * m;
        return m;
    }

    // A chain of depth transforms (depth 1: a lone root) with ChainValues.
    TransformHierarchy* CreateChain(uint32_t depth, bool mirrorOne)
    {
        TransformHierarchy* h = CreateTransformHierarchy(depth, kMemTransform);
        int32_t parent = -1;
        for (uint32_t i = 0; i < depth; ++i)
        {
            const uint32_t slot = AddTestTransform(*h, parent);
            math::float3 t, s;
            math::float4 q;
            ChainValues(i, t, q, s, mirrorOne);
            InitLocalTRS(TransformAccess{ h, slot }, t, q, s);
            parent = int32_t(slot);
        }
        return h;
    }

    bool Close(double expected, float actual, double magnitude)
    {
        return fabs(expected - double(actual)) <= kTolerance * (magnitude > 1.0 ? magnitude : 1.0);
    }

    bool CloseVector(const glm::dvec3& expected, const math::float3& actual)
    {
        const double magnitude = glm::length(expected);
        return Close(expected.x, math::extract(actual, 0), magnitude) && Close(expected.y, math::extract(actual, 1), magnitude)
            && Close(expected.z, math::extract(actual, 2), magnitude);
    }

    void ChainDepthCases(Testing::TestCaseEmitter<uint32_t>& emitter)
    {
        emitter.WithValues(1u);
        emitter.WithValues(10u);
        emitter.WithValues(100u);
        emitter.WithValues(2000u);
    }

    void ScaleTypeCases(Testing::TestCaseEmitter<float, float, float, int>& emitter)
    {
        emitter.WithName("Uniform").WithValues(2.0f, 2.0f, 2.0f, 1);
        emitter.WithName("WithinTolerance").WithValues(1.0f, 1.0f, 1.00005f, 0);
        emitter.WithName("NonUniform").WithValues(1.0f, 2.0f, 1.0f, 2);
        emitter.WithName("Mirrored").WithValues(-1.0f, 1.0f, 1.0f, 6);
        emitter.WithName("NegativeZeroMirrors").WithValues(-0.0f, 1.0f, 1.0f, 6);
        emitter.WithName("TwoNegativesDoNotMirror").WithValues(-1.0f, -1.0f, 1.0f, 2);
    }
}

UNIT_TEST_SUITE(TransformHierarchy)
{
    TEST_FIXTURE(BlockFixture, NewBlockOfCapacity4_HasEveryFreeSlotOnTheFreeThreadInOrder)
    {
        block = CreateTransformHierarchy(4, kMemTransform);
        CHECK_EQUAL(0u, block->firstFreeIndex);
        CHECK_EQUAL(-1, block->changeDispatchIndex);
        CHECK(IsFenceEmpty(block->fence));
        const int32_t expectedNext[4] = { 1, 2, 3, -1 };
        const int32_t expectedPrevious[4] = { -1, 0, 1, 2 };
        CHECK_ARRAY_EQUAL(expectedNext, block->nextIndices, 4);
        CHECK_ARRAY_EQUAL(expectedPrevious, block->prevIndices, 4);
        CHECK_EQUAL(0u, uintptr_t(block->localTRS) % 16);
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
    }

    TEST_FIXTURE(BlockFixture, AllocatingTwoSlots_LeavesFirstFree2_AndCutsBothThreads)
    {
        block = CreateTransformHierarchy(4, kMemTransform);
        AllocateTransformThread(*block, 0, 1);
        CHECK_EQUAL(2u, block->firstFreeIndex);
        CHECK_EQUAL(-1, block->prevIndices[2]);
        CHECK_EQUAL(-1, block->nextIndices[1]);
    }

    TEST_FIXTURE(BlockFixture, DetachingAndFreeingARun_ThenAllocatingAsMany_ReusesThoseSlotsFirst)
    {
        // root 0 with children a (slot 1, child b in slot 2) and c (slot 3).
        const int32_t parents[] = { -1, 0, 1, 0 };
        uint32_t slots[4];
        block = CreateTestHierarchy(parents, 4, 6, slots);
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
        CHECK_EQUAL(4u, block->firstFreeIndex);

        // Cut a's subtree (a, b) loose and give its slots back.
        DetachTransformThread(*block, slots[1], slots[2]);
        UpdateDeepChildCountUpwards(*block, 0, -2);
        FreeTransformThread(*block, slots[1], slots[2]);
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
        CHECK_EQUAL(slots[1], block->firstFreeIndex);

        const uint32_t first = AddTestTransform(*block, int32_t(slots[3]));
        const uint32_t second = AddTestTransform(*block, int32_t(slots[3]));
        CHECK_EQUAL(slots[1], first);
        CHECK_EQUAL(slots[2], second);
        CHECK_EQUAL(4u, block->firstFreeIndex);
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
    }

    TEST_FIXTURE(BlockFixture, InvariantChecker_ReportsABrokenLinkAndAWrongDeepCount)
    {
        const int32_t parents[] = { -1, 0, 1, 0 };
        block = CreateTestHierarchy(parents, 4, 5);
        core::string failure;
        CHECK(TransformTestHelpers::CheckTransformHierarchyInvariants(*block, &failure));

        block->prevIndices[2] = 0;
        CHECK(!TransformTestHelpers::CheckTransformHierarchyInvariants(*block, &failure));
        CHECK_EQUAL("slot 2 on thread 2 has previous 0, expected 1", failure);
        block->prevIndices[2] = 1;

        block->deepChildCounts[1] = 1;
        CHECK(!TransformTestHelpers::CheckTransformHierarchyInvariants(*block, &failure));
        CHECK_EQUAL("slot 2 has parent 1 but lies in the subtree run of 0", failure);
        block->deepChildCounts[1] = 2;

        block->nextIndices[4] = 4;
        CHECK(!TransformTestHelpers::CheckTransformHierarchyInvariants(*block, &failure));
        CHECK_EQUAL("slot 4 is on two threads or on one twice (thread 1)", failure);
        block->nextIndices[4] = -1;
        CHECK(TransformTestHelpers::CheckTransformHierarchyInvariants(*block, &failure));
    }

    TEST_FIXTURE(BlockFixture, AddTransformSubhierarchy_FillsFreeSlotsInFreeThreadOrder_AndFiltersMasks)
    {
        const int32_t parents[] = { -1, 0, 1, 0 };
        TransformHierarchy* source = CreateTestHierarchy(parents, 4, 4);
        source->interestedSystems[1] = 0x3;
        source->changedSystems[1] = 0x1;
        source->interestedSystems[2] = 0x6;
        source->interestedHierarchySystems[2] = 0x5;
        source->combinedInterestedSystems = 0x7;
        source->combinedChangedSystems = 0x1;

        const int32_t targetParents[] = { -1 };
        block = CreateTestHierarchy(targetParents, 1, 5);
        // Scramble the free thread: 3, 1, 2, 4.
        DetachTransformThread(*block, 0, 0);
        block->firstFreeIndex = 3;
        block->prevIndices[3] = -1; block->nextIndices[3] = 1;
        block->prevIndices[1] = 3; block->nextIndices[1] = 2;
        block->prevIndices[2] = 1; block->nextIndices[2] = 4;
        block->prevIndices[4] = 2; block->nextIndices[4] = -1;

        uint32_t first = 0, last = 0;
        AddTransformSubhierarchy(*source, 1, *block, first, last, 0x2 | 0x4, 0x4, 0x1, true);
        CHECK_EQUAL(3u, first);
        CHECK_EQUAL(1u, last);
        CHECK_EQUAL(2u, block->firstFreeIndex);
        CHECK_EQUAL(2u, block->deepChildCounts[3]);
        CHECK_EQUAL(0x2u, block->interestedSystems[3]);
        CHECK_EQUAL(0x0u, block->changedSystems[3]);  // the old change was for a filtered system
        CHECK_EQUAL(0x6u, block->interestedSystems[1]);
        CHECK_EQUAL(0x4u, block->changedSystems[1]);  // the extra bit lands where interested
        CHECK_EQUAL(0x1u, block->interestedHierarchySystems[1]);
        CHECK_EQUAL(0x6u, block->combinedInterestedSystems);
        CHECK_EQUAL(0x4u, block->combinedChangedSystems);

        // Linked under the root with rewritten parents, the block is whole.
        InsertTransformThreadAfter(*block, 0, first, last);
        block->parentIndices[3] = 0;
        block->parentIndices[1] = 3;
        UpdateDeepChildCountUpwards(*block, 0, 2);
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
        DestroyTransformHierarchy(source);
    }

    TEST_FIXTURE(BlockFixture, CopyTransformSubhierarchy_IsCompactWithTheRootInSlot0)
    {
        const int32_t parents[] = { -1, 0, 1, 1, 0 };
        uint32_t slots[5];
        TransformHierarchy* source = CreateTestHierarchy(parents, 5, 8, slots);
        InitLocalTRS(TransformAccess{ source, slots[2] }, math::float3(1, 2, 3), math::quatIdentity(), math::float3(2.0f));
        source->interestedSystems[slots[3]] = 0x8;
        source->changedSystems[slots[3]] = 0x8;
        source->combinedInterestedSystems = 0x8;
        source->combinedChangedSystems = 0x8;

        block = CreateTransformHierarchy(3, kMemTransform);
        CopyTransformSubhierarchy(*source, slots[1], *block, 0, 0, 0, false);
        CHECK_EQUAL(TransformInternal::kNoSlot, block->firstFreeIndex);
        const uint32_t expectedDeep[3] = { 3, 1, 1 };
        CHECK_ARRAY_EQUAL(expectedDeep, block->deepChildCounts, 3);
        CHECK_EQUAL(2.0f, math::extract(block->localTRS[1].s, 0));
        CHECK_EQUAL(int(kUniformScaleTransform), int(block->transformTypes[1]));
        CHECK_EQUAL(0x8u, block->changedSystems[2]);
        CHECK_EQUAL(0x8u, block->combinedChangedSystems);
        block->parentIndices[0] = -1;
        block->parentIndices[1] = 0;
        block->parentIndices[2] = 0;
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
        DestroyTransformHierarchy(source);
    }

    TEST_FIXTURE(BlockFixture, OnTransformChangedMask_MarksSelfAndDescendantsByInterest_NeverSiblings)
    {
        // root, a (children a1, a2), sibling b.
        const int32_t parents[] = { -1, 0, 1, 1, 0 };
        uint32_t slots[5];
        block = CreateTestHierarchy(parents, 5, 5, slots);
        for (uint32_t i = 0; i < 5; ++i)
            block->interestedSystems[slots[i]] = 0xF;
        block->interestedSystems[slots[3]] = 0x3;
        block->combinedInterestedSystems = 0xF;

        OnTransformChangedMask(TransformAccess{ block, slots[1] }, 0x1, 0x2, 0x4);
        CHECK_EQUAL(0x3u, block->changedSystems[slots[1]]);
        CHECK_EQUAL(0x6u, block->changedSystems[slots[2]]);
        CHECK_EQUAL(0x2u, block->changedSystems[slots[3]]);
        CHECK_EQUAL(0x0u, block->changedSystems[slots[0]]);
        CHECK_EQUAL(0x0u, block->changedSystems[slots[4]]);
        CHECK_EQUAL(0x7u, block->combinedChangedSystems);
        CHECK(HasTransformChanged(TransformAccess{ block, slots[2] }, 0x4));
        CHECK(!HasTransformChanged(TransformAccess{ block, slots[4] }, 0xF));
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
    }

    PARAMETRIC_TEST(ScaleType_OfOneScale, ScaleTypeCases, float x, float y, float z, int expected)
    {
        CHECK_EQUAL(expected, int(CalculateTransformTypeOfScale(math::float3(x, y, z))));
    }

    TEST_FIXTURE(BlockFixture, HierarchyScaleType_MirroringCancels_NonUniformityRemains)
    {
        const int32_t parents[] = { -1, 0 };
        block = CreateTestHierarchy(parents, 2, 2);
        InitLocalTRS(TransformAccess{ block, 0 }, math::float3(math::ZERO), math::quatIdentity(), math::float3(1.0f, -1.0f, 1.0f));
        InitLocalTRS(TransformAccess{ block, 1 }, math::float3(math::ZERO), math::quatIdentity(), math::float3(-1.0f, 1.0f, 1.0f));
        CHECK_EQUAL(6, int(block->transformTypes[1]));
        CHECK_EQUAL(2, int(CalculateHierarchyTransformType(TransformAccess{ block, 1 })));

        // A uniform child under a non-uniform parent is non-uniform only.
        InitLocalTRS(TransformAccess{ block, 0 }, math::float3(math::ZERO), math::quatIdentity(), math::float3(1.0f, 3.0f, 1.0f));
        InitLocalTRS(TransformAccess{ block, 1 }, math::float3(math::ZERO), math::quatIdentity(), math::float3(2.0f));
        CHECK_EQUAL(2, int(CalculateHierarchyTransformType(TransformAccess{ block, 1 })));
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
    }

    TEST_FIXTURE(BlockFixture, SetLocalTRS_ZeroLengthQuaternion_IsStoredAsIdentity)
    {
        const int32_t parents[] = { -1 };
        block = CreateTestHierarchy(parents, 1, 1);
        CHECK(SetLocalTRS(TransformAccess{ block, 0 }, math::float3(1, 0, 0), math::float4(math::ZERO), math::float3(1.0f)));
        const math::float4 q = block->localTRS[0].q;
        CHECK_EQUAL(0.0f, math::extract(q, 0));
        CHECK_EQUAL(0.0f, math::extract(q, 1));
        CHECK_EQUAL(0.0f, math::extract(q, 2));
        CHECK_EQUAL(1.0f, math::extract(q, 3));
    }

    TEST_FIXTURE(BlockFixture, SetLocalTRS_SameValuesAgain_ReturnsFalse_AndSetsNoBit)
    {
        const int32_t parents[] = { -1, 0 };
        block = CreateTestHierarchy(parents, 2, 2);
        block->localTRSChangeMask = 0x1;
        block->positionChangeMask = 0x2;
        block->rotationChangeMask = 0x4;
        block->scaleChangeMask = 0x8;
        block->interestedSystems[0] = block->interestedSystems[1] = 0xF;
        block->combinedInterestedSystems = 0xF;
        const TransformAccess root = { block, 0 };
        const math::float3 t(1, 2, 3);
        const math::float4 q = math::quatNormalize(math::float4(0, 1, 2, 3));
        const math::float3 s(0.5f);
        CHECK(SetLocalTRS(root, t, q, s));
        CHECK_EQUAL(0xFu, block->changedSystems[0]);
        CHECK_EQUAL(0xEu, block->changedSystems[1]);  // children never get the local bit
        block->changedSystems[0] = block->changedSystems[1] = 0;
        block->combinedChangedSystems = 0;

        CHECK(!SetLocalTRS(root, t, q, s));
        CHECK(!SetLocalT(root, t));
        CHECK_EQUAL(0u, block->changedSystems[0]);
        CHECK_EQUAL(0u, block->changedSystems[1]);
        CHECK_EQUAL(0u, block->combinedChangedSystems);

        // A position alone: self local and position, children position.
        CHECK(SetLocalT(root, math::float3(4, 5, 6), 0x10));
        CHECK_EQUAL(0x3u, block->changedSystems[0]);  // the extra bit lands only where interested
        CHECK_EQUAL(0x2u, block->changedSystems[1]);
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
    }

    TEST_FIXTURE(BlockFixture, InverseTransformPosition_ByAZeroScaleComponent_GivesZeroNotInfinity)
    {
        const int32_t parents[] = { -1 };
        block = CreateTestHierarchy(parents, 1, 1);
        InitLocalTRS(TransformAccess{ block, 0 }, math::float3(1, 1, 1), math::quatIdentity(), math::float3(2.0f, 0.0f, 4.0f));
        const math::float3 local = InverseTransformPosition(TransformAccess{ block, 0 }, math::float3(5, 7, 9));
        CHECK_EQUAL(2.0f, math::extract(local, 0));
        CHECK_EQUAL(0.0f, math::extract(local, 1));
        CHECK_EQUAL(2.0f, math::extract(local, 2));
        const math::affineX inverse = CalculateGlobalMatrixInverse(TransformAccess{ block, 0 });
        float m[16];
        affineXToMatrix4x4(inverse, m);
        for (float value : m)
            CHECK(isfinite(value));
        CHECK_EQUAL(0.0f, m[1]);
        CHECK_EQUAL(0.0f, m[5]);
        CHECK_EQUAL(0.0f, m[9]);
        CHECK_EQUAL(0.0f, m[13]);
    }

    TEST_FIXTURE(BlockFixture, TransformDirection_IgnoresScaleMagnitudes_ButFlipsForMirroredAncestors)
    {
        const int32_t parents[] = { -1, 0 };
        block = CreateTestHierarchy(parents, 2, 2);
        InitLocalTRS(TransformAccess{ block, 0 }, math::float3(math::ZERO), math::quatIdentity(), math::float3(-3.0f, 5.0f, 7.0f));
        InitLocalTRS(TransformAccess{ block, 1 }, math::float3(math::ZERO), math::quatIdentity(), math::float3(9.0f));
        const math::float3 d = TransformDirection(TransformAccess{ block, 1 }, math::float3(1, 1, 1));
        CHECK_EQUAL(-1.0f, math::extract(d, 0));
        CHECK_EQUAL(1.0f, math::extract(d, 1));
        CHECK_EQUAL(1.0f, math::extract(d, 2));
        const math::float3 back = InverseTransformDirection(TransformAccess{ block, 1 }, d, false);
        CHECK_EQUAL(1.0f, math::extract(back, 0));
    }

    TEST_FIXTURE(BlockFixture, SetGlobalMatrixLossy_UnderRotatedNonUniformParent_DropsTheShear)
    {
        const int32_t parents[] = { -1, 0 };
        block = CreateTestHierarchy(parents, 2, 2);
        const float half = 3.14159265f / 8.0f;  // 45 degrees about z
        InitLocalTRS(TransformAccess{ block, 0 }, math::float3(1, 2, 3), math::float4(0, 0, sinf(half), cosf(half)), math::float3(2.0f, 1.0f, 1.0f));
        const math::float3x3 identity(math::float3(1, 0, 0), math::float3(0, 1, 0), math::float3(0, 0, 1));
        CHECK(SetGlobalMatrixLossy(TransformAccess{ block, 1 }, math::float3(4, 4, 4), math::quatIdentity(), identity));
        const math::float3 s = block->localTRS[1].s;
        CHECK_CLOSE(0.75f, math::extract(s, 0), 1e-5f);
        CHECK_CLOSE(0.75f, math::extract(s, 1), 1e-5f);
        CHECK_CLOSE(1.0f, math::extract(s, 2), 1e-5f);
        const math::float3 world = CalculateGlobalPosition(TransformAccess{ block, 1 });
        CHECK_CLOSE(4.0f, math::extract(world, 0), 1e-5f);
        CHECK_CLOSE(4.0f, math::extract(world, 1), 1e-5f);
        CHECK_CLOSE(4.0f, math::extract(world, 2), 1e-5f);
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
    }

    PARAMETRIC_TEST(WorldSpace_OfAChain_MatchesGlm, ChainDepthCases, uint32_t depth)
    {
        TransformHierarchy* chain = CreateChain(depth, true);
        const TransformAccessReadOnly leaf(chain, depth - 1);
        const glm::dmat4 expected = GlmGlobalMatrix(*chain, depth - 1);

        CHECK(CloseVector(glm::dvec3(expected[3]), CalculateGlobalPosition(leaf)));
        const math::affineX matrix = CalculateGlobalMatrix(leaf);
        float m[16];
        affineXToMatrix4x4(matrix, m);
        bool matrixClose = true;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                matrixClose = matrixClose && Close(expected[c][r], m[c * 4 + r], glm::length(glm::dvec3(expected[c])));
        CHECK(matrixClose);

        const glm::dvec3 point(0.3, -0.2, 0.5);
        const math::float3 pointF(0.3f, -0.2f, 0.5f);
        CHECK(CloseVector(glm::dvec3(expected * glm::dvec4(point, 1.0)), TransformPoint(leaf, pointF)));
        const glm::dmat4 inverse = glm::inverse(expected);
        CHECK(CloseVector(glm::dvec3(inverse * glm::dvec4(point, 1.0)), InverseTransformPosition(leaf, pointF)));
        CHECK(CloseVector(glm::dvec3(inverse * glm::dvec4(point, 0.0)), InverseTransformVector(leaf, pointF)));
        CHECK(CloseVector(glm::dvec3(inverse * glm::dvec4(point, 1.0)), math::mul(CalculateGlobalMatrixInverse(leaf), pointF)));

        // The rotation part: the global rotation applied to a vector matches
        // the normalised columns when no scale is mirrored on the way.
        const math::float3x3 rs = CalculateGlobalRS(leaf);
        CHECK(CloseVector(glm::dvec3(expected[0]), rs.m0));
        CHECK(CloseVector(glm::dvec3(expected[2]), rs.m2));
        DestroyTransformHierarchy(chain);
    }

    TEST_FIXTURE(BlockFixture, GlobalRotation_OfAChainWithoutMirroring_MatchesGlmQuaternionProduct)
    {
        block = CreateChain(50, false);
        glm::dquat expected(1.0, 0.0, 0.0, 0.0);
        for (uint32_t i = 0; i < 50; ++i)
        {
            const math::float4 q = block->localTRS[i].q;
            expected = expected * glm::dquat(math::extract(q, 3), math::extract(q, 0), math::extract(q, 1), math::extract(q, 2));
        }
        const math::float4 actual = CalculateGlobalRotation(TransformAccess{ block, 49 });
        CHECK_CLOSE(expected.x, double(math::extract(actual, 0)), kTolerance);
        CHECK_CLOSE(expected.y, double(math::extract(actual, 1)), kTolerance);
        CHECK_CLOSE(expected.z, double(math::extract(actual, 2)), kTolerance);
        CHECK_CLOSE(expected.w, double(math::extract(actual, 3)), kTolerance);
        math::float3 position;
        math::float4 rotation;
        CalculateGlobalPositionAndRotation(TransformAccess{ block, 49 }, position, rotation);
        CHECK_CLOSE(expected.w, double(math::extract(rotation, 3)), kTolerance);
        // Back into local space: the identity.
        const math::float4 local = InverseTransformRotation(TransformAccess{ block, 49 }, actual);
        CHECK_CLOSE(1.0, fabs(double(math::extract(local, 3))), kTolerance);
    }

    TEST_FIXTURE(BlockFixture, ChainOf2000_EachLinkPlacedWithTheWorldPoseKept_KeepsEveryWorldPosition)
    {
        const uint32_t depth = 2000;
        block = CreateTransformHierarchy(depth, kMemTransform);
        const math::float3x3 identity(math::float3(1, 0, 0), math::float3(0, 1, 0), math::float3(0, 0, 1));
        int32_t parent = -1;
        for (uint32_t i = 0; i < depth; ++i)
        {
            const uint32_t slot = AddTestTransform(*block, parent);
            math::float3 t, s;
            math::float4 q;
            ChainValues(i, t, q, s, false);
            // Each link wants world position (i, 0, 0) whatever its parent.
            SetGlobalMatrixLossy(TransformAccess{ block, slot }, math::float3(float(i) * 0.01f, 0.0f, 0.0f), q, identity);
            parent = int32_t(slot);
        }
        // Each local value comes out of a walk over all ancestors and goes
        // back through one, so float rounding grows with the depth: the
        // positions hold to 1e-4 of their size.
        double worst = 0.0;
        for (uint32_t i = 0; i < depth; i += 7)
        {
            const math::float3 world = CalculateGlobalPosition(TransformAccess{ block, i });
            const glm::dvec3 expected(double(i) * 0.01, 0.0, 0.0);
            const glm::dvec3 error = glm::dvec3(math::extract(world, 0), math::extract(world, 1), math::extract(world, 2)) - expected;
            worst = glm::max(worst, glm::length(error) / glm::max(1.0, glm::length(expected)));
        }
        CHECK(worst < 1e-4);
        CHECK_TRANSFORM_HIERARCHY_INVARIANTS(*block);
    }
}
