#include "Runtime/Math/AnimationCurveBindings.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/AnimationCurveUtility.h"

#include <string.h>

#include <algorithm>

namespace AnimationCurveBindings
{
    namespace
    {
        // The curves scripts own are engine objects of no particular system.
        const MemLabelId& CurveLabel()
        {
            return kMemDefault;
        }

        bool IsOutOfRange(const AnimationCurve& curve, int index)
        {
            return index < 0 || index >= curve.GetKeyCount();
        }

        bool KeysEqual(const Keyframe& a, const Keyframe& b)
        {
            return a.time == b.time && a.value == b.value && a.inSlope == b.inSlope && a.outSlope == b.outSlope && a.inWeight == b.inWeight
                && a.outWeight == b.outWeight && a.weightedMode == b.weightedMode;
        }
    }

    AnimationCurve* Internal_Create(const dynamic_array<Keyframe>& keys)
    {
        AnimationCurve* curve = new (CurveLabel(), alignof(AnimationCurve), __FILE__, __LINE__) AnimationCurve();
        SetKeys(*curve, keys);
        return curve;
    }

    void Internal_Destroy(AnimationCurve* curve)
    {
        delete_internal(curve, CurveLabel());
    }

    bool Internal_Equals(const AnimationCurve* a, const AnimationCurve* b)
    {
        if (a == b)
            return true;
        if (a == nullptr || b == nullptr)
            return false;
        if (a->GetKeyCount() != b->GetKeyCount())
            return false;
        for (int i = 0; i < a->GetKeyCount(); ++i)
        {
            if (!KeysEqual(a->GetKey(i), b->GetKey(i)))
                return false;
        }
        return a->m_PreInfinity == b->m_PreInfinity && a->m_PostInfinity == b->m_PostInfinity && a->m_RotationOrder == b->m_RotationOrder;
    }

    int AddKeySmoothTangents(AnimationCurve& curve, float time, float value)
    {
        return ::AddKeySmoothTangents(curve, time, value);
    }

    int MoveKey(AnimationCurve& curve, int index, const Keyframe& key, ScriptingExceptionPtr* exception)
    {
        if (IsOutOfRange(curve, index))
        {
            *exception = Scripting::CreateOutOfRangeException("MoveKey");
            return 0;
        }
        return MoveCurveKey(curve, index, key);
    }

    void RemoveKey(AnimationCurve& curve, int index, ScriptingExceptionPtr* exception)
    {
        if (IsOutOfRange(curve, index))
        {
            *exception = Scripting::CreateOutOfRangeException("RemoveKey");
            return;
        }
        curve.RemoveKeys(index, index + 1);
    }

    void SetKeys(AnimationCurve& curve, const dynamic_array<Keyframe>& keys)
    {
        curve.GetArray().assign(keys.begin(), keys.end());
        curve.StripInvalidKeys();
        curve.InvalidateCache();
        std::sort(curve.GetArray().begin(), curve.GetArray().end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        curve.InvalidateCache();
    }

    dynamic_array<Keyframe> GetKeys(AnimationCurve& curve)
    {
        dynamic_array<Keyframe> keys(curve.GetArray().get_memory_label());
        keys.assign_external(curve.GetArray().begin(), curve.GetArray().end());
        return keys;
    }

    Keyframe GetKey(const AnimationCurve& curve, int index, ScriptingExceptionPtr* exception)
    {
        if (IsOutOfRange(curve, index))
        {
            *exception = Scripting::CreateOutOfRangeException("GetKey");
            return Keyframe();
        }
        return curve.GetKey(index);
    }

    void SmoothTangents(AnimationCurve& curve, int index, float weight, ScriptingExceptionPtr* exception)
    {
        if (IsOutOfRange(curve, index))
        {
            *exception = Scripting::CreateOutOfRangeException("SmoothTangents");
            return;
        }
        RecalculateSplineSlope(curve, index, weight);
    }
}
