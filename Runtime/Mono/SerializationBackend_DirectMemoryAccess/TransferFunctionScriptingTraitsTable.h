#pragma once
// The executor table every transfer function shares, with the transfer
// function substituted: one row per managed class, searched from the first
// row, so the common value types are found early. A null executor means the
// class has no such form for the transfer function (yet); queue building
// emits nothing for it. Included by the files that instantiate the table for
// their transfer functions.

#include "Generated/CoreScriptingClasses.h"
#include "Modules/IMGUI/GUIStyle.h"
#include "Modules/IMGUI/RectOffset.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/BoundsInt.h"
#include "Runtime/Interfaces/IIMGUI.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/BitField.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCallbacks.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferField_LinearCollection.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_GUIStyle.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_Blittable.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_Blittable_FixedBufferField.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_ManagedObject.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_ManagedObjectRef.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_OzmarEngineObject.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_SimpleNativeClass.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_String.h"
#include "Runtime/Utilities/PropertyName.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"

namespace TransferFunctionScriptingTraitsTable
{
    inline TransferFunctionScriptingTraits::CommandGroup Group(ScriptingClassPtr klass, SerializationCommandExecutor fieldExecutor,
        SerializationCommandExecutor arrayExecutor, SerializationCommandExecutor fixedBufferExecutor, uint32_t metaFlags, bool holdsObjectReferences)
    {
        TransferFunctionScriptingTraits::CommandGroup group;
        group.klass = klass;
        group.fieldExecutor = fieldExecutor;
        group.arrayExecutor = arrayExecutor;
        group.fixedBufferExecutor = fixedBufferExecutor;
        group.metaFlags = TransferMetaFlags(metaFlags);
        group.holdsObjectReferences = holdsObjectReferences;
        return group;
    }
}

