#include "Runtime/Scripting/ScriptingApiClasses.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Scripting/ScriptingManager.h"

#include <string.h>

int g_MonoClassUserDataOffset = 0;

namespace
{
    // Managed object layout (64-bit): a 16-byte header, then the fields.
    const size_t kObjectHeaderSize = 16;
    const size_t kSystemTypeHandleOffset = 16; // System.Type: its MonoType*
    const size_t kFieldInfoFieldOffset = 24; // FieldInfo: its MonoClassField*
    const uint32_t kTypeDefinitionTable = 2;
    const uint32_t kTypeDefinitionToken = 0x02000000;
    const uint32_t kParameterOutAttribute = 0x2;

    template<typename Result>
    Result ReadWordAt(const void* object, size_t offset)
    {
        Result result;
        memcpy(&result, static_cast<const char*>(object) + offset, sizeof(result));
        return result;
    }

    bool HasAttributeAndFree(MonoCustomAttrInfo* info, ScriptingClassPtr attributeClass)
    {
        if (info == nullptr)
            return false;
        const bool has = mono_custom_attrs_has_attr(info, attributeClass) != 0;
        mono_custom_attrs_free(info);
        return has;
    }
}

const char* scripting_class_get_name(ScriptingClassPtr klass) { return mono_class_get_name(klass); }
const char* scripting_class_get_namespace(ScriptingClassPtr klass) { return mono_class_get_namespace(klass); }
const char* scripting_class_get_assemblyname(ScriptingClassPtr klass) { return mono_image_get_name(mono_class_get_image(klass)); }
ScriptingImagePtr scripting_class_get_image(ScriptingClassPtr klass) { return mono_class_get_image(klass); }
ScriptingTypePtr scripting_class_get_type(ScriptingClassPtr klass) { return mono_class_get_type(klass); }
ScriptingClassPtr scripting_class_from_type(ScriptingTypePtr type) { return mono_class_from_mono_type(type); }
ScriptingClassPtr scripting_class_get_parent(ScriptingClassPtr klass) { return mono_class_get_parent(klass); }
ScriptingClassPtr scripting_class_get_declaring_type(ScriptingClassPtr klass) { return mono_class_get_nesting_type(klass); }
bool scripting_class_is_subclass_of(ScriptingClassPtr klass, ScriptingClassPtr parent) { return mono_class_is_subclass_of(klass, parent, 1) != 0; }
bool scripting_class_has_parent(ScriptingClassPtr klass, ScriptingClassPtr parent) { return mono_class_is_subclass_of(klass, parent, 0) != 0; }
bool scripting_class_is_valuetype(ScriptingClassPtr klass) { return mono_class_is_valuetype(klass) != 0; }
bool scripting_class_is_blittable(ScriptingClassPtr klass) { return mono_class_is_blittable(klass) != 0; }
bool scripting_class_is_enum(ScriptingClassPtr klass) { return mono_class_is_enum(klass) != 0; }
bool scripting_class_is_generic(ScriptingClassPtr klass) { return mono_class_is_generic(klass) != 0; }
bool scripting_class_is_inflated(ScriptingClassPtr klass) { return mono_class_is_inflated(klass) != 0; }
bool scripting_class_is_abstract(ScriptingClassPtr klass) { return mono_ozmar_class_is_abstract(klass) != 0; }
bool scripting_class_is_interface(ScriptingClassPtr klass) { return mono_ozmar_class_is_interface(klass) != 0; }
uint32_t scripting_class_get_flags(ScriptingClassPtr klass) { return mono_class_get_flags(klass); }
int32_t scripting_class_instance_size(ScriptingClassPtr klass) { return mono_class_instance_size(klass); }
ScriptingTypePtr scripting_class_enum_basetype(ScriptingClassPtr klass) { return mono_class_enum_basetype(klass); }
ScriptingFieldPtr scripting_class_get_field_from_name(ScriptingClassPtr klass, const char* name) { return mono_class_get_field_from_name(klass, name); }

void scripting_class_get_fields(ScriptingClassPtr klass, dynamic_array<ScriptingFieldPtr>& fields)
{
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
        fields.push_back(field);
}

