#include "Runtime/Scripting/AttributeScanner.h"

#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"

#include <string.h>

namespace
{
    bool IsCorlibClass(ScriptingClassPtr klass, const char* name)
    {
        return scripting_class_get_image(klass) == scripting_get_corlib() && strcmp(scripting_class_get_namespace(klass), "System") == 0
            && strcmp(scripting_class_get_name(klass), name) == 0;
    }

    // Where the walk over a type's bases stops.
    bool IsObjectOrValueType(ScriptingClassPtr klass)
    {
        return scripting_class_get_parent(klass) == nullptr || IsCorlibClass(klass, "ValueType");
    }

    template<typename T>
    T ReadField(ScriptingObjectPtr object, ScriptingFieldPtr field)
    {
        T value;
        memcpy(&value, reinterpret_cast<const char*>(object.GetBackendPointer()) + scripting_field_get_offset(field), sizeof(T));
        return value;
    }

    // The usage attribute's fields under the names core libraries give them:
    // the underscore set (the system's current library), the "m_" set, the
    // legacy set.
    struct UsageFields
    {
        explicit UsageFields(ScriptingClassPtr usageClass)
        {
            static const char* const kNames[][3] = {
                { "_attributeTarget", "_inherited", "_allowMultiple" },
                { "m_attributeTarget", "m_inherited", "m_allowMultiple" },
                { "valid_on", "inherited", "allow_multiple" },
            };
            for (const auto& names : kNames)
            {
                targets = scripting_class_get_field_from_name(usageClass, names[0]);
                if (targets == nullptr)
                    continue;
                inherited = scripting_class_get_field_from_name(usageClass, names[1]);
                allowMultiple = scripting_class_get_field_from_name(usageClass, names[2]);
                return;
            }
        }

        ScriptingFieldPtr targets = nullptr;
        ScriptingFieldPtr inherited = nullptr;
        ScriptingFieldPtr allowMultiple = nullptr;
    };
}

AttributeScannerQuery::AttributeScannerQuery()
    : filter(0)
    , includeBaseClassMethods(false)
    , count(0)
    , attributeClasses()
    , usage()
{
}

bool AttributeScannerQuery::AddAttributeClass(ScriptingClassPtr attributeClass)
{
    if (count >= kMaxAttributeClasses)
        return false;
    attributeClasses[count] = attributeClass;
    ++count;
    UpdateAttributeUsageInfo(count - 1);
    return true;
}

void AttributeScannerQuery::UpdateAttributeUsageInfo(unsigned index)
{
    if (index >= count)
        return;
    AttributeUsageInfo& info = usage[index];
    ScriptingClassPtr const attributeClass = attributeClasses[index];
    // A class the runtime lacks matches nothing: no target at all.
    if (attributeClass == nullptr)
    {
        info = AttributeUsageInfo();
        return;
    }
    ScriptingClassPtr const usageClass = scripting_class_from_name(scripting_get_corlib(), "System", "AttributeUsageAttribute");
    if (attributeClass == usageClass)
    {
        info.allowMultiple = false;
        info.inherited = true;
        info.targets = kAttributeTargetClass;
        return;
    }
    if (usageClass != nullptr)
    {
        const UsageFields fields(usageClass);
        for (ScriptingClassPtr klass = attributeClass; klass != nullptr && !IsCorlibClass(klass, "Attribute"); klass = scripting_class_get_parent(klass))
        {
            MonoCustomAttrInfo* set = scripting_custom_attrs_from_class(klass);
            if (set == nullptr)
                continue;
            ScriptingObjectPtr declaration = scripting_custom_attrs_has_attr(set, usageClass) ? scripting_custom_attrs_get_attr(set, usageClass) : nullptr;
            scripting_custom_attrs_free(set);
            if (declaration.IsNull())
                continue;
            info.allowMultiple = fields.allowMultiple != nullptr && ReadField<uint8_t>(declaration, fields.allowMultiple) != 0;
            info.inherited = fields.inherited != nullptr && ReadField<uint8_t>(declaration, fields.inherited) != 0;
            info.targets = fields.targets != nullptr ? ReadField<int32_t>(declaration, fields.targets) : 0;
            return;
        }
    }
    if (info.targets == 0)
    {
        info.allowMultiple = false;
        info.inherited = true;
        info.targets = kAttributeTargetAll;
    }
}

int AttributeScannerQuery::GetCombinedAttributeTargets() const
{
    int targets = 0;
    for (unsigned i = 0; i < count; ++i)
        targets |= usage[i].targets;
    return targets;
}

int AttributeScannerQuery::GetActualFilter() const
{
    const int targets = GetCombinedAttributeTargets();
    int actual = int(filter);
    if ((targets & kAttributeTargetsOfTypes) == 0)
        actual &= ~int(kAttributeScanClass);
    if ((targets & kAttributeTargetsOfMethods) == 0)
        actual &= ~int(kAttributeScanMethods);
    return actual;
}

