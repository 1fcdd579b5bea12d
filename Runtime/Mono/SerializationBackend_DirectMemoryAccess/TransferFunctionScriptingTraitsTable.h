#pragma once
// The executor table every transfer function shares, with the transfer
// function substituted: one row per managed class, searched from the first
// row, so the common value types are found early. A null executor means the
// class has no such form for the transfer function (yet); queue building
// emits nothing for it. Included by the files that instantiate the table for
// their transfer functions.

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Interfaces/IIMGUI.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_OzmarEngineObject.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_String.h"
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
    groups.push_back(Group(common.int32, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(common.boolean, nullptr, nullptr, nullptr, 0x100, false));
    groups.push_back(Group(common.single, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(common.string, &Transfer_String<TF, false>, &Transfer_String<TF, true>, nullptr, 0, false));
    groups.push_back(Group(core.Vector3, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.Vector3Int, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.Vector2, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.Vector2Int, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.Quaternion, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.Color, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.Bounds, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.BoundsInt, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(common.byte, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(common.int16, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(common.int64, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(common.character, nullptr, nullptr, nullptr, 0x2000000, false));
    groups.push_back(Group(core.Vector4, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.Rect, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.RectInt, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.Matrix4x4, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.Color32, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.LayerMask, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.PropertyName, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.SphericalHarmonicsL2, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.AnimationCurve, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.Gradient, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(core.RectOffset, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(common.sByte, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(common.uInt16, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(common.uInt32, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(common.uInt64, nullptr, nullptr, nullptr, 0, false));
    groups.push_back(Group(common.doublePrecision, nullptr, nullptr, nullptr, 0, false));
    // Styles exist only with the immediate-mode GUI module; without it a
    // GUIStyle field is a plain nested object.
    if (IIMGUI* imgui = GetIIMGUI())
        groups.push_back(Group(imgui->GetGUIStyleScriptingClass(), nullptr, nullptr, nullptr, 0, true));

    traits.invokeMethod = nullptr;
    traits.linearCollection = nullptr;
    traits.engineObject = Group(core.Object, &Transfer_OzmarEngineObject<TF, false>, &Transfer_OzmarEngineObject<TF, true>, nullptr, 0, true);
    traits.managedObject = Group(nullptr, nullptr, nullptr, nullptr, 0, false);
    traits.managedObjectRef = Group(nullptr, nullptr, nullptr, nullptr, 0, false);
}

template<class TransferFunction>
void CreateAndAddScriptingTraitsToCacheFor()
{
    TransferFunctionScriptingTraits* traits = CreateTransferFunctionScriptingTraits();
    InitializeTransferFunctionScriptingTraitsFor<TransferFunction>(*traits);
    AddTransferFunctionScriptingTraitsToCache(TransferRequestSignature::For<TransferFunction>(kNoTransferInstructionFlags).transferType, traits);
}
