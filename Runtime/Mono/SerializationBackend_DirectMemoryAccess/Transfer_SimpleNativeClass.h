#pragma once
// The command executors of fields that hold engine value wrappers (curves,
// gradients, insets), and of arrays and lists of them: T is the native value
// type, AnimationCurveTpl<float>, Gradient or RectOffset. A field has the
// form a native field of T has under every transfer function.
//
// isArray false: the command's field itself. isArray true: the elements of
// the collection the running collection command hands over in
// info.arrayInfo; a reader may replace its array (and count) there.
// Instantiated for StreamedBinaryWrite, StreamedBinaryRead, SafeBinaryRead,
// GenerateTypeTreeTransfer, RemapPPtrTransfer and JSONWrite.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"

template<class TransferFunction, class T, bool isArray>
void Transfer_SimpleNativeClass(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info);
