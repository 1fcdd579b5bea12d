#include "Runtime/Math/AnimationCurveBindings.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/AnimationCurveUtility.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"
#include "Runtime/Scripting/ScriptingNativeValueWrapper.h"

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

namespace
{
    AnimationCurve& ReceiverCurve(_MonoObject* self)
    {
        return ReceiverValue<AnimationCurve>(self);
    }

    // The managed key array's elements (the same layout as the native key);
    // none for a null array.
    dynamic_array<Keyframe> KeysOfManagedArray(_MonoArray* keys)
    {
        dynamic_array<Keyframe> native(kMemTempAlloc);
        ScriptingArrayPtr array(keys);
        const intptr_t count = scripting_array_length_safe(array);
        native.resize_uninitialized(size_t(count));
        for (intptr_t i = 0; i < count; ++i)
            memcpy(&native[size_t(i)], scripting_array_element_ptr(array, int32_t(i), int(sizeof(Keyframe))), sizeof(Keyframe));
        return native;
    }

    void RaiseIfSet(const ScriptingExceptionPtr& exception)
    {
        if (!exception.IsNull())
            scripting_raise_exception(exception);
    }

    void* AnimationCurve_CUSTOM_Internal_Create(_MonoArray* keys)
    {
        return AnimationCurveBindings::Internal_Create(KeysOfManagedArray(keys));
    }

    void AnimationCurve_CUSTOM_Internal_Destroy(void* curve)
    {
        AnimationCurveBindings::Internal_Destroy(static_cast<AnimationCurve*>(curve));
    }

    bool AnimationCurve_CUSTOM_Internal_Equals(void* a, void* b)
    {
        return AnimationCurveBindings::Internal_Equals(static_cast<const AnimationCurve*>(a), static_cast<const AnimationCurve*>(b));
    }

    int AnimationCurve_CUSTOM_get_length(_MonoObject* self)
    {
        return ReceiverCurve(self).GetKeyCount();
    }

    int AnimationCurve_CUSTOM_AddKey(_MonoObject* self, float time, float value)
    {
        return AnimationCurveBindings::AddKeySmoothTangents(ReceiverCurve(self), time, value);
    }

    int AnimationCurve_CUSTOM_MoveKey_Injected(_MonoObject* self, int index, const Keyframe* key)
    {
        ScriptingExceptionPtr exception;
        const int moved = AnimationCurveBindings::MoveKey(ReceiverCurve(self), index, *key, &exception);
        RaiseIfSet(exception);
        return moved;
    }

    void AnimationCurve_CUSTOM_RemoveKey(_MonoObject* self, int index)
    {
        ScriptingExceptionPtr exception;
        AnimationCurveBindings::RemoveKey(ReceiverCurve(self), index, &exception);
        RaiseIfSet(exception);
    }

    void AnimationCurve_CUSTOM_SmoothTangents(_MonoObject* self, int index, float weight)
    {
        ScriptingExceptionPtr exception;
        AnimationCurveBindings::SmoothTangents(ReceiverCurve(self), index, weight, &exception);
        RaiseIfSet(exception);
    }

    void AnimationCurve_CUSTOM_SetKeys(_MonoObject* self, _MonoArray* keys)
    {
        AnimationCurve& curve = ReceiverCurve(self);
        AnimationCurveBindings::SetKeys(curve, KeysOfManagedArray(keys));
    }

    // Never past the managed array's end.
    void AnimationCurve_CUSTOM_GetKeysInto(_MonoObject* self, _MonoArray* keys)
    {
        AnimationCurve& curve = ReceiverCurve(self);
        ScriptingArrayPtr array(keys);
        const dynamic_array<Keyframe> native = AnimationCurveBindings::GetKeys(curve);
        const size_t count = std::min(native.size(), size_t(scripting_array_length_safe(array)));
        for (size_t i = 0; i < count; ++i)
            memcpy(scripting_array_element_ptr(array, int32_t(i), int(sizeof(Keyframe))), &native[i], sizeof(Keyframe));
    }

    void AnimationCurve_CUSTOM_GetKey_Injected(_MonoObject* self, int index, Keyframe* key)
    {
        ScriptingExceptionPtr exception;
        *key = AnimationCurveBindings::GetKey(ReceiverCurve(self), index, &exception);
        RaiseIfSet(exception);
    }
}

void RegisterAnimationCurveBindings()
{
    scripting_add_internal_call("OzmarEngine.AnimationCurve::Internal_Create", reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_Internal_Create));
    scripting_add_internal_call("OzmarEngine.AnimationCurve::Internal_Destroy", reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_Internal_Destroy));
    scripting_add_internal_call("OzmarEngine.AnimationCurve::Internal_Equals", reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_Internal_Equals));
    scripting_add_internal_call("OzmarEngine.AnimationCurve::get_length", reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_get_length));
    scripting_add_internal_call("OzmarEngine.AnimationCurve::AddKey", reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_AddKey));
    scripting_add_internal_call("OzmarEngine.AnimationCurve::MoveKey_Injected", reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_MoveKey_Injected));
    scripting_add_internal_call("OzmarEngine.AnimationCurve::RemoveKey", reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_RemoveKey));
    scripting_add_internal_call("OzmarEngine.AnimationCurve::SmoothTangents", reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_SmoothTangents));
    scripting_add_internal_call("OzmarEngine.AnimationCurve::SetKeys", reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_SetKeys));
    scripting_add_internal_call("OzmarEngine.AnimationCurve::GetKeysInto", reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_GetKeysInto));
    scripting_add_internal_call("OzmarEngine.AnimationCurve::GetKey_Injected", reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_GetKey_Injected));
}
