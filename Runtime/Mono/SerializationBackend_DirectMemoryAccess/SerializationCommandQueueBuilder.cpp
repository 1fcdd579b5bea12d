#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueueBuilder.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"

#include <string.h>

namespace
{
    // Element-type codes and flags of the runtime's metadata.
    const int32_t kTypeInt64 = 0x0A;
    const int32_t kTypeUInt64 = 0x0B;
    const int32_t kTypeValueType = 0x11;
    const int32_t kTypeClass = 0x12;
    const int32_t kTypeGenericInstance = 0x15;
    const int32_t kQueuedSingleDimensionArrayType = 0x1D;
    const uint32_t kFieldAccessMask = 0x0007;
    const uint32_t kFieldPublic = 0x0006;
    const uint32_t kFieldStatic = 0x0010;
    const uint32_t kFieldInitOnly = 0x0020;
    const uint32_t kFieldNotSerialized = 0x0080;
    const uint32_t kTypeSerializable = 0x2000;
    const TransferMetaFlags kFixedBufferMetaFlag = TransferMetaFlags(0x8000000);

    int32_t TypeCodeOfClass(ScriptingClassPtr klass)
    {
        return klass != nullptr ? scripting_type_get_type(scripting_class_get_type(klass)) : 0;
    }

    bool IsCollection(const TransferField_Info& info)
    {
        return info.scriptingType == kQueuedSingleDimensionArrayType || (info.klass != nullptr && Scripting::IsSystemCollectionsGenericList(info.klass));
    }

    // The element class of an array or a core-library list.
    ScriptingClassPtr CollectionElementClass(const TransferField_Info& info)
    {
        if (info.scriptingType == kQueuedSingleDimensionArrayType)
            return scripting_type_get_class_or_element_class(info.type);
        ScriptingFieldPtr items = Scripting::BackingArrayFieldForListOfT(info.klass);
        return items != nullptr ? scripting_type_get_class_or_element_class(scripting_field_get_type(items)) : nullptr;
    }

    SerializationCommand FieldCommand(const TransferField_Info& info)
    {
        SerializationCommand command;
        memset(&command, 0, sizeof(command));
        StaticTransferFieldInfo& field = command.arguments.staticTransferFieldInfo;
        field.field = info.field;
        field.name = info.name;
        field.typeName = info.klass != nullptr ? scripting_class_get_name(info.klass) : nullptr;
        field.klass = info.klass;
        field.scriptingType = info.scriptingType;
        field.offset = int32_t(scripting_field_get_offset(info.field));
        field.metaFlags = info.metaFlags;
        field.elementClass = info.klass;
        command.arguments.elementScriptingType = info.scriptingType;
        command.arguments.isValueType = info.klass != nullptr && scripting_class_is_valuetype(info.klass);
        return command;
    }

    bool HoldsReferencesOrAll(const TransferRequestSignature& signature, const TransferFunctionScriptingTraits::CommandGroup& group)
    {
        return !signature.referencesOnly || group.holdsObjectReferences;
    }

    bool IsStopClass(ScriptingClassPtr klass, const CoreScriptingClasses& core)
    {
        return klass == nullptr || klass == core.MonoBehaviour || klass == core.ScriptableObject || klass == core.Object
            || Scripting::IsSystemCollectionsGenericDictionary(klass);
    }

    // Builds the nested class into its own builder; its commands follow the owner's command.
    void EmitNested(const BuildSerializationCommandQueueArgs& args, SerializationCommandQueueBuilder& builder, AllowNameConversions* allowNameConversions,
        ScriptingClassPtr nestedClass, int32_t depth, const TransferField_Info& parentInfo, SerializationCommand command)
    {
        BuildSerializationCommandQueueArgs nestedArgs = args;
        nestedArgs.klass = nestedClass;
        nestedArgs.depth = depth;
        SerializationCommandQueueBuilder nested(builder.depthWarned);
        BuildSerializationCommandQueueFor(nestedArgs, nested, allowNameConversions, false, &parentInfo);
        builder.depthWarned = builder.depthWarned || nested.depthWarned;
        if (args.signature.referencesOnly && nested.commands.empty())
            return;
        command.arguments.commandCount = int32_t(nested.commands.size());
        builder.commands.push_back(command);
        builder.commands.append(nested.commands.begin(), nested.commands.end());
    }
}

core::string GetFullFieldName(const TransferField_Info& info)
{
    ScriptingClassPtr declaring = scripting_field_get_parent(info.field);
    const char* nameSpace = scripting_class_get_namespace(declaring);
    if (nameSpace != nullptr && nameSpace[0] != '\0')
        return Format("%s::%s.%s", nameSpace, scripting_class_get_name(declaring), info.name);
    return Format("%s.%s", scripting_class_get_name(declaring), info.name);
}

