#pragma once
// The scripting API over the runtime's type system: classes, assembly
// images, fields, types and custom attributes. Each function forwards to the
// runtime entry points bound by name, adding null handling, boolean
// normalisation and the few fallbacks noted. Methods: ScriptingApiMethods.h.
// Any thread attached to the runtime; nothing here locks.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace Ozmar
{
    class Type;
}

// Where the runtime keeps a class's engine type record, in bytes from the
// start of the class; 0: the runtime has no slot and answers through
// mono_class_get_userdata. Set by the runtime start-up.
extern int g_MonoClassUserDataOffset;

// Classes.
const char* scripting_class_get_name(ScriptingClassPtr klass);
const char* scripting_class_get_namespace(ScriptingClassPtr klass);
const char* scripting_class_get_assemblyname(ScriptingClassPtr klass);
ScriptingImagePtr scripting_class_get_image(ScriptingClassPtr klass);
ScriptingTypePtr scripting_class_get_type(ScriptingClassPtr klass);
ScriptingClassPtr scripting_class_from_type(ScriptingTypePtr type);
ScriptingClassPtr scripting_class_get_parent(ScriptingClassPtr klass);
ScriptingClassPtr scripting_class_get_declaring_type(ScriptingClassPtr klass);
bool scripting_class_is_subclass_of(ScriptingClassPtr klass, ScriptingClassPtr parent); // interfaces count
bool scripting_class_has_parent(ScriptingClassPtr klass, ScriptingClassPtr parent); // base classes only
bool scripting_class_is_valuetype(ScriptingClassPtr klass);
bool scripting_class_is_blittable(ScriptingClassPtr klass);
bool scripting_class_is_enum(ScriptingClassPtr klass);
bool scripting_class_is_generic(ScriptingClassPtr klass);
bool scripting_class_is_inflated(ScriptingClassPtr klass);
bool scripting_class_is_abstract(ScriptingClassPtr klass);
bool scripting_class_is_interface(ScriptingClassPtr klass);
uint32_t scripting_class_get_flags(ScriptingClassPtr klass);
int32_t scripting_class_instance_size(ScriptingClassPtr klass); // header included
ScriptingTypePtr scripting_class_enum_basetype(ScriptingClassPtr klass);
ScriptingFieldPtr scripting_class_get_field_from_name(ScriptingClassPtr klass, const char* name);
// Append the class's own members in the runtime's order (static fields too).
void scripting_class_get_fields(ScriptingClassPtr klass, dynamic_array<ScriptingFieldPtr>& fields);
void scripting_class_get_nested_types(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& nestedTypes);
ScriptingClassPtr scripting_class_from_name(ScriptingImagePtr image, const char* nameSpace, const char* name);
// By assembly file name, namespace and name, through the scripting manager's
// class lookup; null when nothing is found or there is no scripting manager.
ScriptingClassPtr scripting_class_from_fullname(const char* assembly, const char* nameSpace, const char* name);
// Null for a null object; else the class of the type the System.Type object holds.
ScriptingClassPtr scripting_class_from_systemtypeinstance(ScriptingSystemTypeObjectPtr typeObject);
int scripting_type_object_get_blittable_struct_sizeof(ScriptingSystemTypeObjectPtr typeObject);
// The class's System.Type object in the current domain; null for a null
// class or one without a type.
ScriptingSystemTypeObjectPtr scripting_class_get_object(ScriptingClassPtr klass);
ScriptingSystemTypeObjectPtr scripting_class_get_system_type_object(ScriptingClassPtr klass);
// The engine type record of the class: stored by the first, read back only
// by the second (never from the class's first word, which is not the record).
void scripting_class_set_ozmarclassinformation(ScriptingClassPtr klass, const Ozmar::Type* type);
const Ozmar::Type* scripting_class_get_ozmarclassinformation(ScriptingClassPtr klass);
ScriptingImagePtr scripting_get_corlib();

// Assembly images: rows of the type-definition table, by zero-based index.
int scripting_image_get_class_count(ScriptingImagePtr image);
ScriptingClassPtr scripting_image_get_class(ScriptingImagePtr image, int index);
ScriptingClassPtr scripting_class_get(ScriptingImagePtr image, uint32_t token);

// Fields.
const char* scripting_field_get_name(ScriptingFieldPtr field);
ScriptingTypePtr scripting_field_get_type(ScriptingFieldPtr field);
ScriptingClassPtr scripting_field_get_parent(ScriptingFieldPtr field);
uint32_t scripting_field_get_offset(ScriptingFieldPtr field); // header included
uint32_t scripting_field_get_flags(ScriptingFieldPtr field); // 0x10: static
bool scripting_field_has_attribute(ScriptingClassPtr klass, ScriptingFieldPtr field, ScriptingClassPtr attributeClass);
// The field a reflection FieldInfo object stands for.
ScriptingFieldPtr scripting_field_from_reflectionfieldinstance(ScriptingObjectPtr fieldInfo);

// Types.
int scripting_type_get_type(ScriptingTypePtr type);
// Owned by the caller, released with mono_ozmar_g_free.
char* scripting_type_get_name(ScriptingTypePtr type);
core::string scripting_type_get_assembly_qualified_name(ScriptingTypePtr type);
ScriptingClassPtr scripting_type_get_class_or_element_class(ScriptingTypePtr type);
bool scripting_type_is_byref(ScriptingTypePtr type);
bool scripting_type_is_out(ScriptingTypePtr type);
bool scripting_types_equal(ScriptingTypePtr a, ScriptingTypePtr b);

// Custom attributes. Records are the caller's, released with scripting_custom_attrs_free.
bool scripting_class_has_attribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass);
bool scripting_method_has_attribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass);
MonoCustomAttrInfo* scripting_custom_attrs_from_class(ScriptingClassPtr klass);
MonoCustomAttrInfo* scripting_custom_attrs_from_method(ScriptingMethodPtr method);
bool scripting_custom_attrs_has_attr(MonoCustomAttrInfo* info, ScriptingClassPtr attributeClass);
ScriptingObjectPtr scripting_custom_attrs_get_attr(MonoCustomAttrInfo* info, ScriptingClassPtr attributeClass);
ScriptingArrayPtr scripting_custom_attrs_construct(MonoCustomAttrInfo* info);
void scripting_custom_attrs_free(MonoCustomAttrInfo* info);

namespace Scripting
{
    // The core library's List`1 (any namespace), not a user class of that name.
    bool IsSystemCollectionsGenericList(ScriptingClassPtr klass);
    // The core library's Dictionary`2, not a user class of that name.
    bool IsSystemCollectionsGenericDictionary(ScriptingClassPtr klass);
    // The list's backing array, its field "_items"; null for other classes.
    ScriptingFieldPtr BackingArrayFieldForListOfT(ScriptingClassPtr klass);
    core::string ErrorMessageForUnsupportedEnumField(ScriptingFieldPtr field);
}
