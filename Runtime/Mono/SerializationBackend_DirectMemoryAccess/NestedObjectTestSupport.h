#pragma once
// Test support only: whole fixture script objects through the built-in
// transfer functions with the real command queues (nested objects, arrays
// and lists included): streamed bytes as hex, the generated type tree as
// text, and the type-tree-driven read of bytes against a stored tree.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TypeTree.h"

#include <stdint.h>

#include <string>
#include <vector>

namespace NestedObjectTesting
{
    using namespace SerializationTesting;

    // A script object as the streamed helpers transfer it.
    struct ScriptObject
    {
        ScriptingObjectPtr object;
        ScriptingClassPtr klass = nullptr;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            SerializationCache::Data* slot = nullptr;
            TransferScriptingObject(transfer, object, klass, slot);
        }
        template<class TransferFunction>
        void VirtualRedirectTransfer(TransferFunction& transfer) { Transfer(transfer); }
    };

    struct ReadResult
    {
        size_t end;
        bool outOfBounds;
    };

    // Fresh caches and tables over the fixture scripts for each test.
    struct NestedObjectFixture
    {
        NestedObjectFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
            AddCommonTransferFunctionsToScriptingTraitsCache();
        }
        ~NestedObjectFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
        }

        ScriptObject Make(const char* className)
        {
            ScriptObject value;
            value.klass = FixtureClass(className);
            value.object = value.klass != nullptr ? NewInstance(value.klass) : ScriptingObjectPtr();
            return value;
        }

        ScopedSerializationScripts scripts;
    };

    inline dynamic_array<uint8_t> Write(ScriptObject& value)
    {
        return StreamedBinaryTestSupport::WriteObjectToBytes(value);
    }

    inline std::string WriteHex(ScriptObject& value)
    {
        return StreamedBinaryTestSupport::HexFromBytes(Write(value));
    }

    inline ReadResult ReadStreamed(ScriptObject& value, dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader cache(bytes);
        StreamedBinaryRead read;
        read.Init(kNoTransferInstructionFlags).InitRead(cache, 0, bytes.size());
        value.Transfer(read);
        ReadResult result;
        result.outOfBounds = read.GetCachedReader().IsOutOfBounds();
        result.end = read.GetCachedReader().End();
        return result;
    }

    inline ReadResult ReadStreamedHex(ScriptObject& value, const char* hex)
    {
        dynamic_array<uint8_t> bytes = StreamedBinaryTestSupport::BytesFromHex(hex);
        return ReadStreamed(value, bytes);
    }

    // The class's tree under its root node, as the loader stores it.
    inline void GenerateTree(ScriptObject& value, TypeTree& tree)
    {
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, nullptr, 0);
        transfer.BeginTransfer("Base", scripting_class_get_name(value.klass), nullptr, kNoTransferFlags);
        value.Transfer(transfer);
        transfer.EndTransfer();
    }

    // Name, type and byte size per line, children indented.
    inline std::string TypeTreeText(ScriptObject& value)
    {
        TypeTree tree(kMemTypeTree, false);
        GenerateTree(value, tree);
        core::string text(kMemString);
        tree.Root().DebugPrint(text, 0, DebugPrintInstructions(kDebugPrintName | kDebugPrintType | kDebugPrintByteSize));
        return text.c_str();
    }

    // The bytes read against the stored tree.
    inline ReadResult ReadSafe(ScriptObject& value, const TypeTree& tree, dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader source(bytes);
        SafeBinaryRead reader;
        CachedReader& cache = reader.Init(tree.Root(), 0, int64_t(bytes.size()), kNoTransferInstructionFlags, kMemDefault);
        cache.InitRead(source, 0, bytes.size());
        if (reader.BeginTransfer("Base", scripting_class_get_name(value.klass), nullptr, true) > 0)
        {
            value.Transfer(reader);
            reader.EndTransfer();
        }
        ReadResult result;
        result.outOfBounds = cache.IsOutOfBounds();
        result.end = cache.End();
        return result;
    }

    // Every identifier kept as it is.
    struct KeepIdentifiers : GenerateIDFunctor
    {
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags) override { return oldInstanceID; }
    };

    // The full queue (file-local identifiers), which visits every nested field.
    inline void Remap(ScriptObject& value, bool writeBack)
    {
        KeepIdentifiers keep;
        RemapPPtrTransfer remap(TransferInstructionFlags(1), writeBack);
        remap.SetGenerateIDFunctor(&keep);
        value.Transfer(remap);
    }

    inline ScriptingArrayPtr ArrayField(ScriptingObjectPtr object, const char* name)
    {
        return ScriptingArrayPtr(reinterpret_cast<MonoArray*>(ReadReferenceField(object, name).GetBackendPointer()));
    }

    inline ScriptingObjectPtr ElementOf(ScriptingArrayPtr array, int32_t index)
    {
        return ScriptingObjectPtr(*Scripting::GetScriptingArrayObjectElementImpl(array, index));
    }

    // A new array of the class with the given elements (null ones allowed).
    inline ScriptingArrayPtr NewObjectArray(ScriptingClassPtr elementClass, const std::vector<ScriptingObjectPtr>& elements)
    {
        ScriptingArrayPtr array = scripting_array_new(elementClass, int(sizeof(void*)), uint32_t(elements.size()));
        for (size_t i = 0; i < elements.size(); ++i)
            Scripting::SetScriptingArrayObjectElementImpl(array, int32_t(i), elements[i]);
        return array;
    }

    // An Inner with the given values.
    inline ScriptingObjectPtr NewInner(int a, const char* s)
    {
        ScriptingObjectPtr inner = NewInstance(FixtureClass("Inner"));
        WriteField<int>(inner, "a", a);
        if (s != nullptr)
            WriteStringField(inner, "s", s);
        return inner;
    }

    // "a:s" of an Inner, "null" for none.
    inline std::string DescribeInner(ScriptingObjectPtr inner)
    {
        if (inner.IsNull())
            return "null";
        return std::to_string(ReadField<int>(inner, "a")) + ":" + ReadStringField(inner, "s");
    }

    // Every element of an Inner array or of the first count of a list's.
    inline std::string DescribeInners(ScriptingArrayPtr array, intptr_t count = -1)
    {
        if (array.IsNull())
            return "(no array)";
        const intptr_t length = count >= 0 ? count : scripting_array_length(array);
        std::string text = "[";
        for (intptr_t i = 0; i < length; ++i)
            text += (i > 0 ? " " : "") + DescribeInner(ElementOf(array, int32_t(i)));
        return text + "]";
    }
}