void EmitInvokeInterfaceMethodCommandIfRequired(ScriptingMethodPtr method, ScriptingClassPtr interfaceClass, ScriptingClassPtr klass,
    SerializationCommandQueueBuilder& builder, const TransferFunctionScriptingTraits& traits, bool isAfterDeserializeCallback,
    bool isBeforeSerializeCallback)
{
    if (method == nullptr || interfaceClass == nullptr || !scripting_class_is_subclass_of(klass, interfaceClass))
        return;
    // The implementation is the virtual method of a bare instance of the class.
    ScriptingObjectPtr instance = scripting_object_new(klass);
    ScriptingMethodPtr implementation = instance.IsNull() ? nullptr : scripting_object_get_virtual_method(instance, method);
    if (implementation == nullptr)
        return;
    SerializationCommand command;
    memset(&command, 0, sizeof(command));
    command.execute = traits.invokeMethod;
    command.arguments.method = implementation;
    command.arguments.isBeforeSerializeCallback = isBeforeSerializeCallback;
    command.arguments.isAfterDeserializeCallback = isAfterDeserializeCallback;
    builder.commands.push_back(command);
}

void BuildSerializationCommandQueueFor(const BuildSerializationCommandQueueArgs& args, SerializationCommandQueueBuilder& builder,
    AllowNameConversions* allowNameConversions, bool isBaseClassPass, const TransferField_Info* parent)
{
    const CoreScriptingClasses& core = *args.coreClasses;
    const TransferFunctionScriptingTraits& traits = *args.traits;
    if (!isBaseClassPass)
        EmitInvokeInterfaceMethodCommandIfRequired(core.ISerializationCallbackReceiver_OnBeforeSerialize, core.ISerializationCallbackReceiver,
            args.klass, builder, traits, false, true);

    ScriptingClassPtr base = scripting_class_get_parent(args.klass);
    if (!IsStopClass(base, core))
    {
        BuildSerializationCommandQueueArgs baseArgs = args;
        baseArgs.klass = base;
        BuildSerializationCommandQueueFor(baseArgs, builder, allowNameConversions, true, nullptr);
    }

    dynamic_array<ScriptingFieldPtr> fields(kMemTempAlloc);
    scripting_class_get_fields(args.klass, fields);
    for (ScriptingFieldPtr field : fields)
    {
        TransferField_Info info;
        if (InitializeTransferFieldFromScriptingField(info, parent, field, args.klass, args, builder))
            EmitSerializationCommandsForField(args, info, builder, allowNameConversions);
    }

    const bool fullRemap = args.signature.transferType == kRemapPPtrTransfer && !args.signature.referencesOnly;
    if (!isBaseClassPass && !fullRemap)
        EmitInvokeInterfaceMethodCommandIfRequired(core.ISerializationCallbackReceiver_OnAfterDeserialize, core.ISerializationCallbackReceiver,
            args.klass, builder, traits, true, false);
}

bool InitializeTransferFieldFromScriptingField(TransferField_Info& info, const TransferField_Info* parent, ScriptingFieldPtr field,
    ScriptingClassPtr klass, const BuildSerializationCommandQueueArgs& args, SerializationCommandQueueBuilder& builder)
{
    info.field = field;
    info.type = scripting_field_get_type(field);
    info.klass = scripting_class_from_type(info.type);
    info.scriptingType = scripting_type_get_type(info.type);
    info.fieldAttributes = int32_t(scripting_field_get_flags(field));
    info.name = scripting_field_get_name(field);
    info.signature = args.signature;
    info.metaFlags = kNoTransferFlags;
    info.depth = args.depth;
    info.coreClasses = args.coreClasses;
    info.parent = parent;
    return ShouldTransferField(builder, klass, args.depth, info, *args.coreClasses);
}