template<class TF>
void InitializeTransferFunctionScriptingTraitsFor(TransferFunctionScriptingTraits& traits)
{
    using TransferFunctionScriptingTraitsTable::Group;

    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    dynamic_array<TransferFunctionScriptingTraits::CommandGroup>& groups = traits.commandGroups;
    groups.clear_dealloc();

    // class, field executor, array executor, fixed-buffer executor, meta flags, holds references
    groups.push_back(Group(common.int32, &Transfer_Blittable<TF, false, int32_t>, &Transfer_Blittable<TF, true, int32_t>, &Transfer_Blittable_FixedBufferField<TF, int32_t>, 0, false));
    groups.push_back(Group(common.boolean, &Transfer_Blittable<TF, false, uint8_t>, &Transfer_Blittable<TF, true, uint8_t>, &Transfer_Blittable_FixedBufferField<TF, uint8_t>, 0x100, false));
    groups.push_back(Group(common.single, &Transfer_Blittable<TF, false, float>, &Transfer_Blittable<TF, true, float>, &Transfer_Blittable_FixedBufferField<TF, float>, 0, false));
    groups.push_back(Group(common.string, &Transfer_String<TF, false>, &Transfer_String<TF, true>, nullptr, 0, false));
    groups.push_back(Group(core.Vector3, &Transfer_Blittable<TF, false, Vector3f>, &Transfer_Blittable<TF, true, Vector3f>, nullptr, 0, false));
    groups.push_back(Group(core.Vector3Int, &Transfer_Blittable<TF, false, math::int3_storage>, &Transfer_Blittable<TF, true, math::int3_storage>, nullptr, 0, false));
    groups.push_back(Group(core.Vector2, &Transfer_Blittable<TF, false, Vector2f>, &Transfer_Blittable<TF, true, Vector2f>, nullptr, 0, false));
    groups.push_back(Group(core.Vector2Int, &Transfer_Blittable<TF, false, math::int2_storage>, &Transfer_Blittable<TF, true, math::int2_storage>, nullptr, 0, false));
    groups.push_back(Group(core.Quaternion, &Transfer_Blittable<TF, false, Quaternionf>, &Transfer_Blittable<TF, true, Quaternionf>, nullptr, 0, false));
    groups.push_back(Group(core.Color, &Transfer_Blittable<TF, false, ColorRGBAf>, &Transfer_Blittable<TF, true, ColorRGBAf>, nullptr, 0, false));
    groups.push_back(Group(core.Bounds, &Transfer_Blittable<TF, false, AABB>, &Transfer_Blittable<TF, true, AABB>, nullptr, 0, false));
    groups.push_back(Group(core.BoundsInt, &Transfer_Blittable<TF, false, BoundsInt>, &Transfer_Blittable<TF, true, BoundsInt>, nullptr, 0, false));
    groups.push_back(Group(common.byte, &Transfer_Blittable<TF, false, uint8_t>, &Transfer_Blittable<TF, true, uint8_t>, &Transfer_Blittable_FixedBufferField<TF, uint8_t>, 0, false));
    groups.push_back(Group(common.int16, &Transfer_Blittable<TF, false, int16_t>, &Transfer_Blittable<TF, true, int16_t>, &Transfer_Blittable_FixedBufferField<TF, int16_t>, 0, false));
    groups.push_back(Group(common.int64, &Transfer_Blittable<TF, false, int64_t>, &Transfer_Blittable<TF, true, int64_t>, &Transfer_Blittable_FixedBufferField<TF, int64_t>, 0, false));
    groups.push_back(Group(common.character, &Transfer_Blittable<TF, false, uint16_t>, &Transfer_Blittable<TF, true, uint16_t>, &Transfer_Blittable_FixedBufferField<TF, uint16_t>, 0x2000000, false));
    groups.push_back(Group(core.Vector4, &Transfer_Blittable<TF, false, Vector4f>, &Transfer_Blittable<TF, true, Vector4f>, nullptr, 0, false));
    groups.push_back(Group(core.Rect, &Transfer_Blittable<TF, false, RectT<float>>, &Transfer_Blittable<TF, true, RectT<float>>, nullptr, 0, false));
    groups.push_back(Group(core.RectInt, &Transfer_Blittable<TF, false, RectT<int>>, &Transfer_Blittable<TF, true, RectT<int>>, nullptr, 0, false));
    groups.push_back(Group(core.Matrix4x4, &Transfer_Blittable<TF, false, Matrix4x4f>, &Transfer_Blittable<TF, true, Matrix4x4f>, nullptr, 0, false));
    groups.push_back(Group(core.Color32, &Transfer_Blittable<TF, false, ColorRGBA32>, &Transfer_Blittable<TF, true, ColorRGBA32>, nullptr, 0, false));
    groups.push_back(Group(core.LayerMask, &Transfer_Blittable<TF, false, BitField>, &Transfer_Blittable<TF, true, BitField>, nullptr, 0, false));
    groups.push_back(Group(core.PropertyName, &Transfer_Blittable<TF, false, PropertyName>, &Transfer_Blittable<TF, true, PropertyName>, nullptr, 0, false));
    groups.push_back(Group(core.SphericalHarmonicsL2, &Transfer_Blittable<TF, false, SphericalHarmonicsL2>, &Transfer_Blittable<TF, true, SphericalHarmonicsL2>, nullptr, 0, false));
    groups.push_back(Group(core.AnimationCurve, &Transfer_SimpleNativeClass<TF, AnimationCurveTpl<float>, false>, &Transfer_SimpleNativeClass<TF, AnimationCurveTpl<float>, true>, nullptr, 0, false));
    groups.push_back(Group(core.Gradient, &Transfer_SimpleNativeClass<TF, Gradient, false>, &Transfer_SimpleNativeClass<TF, Gradient, true>, nullptr, 0, false));
    groups.push_back(Group(core.RectOffset, &Transfer_SimpleNativeClass<TF, RectOffset, false>, &Transfer_SimpleNativeClass<TF, RectOffset, true>, nullptr, 0, false));
    groups.push_back(Group(common.sByte, &Transfer_Blittable<TF, false, int8_t>, &Transfer_Blittable<TF, true, int8_t>, &Transfer_Blittable_FixedBufferField<TF, int8_t>, 0, false));
    groups.push_back(Group(common.uInt16, &Transfer_Blittable<TF, false, uint16_t>, &Transfer_Blittable<TF, true, uint16_t>, &Transfer_Blittable_FixedBufferField<TF, uint16_t>, 0, false));
    groups.push_back(Group(common.uInt32, &Transfer_Blittable<TF, false, uint32_t>, &Transfer_Blittable<TF, true, uint32_t>, &Transfer_Blittable_FixedBufferField<TF, uint32_t>, 0, false));
    groups.push_back(Group(common.uInt64, &Transfer_Blittable<TF, false, uint64_t>, &Transfer_Blittable<TF, true, uint64_t>, &Transfer_Blittable_FixedBufferField<TF, uint64_t>, 0, false));
    groups.push_back(Group(common.doublePrecision, &Transfer_Blittable<TF, false, double>, &Transfer_Blittable<TF, true, double>, &Transfer_Blittable_FixedBufferField<TF, double>, 0, false));
    // Styles exist only with the immediate-mode GUI module; without it a
    // GUIStyle field is a plain nested object.
    if (IIMGUI* imgui = GetIIMGUI())
        groups.push_back(Group(imgui->GetGUIStyleScriptingClass(), &Transfer_GUIStyle<TF, false>, &Transfer_GUIStyle<TF, true>, nullptr, 0, true));

    traits.invokeMethod = &InvokeMethod<TF>;
    traits.linearCollection = &TransferField_LinearCollection<TF>;
    traits.engineObject = Group(core.Object, &Transfer_OzmarEngineObject<TF, false>, &Transfer_OzmarEngineObject<TF, true>, nullptr, 0, true);
    traits.managedObject = Group(nullptr, &Transfer_ManagedObject<TF, false>, &Transfer_ManagedObject<TF, true>, nullptr, 0, false);
    traits.managedObjectRef = Group(nullptr, &Transfer_ManagedObjectRef<TF, false>, &Transfer_ManagedObjectRef<TF, true>, nullptr, 0, false);
}

template<class TransferFunction>
void CreateAndAddScriptingTraitsToCacheFor()
{
    TransferFunctionScriptingTraits* traits = CreateTransferFunctionScriptingTraits();
    InitializeTransferFunctionScriptingTraitsFor<TransferFunction>(*traits);
    AddTransferFunctionScriptingTraitsToCache(TransferRequestSignature::For<TransferFunction>(kNoTransferInstructionFlags).transferType, traits);
}
