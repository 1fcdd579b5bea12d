#pragma once
// Executors of script fields whose managed bytes are exactly a native value
// type T (numbers, booleans, characters and the small engine value structs):
// the transfer function works on the field's own bytes inside the instance,
// as it would on a native field of type T. No copy, no conversion, no
// managed call and no write barrier: these values hold no references.
//
// isArray false: the command's field itself. isArray true: the elements of
// the collection the running collection command hands over in
// info.arrayInfo, moved as one block (Transfer_Blittable_ArrayField); a
// reader may replace the array there.
//
// Instantiated in Transfer_Blittable.cpp for both forms of
// StreamedBinaryWrite, StreamedBinaryRead, SafeBinaryRead,
// GenerateTypeTreeTransfer, RemapPPtrTransfer, JSONWrite and JSONRead over the element types:
// int32_t, uint32_t, int16_t, uint16_t, int8_t, uint8_t, int64_t, uint64_t,
// float, double, Vector2f, Vector3f, Vector4f, Quaternionf, ColorRGBAf,
// ColorRGBA32, RectT<float>, RectT<int>, AABB, BoundsInt,
// math::int2_storage, math::int3_storage, Matrix4x4f, BitField,
// PropertyName and SphericalHarmonicsL2.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommand.h"

template<class TransferFunction, bool isArray, class T>
void Transfer_Blittable(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info);