void scripting_class_get_nested_types(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& nestedTypes)
{
    void* iterator = nullptr;
    while (MonoClass* nested = mono_class_get_nested_types(klass, &iterator))
        nestedTypes.push_back(nested);
}

ScriptingClassPtr scripting_class_from_name(ScriptingImagePtr image, const char* nameSpace, const char* name)
{
    return mono_class_from_name(image, nameSpace, name);
}

ScriptingClassPtr scripting_class_from_fullname(const char* assembly, const char* nameSpace, const char* name)
{
    const ScriptingManager* const manager = GetScriptingManagerPtr();
    if (manager == nullptr || name == nullptr)
        return nullptr;
    return manager->GetMonoClassWithAssemblyName(core::string(name, kMemTempAlloc), core::string(nameSpace != nullptr ? nameSpace : "", kMemTempAlloc),
        core::string(assembly != nullptr ? assembly : "", kMemTempAlloc));
}

ScriptingClassPtr scripting_class_from_systemtypeinstance(ScriptingSystemTypeObjectPtr typeObject)
{
    if (typeObject.IsNull())
        return nullptr;
    return mono_class_from_mono_type(ReadWordAt<MonoType*>(typeObject.GetBackendPointer(), kSystemTypeHandleOffset));
}

int scripting_type_object_get_blittable_struct_sizeof(ScriptingSystemTypeObjectPtr typeObject)
{
    return scripting_class_instance_size(scripting_class_from_systemtypeinstance(typeObject)) - int(kObjectHeaderSize);
}

ScriptingSystemTypeObjectPtr scripting_class_get_object(ScriptingClassPtr klass)
{
    return reinterpret_cast<MonoReflectionType*>(mono_class_get_object(klass));
}

ScriptingSystemTypeObjectPtr scripting_class_get_system_type_object(ScriptingClassPtr klass)
{
    return scripting_class_get_object(klass);
}

void scripting_class_set_ozmarclassinformation(ScriptingClassPtr klass, const Ozmar::Type* type)
{
    mono_class_set_userdata(klass, const_cast<Ozmar::Type*>(type));
}

const Ozmar::Type* scripting_class_get_ozmarclassinformation(ScriptingClassPtr klass)
{
    if (g_MonoClassUserDataOffset != 0)
        return ReadWordAt<const Ozmar::Type*>(klass, size_t(g_MonoClassUserDataOffset));
    return static_cast<const Ozmar::Type*>(mono_class_get_userdata(klass));
}

ScriptingImagePtr scripting_get_corlib() { return mono_get_corlib(); }

int scripting_image_get_class_count(ScriptingImagePtr image) { return mono_image_get_table_rows(image, kTypeDefinitionTable); }
ScriptingClassPtr scripting_image_get_class(ScriptingImagePtr image, int index) { return scripting_class_get(image, kTypeDefinitionToken + uint32_t(index) + 1); }
ScriptingClassPtr scripting_class_get(ScriptingImagePtr image, uint32_t token) { return mono_ozmar_class_get(image, token); }

const char* scripting_field_get_name(ScriptingFieldPtr field) { return mono_field_get_name(field); }
ScriptingTypePtr scripting_field_get_type(ScriptingFieldPtr field) { return mono_field_get_type(field); }
ScriptingClassPtr scripting_field_get_parent(ScriptingFieldPtr field) { return mono_field_get_parent(field); }
uint32_t scripting_field_get_offset(ScriptingFieldPtr field) { return mono_field_get_offset(field); }
uint32_t scripting_field_get_flags(ScriptingFieldPtr field) { return mono_field_get_flags(field); }

bool scripting_field_has_attribute(ScriptingClassPtr klass, ScriptingFieldPtr field, ScriptingClassPtr attributeClass)
{
    // The runtime finds a field's attributes through the class that declares
    // it and aborts when handed another one (a derived class walking its
    // inherited fields).
    ScriptingClassPtr declaring = mono_field_get_parent(field);
    return HasAttributeAndFree(mono_custom_attrs_from_field(declaring != nullptr ? declaring : klass, field), attributeClass);
}

