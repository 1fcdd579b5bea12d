#include "Runtime/Math/AnimationCurveBindings.h"

#include "Runtime/Mono/FakeMonoRuntime.h"
#include "Runtime/Testing/Testing.h"

#include <string>

#include <cstring>
#include <limits>

namespace
{
    dynamic_array<Keyframe> KeysOf(std::initializer_list<Keyframe> keys)
    {
        dynamic_array<Keyframe> array(kMemTempAlloc);
        for (const Keyframe& key : keys)
            array.push_back(key);
        return array;
    }

    // The recording runtime makes the exceptions (dummy handles).
    typedef ScopedFakeMonoRuntime ExceptionRuntime;

    // The slot holds an exception, and the runtime was asked for
    // "System"."IndexOutOfRangeException" with the message since the last check.
    bool IsOutOfRangeException(ExceptionRuntime& runtime, const ScriptingExceptionPtr& exception, const char* message)
    {
        const std::string log = runtime.Log();
        runtime.Reset();
        const std::string expected = std::string("mono_exception_from_name_msg(_, \"System\", \"IndexOutOfRangeException\", \"") + message + "\")\n";
        return !exception.IsNull() && log.find(expected) != std::string::npos;
    }

    // Owns a script curve for the length of a test.
    struct ScriptCurve
    {
        explicit ScriptCurve(std::initializer_list<Keyframe> keys) : curve(AnimationCurveBindings::Internal_Create(KeysOf(keys))) {}
        ~ScriptCurve() { AnimationCurveBindings::Internal_Destroy(curve); }
        ScriptCurve(const ScriptCurve&) = delete;
        ScriptCurve& operator=(const ScriptCurve&) = delete;

        AnimationCurve* curve;
    };
}

