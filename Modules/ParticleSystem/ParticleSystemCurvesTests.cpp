// The particle curve under the type-tree-driven reader, against hand-built
// trees and bytes: the modes, the old form of two constants, and arrays of
// curves that shrink.

#include "Modules/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <vector>

namespace
{
    using namespace SafeBinaryReadTestSupport;

    // An "AnimationCurve" field with its keys (time, value) and the default
    // wrap modes and rotation order.
    void AddCurve(StoredObject& object, const TypeTreeIterator& parent, const char* name)
    {
        const TypeTreeIterator curve = object.Add(parent, "AnimationCurve", name, -1, kAnyChildUsesAlignBytesFlag);
        object.tree.GetNode(curve).m_Version = 2;
        const TypeTreeIterator keys = object.Add(curve, "vector", "m_Curve", -1, kAnyChildUsesAlignBytesFlag);
        const TypeTreeIterator key = object.AddArray(keys, "Keyframe", 28, kAlignBytesFlag);
        object.tree.GetNode(key).m_Version = 3;
        const char* const floats[] = { "time", "value", "inSlope", "outSlope" };
        for (const char* field : floats)
            object.Add(key, "float", field, 4);
        object.Add(key, "int", "weightedMode", 4);
        object.Add(key, "float", "inWeight", 4);
        object.Add(key, "float", "outWeight", 4);
        object.Add(curve, "int", "m_PreInfinity", 4);
        object.Add(curve, "int", "m_PostInfinity", 4);
        object.Add(curve, "int", "m_RotationOrder", 4);
    }

    void StoreCurve(StoredObject& object, const std::vector<std::pair<float, float> >& keys)
    {
        object.bytes.U32(static_cast<uint32_t>(keys.size()));
        for (const std::pair<float, float>& key : keys)
        {
            object.bytes.U32(BitsOf(key.first)).U32(BitsOf(key.second)).U32(0).U32(0).U32(0);
            object.bytes.U32(BitsOf(1.0f / 3.0f)).U32(BitsOf(1.0f / 3.0f));
        }
        object.bytes.U32(2).U32(2).U32(4);
    }

    // A "MinMaxCurve" node of the given version under parent.
    void AddMinMaxCurve(StoredObject& object, const TypeTreeIterator& parent, const char* name, int16_t version)
    {
        const TypeTreeIterator value = object.Add(parent, "MinMaxCurve", name, -1, kAnyChildUsesAlignBytesFlag);
        object.tree.GetNode(value).m_Version = version;
        object.Add(value, "UInt16", "minMaxState", 2, kAlignBytesFlag);
        object.Add(value, "float", "scalar", 4);
        object.Add(value, "float", "minScalar", 4);
        AddCurve(object, value, "maxCurve");
        AddCurve(object, value, "minCurve");
    }

    void StoreMinMaxCurve(StoredObject& object, uint16_t mode, float scalar, float minScalar, const std::vector<std::pair<float, float> >& maxKeys,
        const std::vector<std::pair<float, float> >& minKeys)
    {
        object.bytes.U16(mode).U16(0).U32(BitsOf(scalar)).U32(BitsOf(minScalar));
        StoreCurve(object, maxKeys);
        StoreCurve(object, minKeys);
    }

    struct CurveHolder
    {
        static const char* GetTypeString() { return "CurveHolder"; }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(curves, "curves");
        }

        std::vector<MinMaxCurve> curves;
    };
}