bool AttributeScannerQuery::RequiresTypeHierarchyScan() const
{
    for (unsigned i = 0; i < count; ++i)
    {
        if ((usage[i].targets & kAttributeTargetsOfTypes) != 0 && usage[i].inherited)
            return true;
    }
    return false;
}

bool AttributeScannerQuery::RequiresMethodHierarchyScan() const
{
    for (unsigned i = 0; i < count; ++i)
    {
        if ((usage[i].targets & kAttributeTargetsOfMethods) != 0 && usage[i].inherited)
            return true;
    }
    return false;
}

void AttributeCollectionInfo::Reset()
{
    attributeObjects.ReleaseAndClear();
    kind = kNone;
    attributeClass = nullptr;
    attributeSet = nullptr;
    klass = nullptr;
    method = nullptr;
    count = -1;
}

int AttributeCollectionInfo::GetAttributeObjectsArrayCount()
{
    if (count >= 0)
        return count;
    count = 0;
    if (attributeSet == nullptr || attributeClass == nullptr)
        return count;
    ScriptingArrayPtr instances = scripting_custom_attrs_construct(attributeSet);
    if (instances.IsNull())
        return count;
    const intptr_t length = scripting_array_length(instances);
    for (intptr_t i = 0; i < length; ++i)
    {
        MonoObject* instance = Scripting::GetScriptingArrayObjectElementNoRefImpl(instances, int32_t(i));
        if (instance != nullptr && scripting_class_has_parent(scripting_object_get_class(instance), attributeClass))
            ++count;
    }
    attributeObjects.AcquireStrong(instances.ToScriptingObject());
    return count;
}

ScriptingArrayPtr AttributeCollectionInfo::GetAttributeObjectsArray()
{
    GetAttributeObjectsArrayCount();
    return scripting_cast_object_to_array(attributeObjects.Resolve());
}

ScriptingObjectPtr AttributeCollectionInfo::GetAttributeObjectAt(int i)
{
    if (i < 0 || i >= GetAttributeObjectsArrayCount())
        return nullptr;
    ScriptingArrayPtr instances = GetAttributeObjectsArray();
    if (instances.IsNull())
        return nullptr;
    const intptr_t length = scripting_array_length(instances);
    int seen = 0;
    for (intptr_t j = 0; j < length; ++j)
    {
        MonoObject* instance = Scripting::GetScriptingArrayObjectElementNoRefImpl(instances, int32_t(j));
        if (instance == nullptr || !scripting_class_has_parent(scripting_object_get_class(instance), attributeClass))
            continue;
        if (seen++ == i)
            return instance;
    }
    return nullptr;
}

AttributeScanner::AttributeScanner(ScriptingClassPtr klass, const AttributeScannerQuery& query)
    : m_Class(klass)
    , m_Query(query)
    , m_ActualFilter(klass != nullptr ? query.GetActualFilter() : 0)
    , m_AttributeIndex(0)
    , m_State(kStart)
    , m_ClassSet(nullptr)
    , m_MethodClass(nullptr)
    , m_MethodIterator(nullptr)
    , m_Method(nullptr)
    , m_MethodSet(nullptr)
    , m_OpenedSets(kMemScriptingNativeRuntime)
{
}

AttributeScanner::~AttributeScanner()
{
    m_Result.Reset();
    EndTypeScan();
    FreeMethodSet();
}

void AttributeScanner::EndTypeScan()
{
    for (MonoCustomAttrInfo* set : m_OpenedSets)
        scripting_custom_attrs_free(set);
    m_OpenedSets.clear_dealloc();
    if (m_ClassSet != nullptr)
        scripting_custom_attrs_free(m_ClassSet);
    m_ClassSet = nullptr;
}

void AttributeScanner::FreeMethodSet()
{
    if (m_MethodSet != nullptr)
        scripting_custom_attrs_free(m_MethodSet);
    m_MethodSet = nullptr;
}

AttributeCollectionInfo* AttributeScanner::Match(AttributeCollectionInfo::Kind kind, ScriptingClassPtr attributeClass, MonoCustomAttrInfo* set)
{
    m_Result.kind = kind;
    m_Result.attributeClass = attributeClass;
    m_Result.attributeSet = set;
    m_Result.klass = m_Class;
    m_Result.method = kind == AttributeCollectionInfo::kFoundOnMethod ? m_Method : nullptr;
    return &m_Result;
}