UNIT_TEST_SUITE(AnimationCurveBindings)
{
    TEST(Internal_Create_SortsAndStripsTheKeys_WithDefaultModes)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        ScriptCurve script({ Keyframe(2, 0), Keyframe(1, 0), Keyframe(nan, 0), Keyframe(3, 0) });
        const AnimationCurve& curve = *script.curve;
        CHECK_EQUAL(3, curve.GetKeyCount());
        for (int i = 0; i < curve.GetKeyCount(); ++i)
            CHECK_EQUAL(static_cast<float>(i + 1), curve.GetKey(i).time);
        CHECK_EQUAL(2, curve.m_PreInfinity);
        CHECK_EQUAL(4, curve.m_RotationOrder);
        CHECK_EQUAL(kMemDynamicArray.identifier, curve.GetArray().get_memory_label().identifier);
        AnimationCurveBindings::Internal_Destroy(nullptr);
    }

    TEST(SetKeys_KeepsDuplicateTimes)
    {
        ScriptCurve script({});
        AnimationCurveBindings::SetKeys(*script.curve, KeysOf({ Keyframe(1, 1), Keyframe(0, 0), Keyframe(1, 2) }));
        CHECK_EQUAL(3, script.curve->GetKeyCount());
        CHECK_EQUAL(0.0f, script.curve->GetKey(0).time);
        CHECK_EQUAL(1.0f, script.curve->GetKey(2).time);
    }

    TEST(IndexedCalls_OutOfRange_StoreAnExceptionNamedAfterTheCall)
    {
        ExceptionRuntime runtime;
        ScriptCurve script({ Keyframe(0, 1), Keyframe(1, 2) });
        AnimationCurve& curve = *script.curve;
        const int badIndices[] = { -1, 2 };
        for (int index : badIndices)
        {
            ScriptingExceptionPtr getException;
            const Keyframe key = AnimationCurveBindings::GetKey(curve, index, &getException);
            CHECK(IsOutOfRangeException(runtime, getException, "GetKey"));
            CHECK_EQUAL(0.0f, key.time);
            CHECK_EQUAL(0.0f, key.value);
            CHECK_EQUAL(0, key.weightedMode);
            CHECK_EQUAL(kCurveDefaultWeight, key.inWeight);

            ScriptingExceptionPtr moveException;
            CHECK_EQUAL(0, AnimationCurveBindings::MoveKey(curve, index, Keyframe(0.5f, 0), &moveException));
            CHECK(IsOutOfRangeException(runtime, moveException, "MoveKey"));

            ScriptingExceptionPtr removeException;
            AnimationCurveBindings::RemoveKey(curve, index, &removeException);
            CHECK(IsOutOfRangeException(runtime, removeException, "RemoveKey"));

            ScriptingExceptionPtr smoothException;
            AnimationCurveBindings::SmoothTangents(curve, index, 0.0f, &smoothException);
            CHECK(IsOutOfRangeException(runtime, smoothException, "SmoothTangents"));
        }
        CHECK_EQUAL(2, curve.GetKeyCount());
        CHECK_EQUAL(1.0f, curve.GetKey(1).time);
    }

    TEST(IndexedCalls_InRange_LeaveTheSlotNull)
    {
        ExceptionRuntime runtime;
        ScriptCurve script({ Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 0) });
        AnimationCurve& curve = *script.curve;
        ScriptingExceptionPtr exception;
        CHECK_EQUAL(1.0f, AnimationCurveBindings::GetKey(curve, 1, &exception).value);
        AnimationCurveBindings::SmoothTangents(curve, 1, 1.0f, &exception);
        CHECK_EQUAL(1.0f, curve.GetKey(1).outSlope);
        CHECK_EQUAL(1, AnimationCurveBindings::MoveKey(curve, 1, Keyframe(1.5f, 5), &exception));
        AnimationCurveBindings::RemoveKey(curve, 0, &exception);
        CHECK(exception.IsNull());
        CHECK_EQUAL(2, curve.GetKeyCount());
        CHECK_EQUAL(1.5f, curve.GetKey(0).time);
        CHECK_EQUAL(1, AnimationCurveBindings::AddKeySmoothTangents(curve, 1.75f, 0.0f));
    }

    TEST(GetKeys_RefersToTheCurvesStorage)
    {
        ScriptCurve script({ Keyframe(0, 0), Keyframe(1, 1) });
        const dynamic_array<Keyframe> keys = AnimationCurveBindings::GetKeys(*script.curve);
        CHECK_EQUAL(2u, keys.size());
        CHECK(!keys.owns_data());
        CHECK(keys.data() == script.curve->GetArray().data());
    }

    TEST(Internal_Equals_ComparesKeysStoredModesAndRotationOrder)
    {
        ScriptCurve a({ Keyframe(0, 0), Keyframe(1, 1) });
        ScriptCurve b({ Keyframe(0, 0), Keyframe(1, 1) });
        CHECK(AnimationCurveBindings::Internal_Equals(a.curve, a.curve));
        CHECK(AnimationCurveBindings::Internal_Equals(a.curve, b.curve));
        CHECK(!AnimationCurveBindings::Internal_Equals(a.curve, nullptr));
        CHECK(!AnimationCurveBindings::Internal_Equals(nullptr, b.curve));
        CHECK(AnimationCurveBindings::Internal_Equals(nullptr, nullptr));

        b.curve->m_RotationOrder = 0;
        CHECK(!AnimationCurveBindings::Internal_Equals(a.curve, b.curve));
        b.curve->m_RotationOrder = a.curve->m_RotationOrder;
        b.curve->SetPostInfinity(kWrapModeLoop);
        CHECK(!AnimationCurveBindings::Internal_Equals(a.curve, b.curve));
        b.curve->SetPostInfinity(kWrapModeClamp);
        b.curve->GetKey(1).weightedMode = kKeyWeightedIn;
        CHECK(!AnimationCurveBindings::Internal_Equals(a.curve, b.curve));

        // A NaN value never equals, not even its copy.
        AnimationCurve withNaN = *a.curve;
        withNaN.GetKey(0).value = std::numeric_limits<float>::quiet_NaN();
        const AnimationCurve copy = withNaN;
        CHECK(!AnimationCurveBindings::Internal_Equals(&withNaN, &copy));
    }

    TEST(CreateOutOfRangeException_FormatsItsMessage)
    {
        ExceptionRuntime runtime;
        const ScriptingExceptionPtr exception = Scripting::CreateOutOfRangeException("index %d of %d", 7, 3);
        CHECK(IsOutOfRangeException(runtime, exception, "index 7 of 3"));
        CHECK(ScriptingExceptionPtr().IsNull());
    }
}