bool ShouldTransferField(SerializationCommandQueueBuilder& builder, ScriptingClassPtr klass, int depth, TransferField_Info& info,
    const CoreScriptingClasses& coreClasses)
{
    info.metaFlags = kNoTransferFlags;
    const uint32_t attributes = uint32_t(info.fieldAttributes);
    if ((attributes & (kFieldStatic | kFieldInitOnly | kFieldNotSerialized)) != 0)
        return false;
    if (info.klass != nullptr && Scripting::IsSystemCollectionsGenericDictionary(info.klass))
        return false;
    if (info.scriptingType == kTypeClass)
    {
        ScriptingClassPtr multicastDelegate = GetCommonScriptingClasses().multicastDelegate;
        if (multicastDelegate != nullptr && scripting_class_is_subclass_of(info.klass, multicastDelegate))
            return false;
        if (info.klass == klass && (coreClasses.Object == nullptr || !scripting_class_is_subclass_of(klass, coreClasses.Object)))
            return false;
    }

    const bool limited = info.scriptingType == kTypeClass || info.scriptingType == kQueuedSingleDimensionArrayType
        || (info.klass != nullptr && Scripting::IsSystemCollectionsGenericList(info.klass));
    if (depth > kMaxSerializationDepth && limited)
    {
        if (builder.depthWarned)
            return false;
        core::string hierarchy;
        int number = kMaxSerializationDepth + 1;
        for (const TransferField_Info* entry = &info; entry != nullptr; entry = entry->parent, --number)
            hierarchy += Format("%i: %s\n", number, GetFullFieldName(*entry).c_str());
        const core::string message = Format("Serialization depth limit %i exceeded at '%s'. There may be an object composition cycle in one or more of "
                                            "your serialized classes.\n\nSerialization hierarchy:\n%s",
            kMaxSerializationDepth, GetFullFieldName(info).c_str(), hierarchy.c_str());
        // No context object: script assets are not looked up by class yet,
        // and off the main thread there never is one.
        DebugStringToFile(message, __FILE__, __LINE__, -1, kScriptingWarning, 0);
        builder.depthWarned = true;
        return false;
    }

    if (info.name == nullptr || strchr(info.name, '.') != nullptr)
        return false;
    if ((attributes & kFieldAccessMask) == kFieldPublic)
        return true;
    if (coreClasses.SerializePrivateVariables != nullptr && scripting_class_has_attribute(klass, coreClasses.SerializePrivateVariables))
        return true;
    if (coreClasses.SerializeField != nullptr && scripting_field_has_attribute(klass, info.field, coreClasses.SerializeField))
        return true;
    return coreClasses.SerializeReference != nullptr && scripting_field_has_attribute(klass, info.field, coreClasses.SerializeReference);
}

const TransferFunctionScriptingTraits::CommandGroup* SerializationCommandGroupFor(const TransferFunctionScriptingTraits& traits,
    ScriptingClassPtr klass, ScriptingFieldPtr field, const CoreScriptingClasses& coreClasses)
{
    if (klass == nullptr)
        return nullptr;
    if (scripting_class_is_enum(klass))
    {
        ScriptingTypePtr underlying = scripting_class_enum_basetype(klass);
        const int32_t code = underlying != nullptr ? scripting_type_get_type(underlying) : 0;
        if (code == kTypeInt64 || code == kTypeUInt64)
        {
            DebugStringToFile(Scripting::ErrorMessageForUnsupportedEnumField(field), __FILE__, __LINE__, -1, kError);
            return nullptr;
        }
        klass = underlying != nullptr ? scripting_class_from_type(underlying) : nullptr;
    }
    for (const TransferFunctionScriptingTraits::CommandGroup& group : traits.commandGroups)
    {
        if (group.klass != nullptr && group.klass == klass)
            return &group;
    }
    if (TypeCodeOfClass(klass) == kTypeClass && coreClasses.Object != nullptr && scripting_class_is_subclass_of(klass, coreClasses.Object))
        return &traits.engineObject;
    return nullptr;
}

bool CanTransferTypeAsNestedObject(ScriptingClassPtr klass, ETransferTypeAsNestedObjectConstraints constraint)
{
    if (klass == nullptr)
        return false;
    const bool abstractOrInterface = scripting_class_is_abstract(klass) || scripting_class_is_interface(klass);
    if ((scripting_class_get_flags(klass) & kTypeSerializable) != 0)
    {
        if (constraint == kTransferTypeAsNestedObjectByValue && abstractOrInterface)
            return false;
    }
    else if (!(constraint == kTransferTypeAsNestedObjectManagedReference && scripting_class_is_interface(klass)))
        return false;
    const ScriptingImagePtr image = scripting_class_get_image(klass);
    if (image == scripting_get_corlib())
        return false;
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr && manager->GetAssemblyIndexFromImage(image) >= 0;
}