ScriptingFieldPtr scripting_field_from_reflectionfieldinstance(ScriptingObjectPtr fieldInfo)
{
    return ReadWordAt<MonoClassField*>(fieldInfo.GetBackendPointer(), kFieldInfoFieldOffset);
}

int scripting_type_get_type(ScriptingTypePtr type) { return mono_type_get_type(type); }
char* scripting_type_get_name(ScriptingTypePtr type) { return mono_type_get_name(type); }

core::string scripting_type_get_assembly_qualified_name(ScriptingTypePtr type)
{
    const int kAssemblyQualifiedFormat = 3;
    char* const name = mono_type_get_name_full(type, kAssemblyQualifiedFormat);
    core::string result(kMemString);
    if (name != nullptr)
    {
        result.assign(name);
        mono_ozmar_g_free(name);
    }
    return result;
}

ScriptingClassPtr scripting_type_get_class_or_element_class(ScriptingTypePtr type) { return mono_type_get_class_or_element_class(type); }
bool scripting_type_is_byref(ScriptingTypePtr type) { return mono_type_is_byref(type) != 0; }

bool scripting_type_is_out(ScriptingTypePtr type)
{
    return mono_type_is_byref(type) != 0 && (mono_type_get_attrs(type) & kParameterOutAttribute) != 0;
}

bool scripting_types_equal(ScriptingTypePtr a, ScriptingTypePtr b) { return mono_metadata_type_equal(a, b) != 0; }

bool scripting_class_has_attribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass)
{
    return HasAttributeAndFree(mono_custom_attrs_from_class(klass), attributeClass);
}

bool scripting_method_has_attribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass)
{
    return HasAttributeAndFree(mono_custom_attrs_from_method(method), attributeClass);
}

MonoCustomAttrInfo* scripting_custom_attrs_from_class(ScriptingClassPtr klass) { return mono_custom_attrs_from_class(klass); }
MonoCustomAttrInfo* scripting_custom_attrs_from_method(ScriptingMethodPtr method) { return mono_custom_attrs_from_method(method); }
bool scripting_custom_attrs_has_attr(MonoCustomAttrInfo* info, ScriptingClassPtr attributeClass) { return mono_custom_attrs_has_attr(info, attributeClass) != 0; }
ScriptingObjectPtr scripting_custom_attrs_get_attr(MonoCustomAttrInfo* info, ScriptingClassPtr attributeClass) { return mono_custom_attrs_get_attr(info, attributeClass); }
ScriptingArrayPtr scripting_custom_attrs_construct(MonoCustomAttrInfo* info) { return mono_custom_attrs_construct(info); }
void scripting_custom_attrs_free(MonoCustomAttrInfo* info) { mono_custom_attrs_free(info); }

bool Scripting::IsSystemCollectionsGenericList(ScriptingClassPtr klass)
{
    return scripting_class_get_image(klass) == scripting_get_corlib() && strcmp(scripting_class_get_name(klass), "List`1") == 0;
}

bool Scripting::IsSystemCollectionsGenericDictionary(ScriptingClassPtr klass)
{
    return klass != nullptr && scripting_class_get_image(klass) == scripting_get_corlib() && strcmp(scripting_class_get_name(klass), "Dictionary`2") == 0;
}

ScriptingFieldPtr Scripting::BackingArrayFieldForListOfT(ScriptingClassPtr klass)
{
    // By name: the core library decides where the field lies.
    if (!IsSystemCollectionsGenericList(klass))
        return nullptr;
    return scripting_class_get_field_from_name(klass, "_items");
}

core::string Scripting::ErrorMessageForUnsupportedEnumField(ScriptingFieldPtr field)
{
    char* const typeName = scripting_type_get_name(scripting_class_get_type(FieldTypeOf(field)));
    core::string message = Format("Unsupported enum type '%s' used for field '%s' in class '%s'", typeName != nullptr ? typeName : "",
        scripting_field_get_name(field), scripting_class_get_name(scripting_field_get_parent(field)));
    if (typeName != nullptr)
        mono_ozmar_g_free(typeName);
    return message;
}