UNIT_TEST_SUITE(MinMaxCurveSafeRead)
{
    TEST(NewValue_IsTheConstantOne_WithoutCurveRecords)
    {
        MinMaxCurve value;
        CHECK_EQUAL(kCurveModeScalar, value.GetMinMaxState());
        CHECK_EQUAL(1.0f, value.GetScalar());
        CHECK_EQUAL(1.0f, value.GetMinScalar());
        CHECK_NULL(value.GetCurve());
        CHECK_NULL(value.GetMinCurve());
        CHECK(!value.GetCurvesOptimized());
    }

    TEST(StoredModes_ReadScalarsAndTheCurvesTheModeUses)
    {
        const std::vector<std::pair<float, float> > ramp = { { 0.0f, 0.0f }, { 1.0f, 1.0f } };
        const std::vector<std::pair<float, float> > flat = { { 0.0f, 0.5f } };
        struct Case
        {
            int16_t version;
            uint16_t mode;
            float scalar;
            float minScalar;
            std::vector<std::pair<float, float> > maxKeys;
            std::vector<std::pair<float, float> > minKeys;
            ParticleSystemCurveMode expectedMode;
            float expectedScalar;
            float expectedMinScalar;
            int expectedMaxKeys; // -1: no record
            int expectedMinKeys;
            bool expectedOptimized;
        };
        const Case cases[] = {
            { 2, kCurveModeScalar, 4.0f, 3.0f, {}, {}, kCurveModeScalar, 4.0f, 3.0f, -1, -1, false },
            { 2, kCurveModeCurve, 2.0f, 0.0f, ramp, {}, kCurveModeCurve, 2.0f, 0.0f, 2, -1, true },
            { 2, kCurveModeTwoCurves, 1.5f, 0.0f, ramp, flat, kCurveModeTwoCurves, 1.5f, 0.0f, 2, 1, true },
            { 2, kCurveModeTwoScalars, 4.0f, 2.0f, {}, {}, kCurveModeTwoScalars, 4.0f, 2.0f, -1, -1, false },
            // The old form kept the two constants as the first keys.
            { 1, kCurveModeTwoScalars, 2.0f, 9.0f, { { 0.0f, 3.0f } }, { { 0.0f, 0.5f } }, kCurveModeTwoScalars, 6.0f, 1.0f, -1, -1, false },
            { 1, kCurveModeTwoScalars, 2.0f, 9.0f, {}, {}, kCurveModeTwoScalars, 0.0f, 0.0f, -1, -1, false },
            // An unknown mode reads as a constant.
            { 2, 7, 5.0f, 5.0f, ramp, ramp, kCurveModeScalar, 5.0f, 5.0f, -1, -1, false },
        };
        for (const Case& testCase : cases)
        {
            StoredObject object("Holder");
            AddMinMaxCurve(object, object.root, "m_Value", testCase.version);
            StoreMinMaxCurve(object, testCase.mode, testCase.scalar, testCase.minScalar, testCase.maxKeys, testCase.minKeys);

            MinMaxCurve value;
            object.Read([&](SafeBinaryRead& reader) { reader.Transfer(value, "m_Value"); });
            CHECK_EQUAL(testCase.expectedMode, value.GetMinMaxState());
            CHECK_EQUAL(testCase.expectedScalar, value.GetScalar());
            CHECK_EQUAL(testCase.expectedMinScalar, value.GetMinScalar());
            CHECK_EQUAL(testCase.expectedMaxKeys, value.GetCurve() == nullptr ? -1 : value.GetCurve()->GetKeyCount());
            CHECK_EQUAL(testCase.expectedMinKeys, value.GetMinCurve() == nullptr ? -1 : value.GetMinCurve()->GetKeyCount());
            CHECK_EQUAL(testCase.expectedOptimized, value.GetCurvesOptimized());
            if (testCase.expectedMaxKeys == 2)
                CHECK_EQUAL(1.0f, value.GetCurve()->GetKey(1).value);
            CHECK(!object.reader.GetCachedReader().IsOutOfBounds());
        }
    }

    TEST(ArrayOfCurves_StoredWithFewerElements_ReleasesTheCurvesOfTheRemovedOnes)
    {
        StoredObject object("CurveHolder");
        const TypeTreeIterator list = object.Add(object.root, "vector", "curves", -1, kAnyChildUsesAlignBytesFlag);
        const TypeTreeIterator array = object.Add(list, "Array", "Array", -1, kAnyChildUsesAlignBytesFlag, TypeTreeNode::kFlagIsArray);
        object.Add(array, "int", "size", 4);
        AddMinMaxCurve(object, array, "data", 2);
        object.bytes.U32(1);
        StoreMinMaxCurve(object, kCurveModeCurve, 3.0f, 0.0f, { { 0.0f, 1.0f }, { 1.0f, 0.0f } }, {});

        CurveHolder holder;
        holder.curves.resize(3);
        for (MinMaxCurve& curve : holder.curves)
            curve.Reset(kCurveModeTwoCurves, 2.0f);
        object.Read([&](SafeBinaryRead& reader) { holder.Transfer(reader); });
        CHECK_EQUAL(1u, holder.curves.size());
        CHECK_EQUAL(1u, holder.curves.capacity());
        CHECK_EQUAL(kCurveModeCurve, holder.curves[0].GetMinMaxState());
        CHECK_EQUAL(3.0f, holder.curves[0].GetScalar());
        CHECK_EQUAL(0.0f, holder.curves[0].GetCurve()->GetKey(1).value);
        // The min curve of the earlier mode stays allocated; it is not used.
        CHECK_NOT_NULL(holder.curves[0].GetMinCurve());
    }
}