void EmitSerializationCommandsForField(const BuildSerializationCommandQueueArgs& args, const TransferField_Info& info,
    SerializationCommandQueueBuilder& builder, AllowNameConversions* allowNameConversions)
{
    const TransferFunctionScriptingTraits& traits = *args.traits;
    const CoreScriptingClasses& core = *args.coreClasses;
    const bool referencesOnly = args.signature.referencesOnly;
    ScriptingClassPtr declaring = scripting_field_get_parent(info.field);

    if (IsCollection(info))
    {
        TransferField_Info element = info;
        element.depth = info.depth + 1;
        ScriptingClassPtr elementClass = CollectionElementClass(info);
        const int32_t elementType = TypeCodeOfClass(elementClass);
        SerializationCommand command = FieldCommand(info);
        command.execute = traits.linearCollection;
        command.arguments.staticTransferFieldInfo.elementClass = elementClass;
        command.arguments.elementScriptingType = elementType;

        const TransferFunctionScriptingTraits::CommandGroup* group = SerializationCommandGroupFor(traits, elementClass, info.field, core);
        if (group != nullptr && group->arrayExecutor != nullptr)
        {
            if (!HoldsReferencesOrAll(args.signature, *group))
                return;
            command.arguments.elementExecutor = group->arrayExecutor;
            command.arguments.staticTransferFieldInfo.metaFlags = TransferMetaFlags(info.metaFlags | group->metaFlags);
            builder.commands.push_back(command);
            return;
        }
        if (elementType != kTypeValueType && elementType != kTypeClass)
            return;
        command.arguments.elementTypeName = scripting_class_get_name(elementClass);
        if (core.SerializeReference != nullptr && scripting_field_has_attribute(declaring, info.field, core.SerializeReference))
        {
            if (!CanTransferTypeAsNestedObject(elementClass, kTransferTypeAsNestedObjectManagedReference) || referencesOnly)
                return;
            command.arguments.staticTransferFieldInfo.isManagedReference = true;
            command.arguments.elementExecutor = traits.managedObjectRef.arrayExecutor;
            builder.commands.push_back(command);
            builder.depthWarned = false;
            return;
        }
        if (!CanTransferTypeAsNestedObject(elementClass, kTransferTypeAsNestedObjectByValue))
            return;
        command.arguments.elementExecutor = traits.managedObject.arrayExecutor;
        EmitNested(args, builder, allowNameConversions, elementClass, element.depth, element, command);
        return;
    }

    const TransferField_Info* parent = info.parent;
    ScriptingClassPtr fixedBufferAttribute = GetCommonScriptingClasses().fixedBufferAttribute;
    if (info.scriptingType == kTypeValueType && parent != nullptr && fixedBufferAttribute != nullptr
        && scripting_field_has_attribute(parent->klass, info.field, fixedBufferAttribute))
    {
        ScriptingFieldPtr elementField = scripting_class_get_field_from_name(info.klass, "FixedElementField");
        ScriptingClassPtr elementClass = elementField != nullptr ? scripting_class_from_type(scripting_field_get_type(elementField)) : nullptr;
        for (const TransferFunctionScriptingTraits::CommandGroup& group : traits.commandGroups)
        {
            if (group.klass == nullptr || group.klass != elementClass)
                continue;
            if (group.fixedBufferExecutor == nullptr)
                return;
            SerializationCommand command = FieldCommand(info);
            command.execute = group.fixedBufferExecutor;
            command.arguments.staticTransferFieldInfo.metaFlags = TransferMetaFlags(info.metaFlags | group.metaFlags | kFixedBufferMetaFlag);
            builder.commands.push_back(command);
            return;
        }
        return;
    }

    const TransferFunctionScriptingTraits::CommandGroup* group = SerializationCommandGroupFor(traits, info.klass, info.field, core);
    if (group != nullptr && group->fieldExecutor != nullptr)
    {
        if (!HoldsReferencesOrAll(args.signature, *group))
            return;
        SerializationCommand command = FieldCommand(info);
        command.execute = group->fieldExecutor;
        command.arguments.staticTransferFieldInfo.metaFlags = TransferMetaFlags(info.metaFlags | group->metaFlags);
        builder.commands.push_back(command);
        return;
    }
    const bool exposedReference = info.scriptingType == kTypeGenericInstance && core.ExposedReference != nullptr && info.klass != nullptr
        && strcmp(scripting_class_get_name(info.klass), scripting_class_get_name(core.ExposedReference)) == 0;
    if (info.scriptingType != kTypeValueType && info.scriptingType != kTypeClass && !exposedReference)
        return;
    if (core.SerializeReference != nullptr && scripting_field_has_attribute(declaring, info.field, core.SerializeReference))
    {
        SerializationCommand command = FieldCommand(info);
        command.execute = traits.managedObjectRef.fieldExecutor;
        command.arguments.staticTransferFieldInfo.isManagedReference = true;
        builder.commands.push_back(command);
        return;
    }
    if (!CanTransferTypeAsNestedObject(info.klass, kTransferTypeAsNestedObjectByValue))
        return;
    SerializationCommand command = FieldCommand(info);
    command.execute = traits.managedObject.fieldExecutor;
    EmitNested(args, builder, allowNameConversions, info.klass, info.depth + 1, info, command);
}
