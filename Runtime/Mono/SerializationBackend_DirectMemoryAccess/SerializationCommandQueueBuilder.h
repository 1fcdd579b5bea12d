#pragma once
// Field selection and command emission: which fields of a managed class and
// its bases are serialized under a transfer request signature, and the flat
// queue of commands for them (a nested object's or collection's command is
// followed directly by the commands of the nested class). Runs on the
// thread that asks, attached to the runtime; everything here is local to one
// build and takes no lock.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommand.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferRequestSignature.h"
#include "Runtime/Utilities/dynamic_array.h"

class AllowNameConversions;
struct CoreScriptingClasses;

// Nesting deeper than this is cut off with one warning per class.
const int kMaxSerializationDepth = 7;

struct BuildSerializationCommandQueueArgs
{
    ScriptingClassPtr klass = nullptr;
    const CoreScriptingClasses* coreClasses = nullptr;
    int32_t depth = 0;
    TransferRequestSignature signature { kTransferTypeNone, false };
    const TransferFunctionScriptingTraits* traits = nullptr;
};

struct SerializationCommandQueueBuilder
{
    explicit SerializationCommandQueueBuilder(bool warned) : commands(kMemDynamicArray), depthWarned(warned) {}

    dynamic_array<SerializationCommand> commands;
    bool depthWarned;
};

struct TransferField_Info
{
    ScriptingFieldPtr field = nullptr;
    ScriptingClassPtr klass = nullptr; // the declared type's class
    ScriptingTypePtr type = nullptr;
    int32_t scriptingType = 0;
    int32_t fieldAttributes = 0;
    const char* name = nullptr;
    TransferRequestSignature signature { kTransferTypeNone, false };
    TransferMetaFlags metaFlags = kNoTransferFlags;
    int32_t depth = 0;
    const CoreScriptingClasses* coreClasses = nullptr;
    const TransferField_Info* parent = nullptr; // the field whose class is being built nested
};

enum ETransferTypeAsNestedObjectConstraints
{
    kTransferTypeAsNestedObjectByValue = 0,
    kTransferTypeAsNestedObjectManagedReference = 1,
};

void BuildSerializationCommandQueueFor(const BuildSerializationCommandQueueArgs& args, SerializationCommandQueueBuilder& builder,
    AllowNameConversions* allowNameConversions, bool isBaseClassPass, const TransferField_Info* parent);

bool InitializeTransferFieldFromScriptingField(TransferField_Info& info, const TransferField_Info* parent, ScriptingFieldPtr field,
    ScriptingClassPtr klass, const BuildSerializationCommandQueueArgs& args, SerializationCommandQueueBuilder& builder);
bool ShouldTransferField(SerializationCommandQueueBuilder& builder, ScriptingClassPtr klass, int depth, TransferField_Info& info,
    const CoreScriptingClasses& coreClasses);
void EmitSerializationCommandsForField(const BuildSerializationCommandQueueArgs& args, const TransferField_Info& info,
    SerializationCommandQueueBuilder& builder, AllowNameConversions* allowNameConversions);
// Null when the class has no group (a 64-bit enum logs its error).
const TransferFunctionScriptingTraits::CommandGroup* SerializationCommandGroupFor(const TransferFunctionScriptingTraits& traits,
    ScriptingClassPtr klass, ScriptingFieldPtr field, const CoreScriptingClasses& coreClasses);
bool CanTransferTypeAsNestedObject(ScriptingClassPtr klass, ETransferTypeAsNestedObjectConstraints constraint);
void EmitInvokeInterfaceMethodCommandIfRequired(ScriptingMethodPtr method, ScriptingClassPtr interfaceClass, ScriptingClassPtr klass,
    SerializationCommandQueueBuilder& builder, const TransferFunctionScriptingTraits& traits, bool isAfterDeserializeCallback,
    bool isBeforeSerializeCallback);
// "Namespace::Class.field", or "Class.field" without a namespace.
core::string GetFullFieldName(const TransferField_Info& info);
