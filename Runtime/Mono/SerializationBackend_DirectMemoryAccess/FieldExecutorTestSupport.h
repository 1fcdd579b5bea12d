#pragma once
// Test support only: one command executor called directly over a field of a
// real fixture object, as a running queue would call it, with the streamed
// forms as bytes and the type tree as text.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

namespace FieldExecutorTesting
{
    // A command for one field of the object, with the arguments queue
    // building would give it. For a collection the ArrayInfo starts from the
    // field's array (count -1 for null) and goes back into the field after
    // the call, as the collection command does.
    struct FieldCommand
    {
        FieldCommand(ScriptingObjectPtr object, const char* fieldName, ScriptingClassPtr elementClass, TransferMetaFlags metaFlags = kNoTransferFlags)
        {
            ScriptingFieldPtr field = SerializationTesting::FieldNamed(object, fieldName);
            StaticTransferFieldInfo& fieldInfo = arguments.staticTransferFieldInfo;
            fieldInfo.field = field;
            fieldInfo.name = fieldName;
            fieldInfo.offset = field != nullptr ? int32_t(scripting_field_get_offset(field)) : 0;
            fieldInfo.metaFlags = metaFlags;
            fieldInfo.elementClass = elementClass;
            info.instance.object = object;
            info.instance.klass = object.IsNull() ? nullptr : scripting_object_get_class(object);
        }

        template<class TransferFunction>
        void RunField(SerializationCommandExecutor executor, TransferFunction& transfer)
        {
            info.transfer = &transfer;
            info.arrayInfo = nullptr;
            executor(arguments, info);
        }

        template<class TransferFunction>
        void RunArray(SerializationCommandExecutor executor, TransferFunction& transfer)
        {
            const char* name = arguments.staticTransferFieldInfo.name;
            ScriptingArrayPtr current(reinterpret_cast<MonoArray*>(SerializationTesting::ReadReferenceField(info.instance.object, name).GetBackendPointer()));
            arrayInfo.array = current;
            arrayInfo.count = current.IsNull() ? -1 : int32_t(scripting_array_length(current));
            info.transfer = &transfer;
            info.arrayInfo = &arrayInfo;
            executor(arguments, info);
            info.arrayInfo = nullptr;
            SerializationTesting::WriteReferenceField(info.instance.object, name, arrayInfo.array.ToScriptingObject());
        }

        SerializationCommandArguments arguments {};
        RuntimeSerializationCommandInfo info;
        ArrayInfo arrayInfo;
    };

    // The bytes a body writes from position 0.
    template<class Body>
    dynamic_array<uint8_t> WriteStreamed(const Body& body, TransferInstructionFlags flags = kNoTransferInstructionFlags)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter memoryCache(bytes);
        StreamedBinaryWrite writer;
        CachedWriter& cache = writer.Init(flags, BuildTargetSelection(kBuildNoTargetPlatform, 0));
        cache.InitWrite(memoryCache);
        body(writer);
        cache.CompleteWriting();
        return bytes;
    }

    struct StreamedReadResult
    {
        size_t end;
        bool outOfBounds;
    };

    // A body reads all of the bytes from position 0.
    template<class Body>
    StreamedReadResult ReadStreamed(dynamic_array<uint8_t>& bytes, const Body& body, TransferInstructionFlags flags = kNoTransferInstructionFlags)
    {
        MemoryCacheReader cache(bytes);
        StreamedBinaryRead read;
        read.Init(flags).InitRead(cache, 0, bytes.size());
        body(read);
        StreamedReadResult result;
        result.outOfBounds = read.GetCachedReader().IsOutOfBounds();
        result.end = read.GetCachedReader().End();
        return result;
    }

    // The tree a body describes under a "Base" root: name, type, byte size
    // and meta flags per line.
    template<class Body>
    core::string TypeTreeText(const Body& body)
    {
        TypeTree tree(kMemTypeTree, false);
        {
            GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, nullptr, 0);
            transfer.BeginTransfer("Base", "Fixture", nullptr, kNoTransferFlags);
            body(transfer);
            transfer.EndTransfer();
        }
        core::string text(kMemString);
        tree.Root().DebugPrint(text, 0, DebugPrintInstructions(kDebugPrintName | kDebugPrintType | kDebugPrintByteSize | kDebugPrintMetaFlags));
        return text;
    }
}
