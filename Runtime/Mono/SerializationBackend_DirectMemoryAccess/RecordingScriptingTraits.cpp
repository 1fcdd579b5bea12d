#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/RecordingScriptingTraits.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCache.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"

namespace SerializationTesting
{
    namespace
    {
        void Field(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&) {}
        void Array(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&) {}
        void FixedBuffer(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&) {}
        void Invoke(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&) {}
        void Collection(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&) {}
        void Nested(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&) {}
        void NestedArray(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&) {}
        void Reference(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&) {}
        void ReferenceArray(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&) {}
        void EngineObject(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&) {}
        void EngineObjectArray(const SerializationCommandArguments&, RuntimeSerializationCommandInfo&) {}

        const TransferType kBuiltInTransferTypes[] = { kStreamedBinaryRead, kStreamedBinaryWrite, kGenerateTypeTreeTransfer, kRemapPPtrTransfer, kSafeBinaryRead };

        void AddGroup(TransferFunctionScriptingTraits& traits, ScriptingClassPtr klass, bool fixedBuffer, uint32_t metaFlags)
        {
            TransferFunctionScriptingTraits::CommandGroup group;
            group.klass = klass;
            group.fieldExecutor = &Field;
            group.arrayExecutor = &Array;
            group.fixedBufferExecutor = fixedBuffer ? &FixedBuffer : nullptr;
            group.metaFlags = TransferMetaFlags(metaFlags);
            traits.commandGroups.push_back(group);
        }
    }

    TransferFunctionScriptingTraits* NewRecordingTraits()
    {
        TransferFunctionScriptingTraits* traits = CreateTransferFunctionScriptingTraits();
        AddGroup(*traits, CoreLibraryClass("System", "Int32"), true, 0);
        AddGroup(*traits, CoreLibraryClass("System", "Boolean"), true, 0x100);
        AddGroup(*traits, CoreLibraryClass("System", "Int16"), true, 0);
        AddGroup(*traits, CoreLibraryClass("System", "Single"), true, 0);
        AddGroup(*traits, CoreLibraryClass("System", "String"), false, 0);
        AddGroup(*traits, CoreLibraryClass("System", "Char"), true, 0x2000000);
        AddGroup(*traits, GetCoreScriptingClasses().Vector3, false, 0);
        traits->invokeMethod = &Invoke;
        traits->linearCollection = &Collection;
        traits->managedObject.fieldExecutor = &Nested;
        traits->managedObject.arrayExecutor = &NestedArray;
        traits->managedObjectRef.fieldExecutor = &Reference;
        traits->managedObjectRef.arrayExecutor = &ReferenceArray;
        traits->engineObject.klass = GetCoreScriptingClasses().Object;
        traits->engineObject.fieldExecutor = &EngineObject;
        traits->engineObject.arrayExecutor = &EngineObjectArray;
        traits->engineObject.holdsObjectReferences = true;
        return traits;
    }

    ScopedRecordingTraits::ScopedRecordingTraits()
    {
        SerializationCache::Reset();
        ClearTransferFunctionScriptingTraitsCache();
        for (TransferType type : kBuiltInTransferTypes)
            AddTransferFunctionScriptingTraitsToCache(type, NewRecordingTraits());
    }

    ScopedRecordingTraits::~ScopedRecordingTraits()
    {
        SerializationCache::Reset();
        ClearTransferFunctionScriptingTraitsCache();
    }

    const char* ExecutorName(SerializationCommandExecutor executor)
    {
        struct Name
        {
            SerializationCommandExecutor executor;
            const char* name;
        };
        const Name names[] = { { &Field, "field" }, { &Array, "array" }, { &FixedBuffer, "fixed" }, { &Invoke, "invoke" },
            { &Collection, "collection" }, { &Nested, "nested" }, { &NestedArray, "nestedArray" }, { &Reference, "reference" },
            { &ReferenceArray, "referenceArray" }, { &EngineObject, "engineObject" }, { &EngineObjectArray, "engineObjectArray" } };
        for (const Name& name : names)
        {
            if (name.executor == executor)
                return name.name;
        }
        return "?";
    }

    std::string DescribeQueue(const dynamic_array<SerializationCommand>& commands)
    {
        std::string text;
        for (const SerializationCommand& command : commands)
        {
            const SerializationCommandArguments& arguments = command.arguments;
            if (command.execute == nullptr || arguments.method != nullptr)
            {
                text += std::string(ExecutorName(command.execute)) + (arguments.isBeforeSerializeCallback ? "|before" : "")
                    + (arguments.isAfterDeserializeCallback ? "|after" : "") + "\n";
                continue;
            }
            const StaticTransferFieldInfo& field = arguments.staticTransferFieldInfo;
            text += Format("%s|%s|%d|%x|%d", ExecutorName(command.execute), field.name, int(field.offset), unsigned(field.metaFlags),
                int(arguments.commandCount)).c_str();
            if (arguments.elementExecutor != nullptr)
                text += std::string("|") + ExecutorName(arguments.elementExecutor);
            text += "\n";
        }
        return text;
    }
}