AttributeCollectionInfo* AttributeScanner::Next()
{
    m_Result.Reset();
    for (;;)
    {
        switch (m_State)
        {
            case kStart:
            {
                m_AttributeIndex = 0;
                if ((m_ActualFilter & kAttributeScanClass) == 0)
                {
                    m_State = kMethodStart;
                    break;
                }
                m_ClassSet = scripting_custom_attrs_from_class(m_Class);
                if (m_Query.RequiresTypeHierarchyScan())
                    m_State = kHierarchicalTypeScan;
                else
                    m_State = m_ClassSet != nullptr ? kPlainTypeScan : kMethodStart;
                break;
            }
            case kPlainTypeScan:
            {
                while (m_AttributeIndex < m_Query.count)
                {
                    ScriptingClassPtr const attributeClass = m_Query.attributeClasses[m_AttributeIndex++];
                    if (attributeClass != nullptr && scripting_custom_attrs_has_attr(m_ClassSet, attributeClass))
                        return Match(AttributeCollectionInfo::kFoundOnClass, attributeClass, m_ClassSet);
                }
                EndTypeScan();
                m_State = kMethodStart;
                break;
            }
            case kHierarchicalTypeScan:
            {
                while (m_AttributeIndex < m_Query.count)
                {
                    const unsigned index = m_AttributeIndex++;
                    ScriptingClassPtr const attributeClass = m_Query.attributeClasses[index];
                    const AttributeUsageInfo& usage = m_Query.usage[index];
                    if (attributeClass == nullptr || (usage.targets & kAttributeTargetsOfTypes) == 0)
                        continue;
                    if (m_ClassSet != nullptr && scripting_custom_attrs_has_attr(m_ClassSet, attributeClass))
                        return Match(AttributeCollectionInfo::kFoundOnClass, attributeClass, m_ClassSet);
                    if (!usage.inherited)
                        continue;
                    for (ScriptingClassPtr base = scripting_class_get_parent(m_Class); base != nullptr && !IsObjectOrValueType(base);
                         base = scripting_class_get_parent(base))
                    {
                        MonoCustomAttrInfo* set = scripting_custom_attrs_from_class(base);
                        if (set == nullptr)
                            continue;
                        m_OpenedSets.push_back(set);
                        if (scripting_custom_attrs_has_attr(set, attributeClass))
                            return Match(AttributeCollectionInfo::kFoundOnClass, attributeClass, set);
                    }
                }
                EndTypeScan();
                m_State = kMethodStart;
                break;
            }
            case kMethodStart:
            {
                if ((m_ActualFilter & kAttributeScanMethods) == 0)
                {
                    m_State = kFinished;
                    break;
                }
                m_MethodClass = m_Class;
                m_MethodIterator = nullptr;
                m_AttributeIndex = m_Query.count;
                m_State = kMethodScan;
                break;
            }
            case kMethodScan:
            {
                if (m_MethodSet != nullptr)
                {
                    const bool methodTargetsOnly = m_Query.RequiresMethodHierarchyScan();
                    while (m_AttributeIndex < m_Query.count)
                    {
                        const unsigned index = m_AttributeIndex++;
                        ScriptingClassPtr const attributeClass = m_Query.attributeClasses[index];
                        if (attributeClass == nullptr || (methodTargetsOnly && (m_Query.usage[index].targets & kAttributeTargetsOfMethods) == 0))
                            continue;
                        if (scripting_custom_attrs_has_attr(m_MethodSet, attributeClass))
                            return Match(AttributeCollectionInfo::kFoundOnMethod, attributeClass, m_MethodSet);
                    }
                    FreeMethodSet();
                }
                m_Method = scripting_class_get_methods_iter(m_MethodClass, &m_MethodIterator);
                if (m_Method == nullptr)
                {
                    ScriptingClassPtr const base = m_Query.includeBaseClassMethods ? scripting_class_get_parent(m_MethodClass) : nullptr;
                    if (base == nullptr)
                    {
                        m_State = kFinished;
                        break;
                    }
                    m_MethodClass = base;
                    m_MethodIterator = nullptr;
                    break;
                }
                m_MethodSet = scripting_custom_attrs_from_method(m_Method);
                m_AttributeIndex = 0;
                break;
            }
            case kFinished:
                return nullptr;
        }
    }
}

BaseAttributeFieldReader::BaseAttributeFieldReader(ScriptingClassPtr attributeClass, const core::string& fieldName)
    : m_Field(attributeClass != nullptr ? scripting_class_get_field_from_name(attributeClass, fieldName.c_str()) : nullptr)
{
}

int BaseAttributeFieldReader::ReadInt32(AttributeInfo& info) const
{
    if (m_Field == nullptr || info.collection == nullptr)
        return 0;
    ScriptingObjectPtr instance = info.collection->GetAttributeObjectAt(info.index);
    return instance.IsNull() ? 0 : ReadField<int32_t>(instance, m_Field);
}

ScriptingSystemTypeObjectPtr BaseAttributeFieldReader::ReadScriptingSystemTypeObject(AttributeInfo& info) const
{
    if (m_Field == nullptr || info.collection == nullptr)
        return nullptr;
    ScriptingObjectPtr instance = info.collection->GetAttributeObjectAt(info.index);
    if (instance.IsNull())
        return nullptr;
    return ReadField<MonoReflectionType*>(instance, m_Field);
}
