#pragma once
// Conversions hand-written bindings use between native containers of engine
// objects (pointers or object references) and managed arrays or lists of
// their wrappers. Nothing here writes past a managed array; elements not
// written keep their values. On the internal call's thread.

#include "Runtime/Scripting/Marshalling/ExportUtilities.h"
#include "Runtime/Scripting/Marshalling/OzmarObjectMarshallers.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"

#include <iterator>

namespace Marshalling
{
    // A new array of count null elements whose element class is the class
    // registered for exactly the type; null (with a logged error) without one.
    ScriptingArrayPtr NewOzmarObjectArray(const Ozmar::Type* type, size_t count);
}

// One element per container entry, in container order, each the entry's
// wrapper; object references are resolved by instance identifier, null
// entries give null elements.
template<class TContainer>
ScriptingArrayPtr CreateScriptingArrayFromOzmarObjects(const TContainer& objects, const Ozmar::Type* type)
{
    ScriptingArrayPtr array = Marshalling::NewOzmarObjectArray(type, size_t(std::distance(std::begin(objects), std::end(objects))));
    if (array.IsNull())
        return array;
    int32_t index = 0;
    for (const auto& entry : objects)
        Scripting::SetScriptingArrayObjectElementImpl(array, index++, Marshalling::WrapperOfNative(entry));
    return array;
}

// The same for a container of object references, each resolved through
// the wrapper of its instance identifier.
template<class TContainer>
ScriptingArrayPtr CreateScriptingArrayFromPPtrObjects(const TContainer& references, const Ozmar::Type* type)
{
    return CreateScriptingArrayFromOzmarObjects(references, type);
}

// out is emptied; a null array leaves it empty. Otherwise one reference per
// element: the identifier of its native object, 0 for a null element or a
// detached wrapper (the object was destroyed).
template<class T>
void ScriptingArrayToPPtrDynamicArray(ScriptingArrayPtr array, dynamic_array<PPtr<T>>& out)
{
    const size_t length = Marshalling::ResetToArrayLength(array, out);
    for (size_t i = 0; i < length; ++i)
        out[i] = PPtr<T>(Scripting::GetInstanceIDFor(Scripting::GetScriptingArrayObjectElementNoRefImpl(array, int32_t(i))));
}

// The objects' wrappers into elements 0 onward of the list's item array,
// replaced by a new array of exactly count elements when shorter; the size
// becomes count and the version goes up. A null list, or an element class
// that is not a class of references, is left alone.
template<class T>
void FillScriptingListFromOzmarObjects(ScriptingObjectPtr list, ScriptingClassPtr elementClass, T* const* objects, size_t count)
{
    Marshalling::ListFields fields;
    if (elementClass == nullptr || scripting_class_is_valuetype(elementClass) || !Marshalling::GetListFields(list, fields))
        return;
    ScriptingArrayPtr items = Marshalling::GetListItems(list, fields);
    if (items.IsNull() || size_t(scripting_array_length(items)) < count)
    {
        items = scripting_array_new(elementClass, int(sizeof(void*)), uint32_t(count));
        if (items.IsNull())
            return;
        Marshalling::SetListItems(list, fields, items);
    }
    for (size_t i = 0; i < count; ++i)
        Scripting::SetScriptingArrayObjectElementImpl(items, int32_t(i), Scripting::ScriptingWrapperFor(objects[i]));
    Marshalling::SetListSizeAndBumpVersion(list, fields, int32_t(count));
}

template<class T>
void FillScriptingListFromOzmarObjects(ScriptingObjectPtr list, ScriptingClassPtr elementClass, const dynamic_array<T*>& objects)
{
    FillScriptingListFromOzmarObjects(list, elementClass, objects.data(), objects.size());
}
