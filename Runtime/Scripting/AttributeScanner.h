#pragma once
// Walks the custom attributes of a managed class (and, on request, of its
// methods) for a small set of attribute classes, honouring each attribute
// class's own usage declaration: the targets it may sit on and whether it is
// inherited. A scanner lives on its caller's stack for one walk and hands
// out one match per step; the attribute instances of a match are built only
// when asked for. Main thread; no lock.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingGCHandle.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

// The attribute-targets flags of the managed runtime.
enum AttributeTargetFlags : int32_t
{
    kAttributeTargetClass = 4,
    kAttributeTargetStruct = 8,
    kAttributeTargetEnum = 16,
    kAttributeTargetConstructor = 32,
    kAttributeTargetMethod = 64,
    kAttributeTargetInterface = 1024,
    kAttributeTargetAll = -1,
    // Class, struct, enum or interface.
    kAttributeTargetsOfTypes = 0x41C,
    // Constructor or method.
    kAttributeTargetsOfMethods = 0x60,
};

enum AttributeScanFilter : uint32_t
{
    kAttributeScanClass = 1,
    kAttributeScanMethods = 2,
};

struct AttributeUsageInfo
{
    bool allowMultiple = false;
    bool inherited = false;
    int32_t targets = 0;
};

struct AttributeScannerQuery
{
    static const unsigned kMaxAttributeClasses = 16;

    AttributeScannerQuery();

    // Stores the class at index count, increments count and fills its usage
    // record; false (and nothing stored) when the query is full.
    bool AddAttributeClass(ScriptingClassPtr attributeClass);
    // The usage record of attribute class index, from the first
    // AttributeUsageAttribute on it or its bases (System.Attribute excluded).
    void UpdateAttributeUsageInfo(unsigned index);

    int GetCombinedAttributeTargets() const;
    // The filter without the flags no attribute class can match.
    int GetActualFilter() const;
    // Some attribute class targets types and is inherited.
    bool RequiresTypeHierarchyScan() const;
    // Some attribute class targets constructors or methods and is inherited.
    bool RequiresMethodHierarchyScan() const;

    uint32_t filter;
    bool includeBaseClassMethods;
    unsigned count;
    ScriptingClassPtr attributeClasses[kMaxAttributeClasses];
    AttributeUsageInfo usage[kMaxAttributeClasses];
};

// One match of a scanner; valid until the scanner's next step.
struct AttributeCollectionInfo
{
    enum Kind
    {
        kNone = 0,
        kFoundOnClass = 1,
        kFoundOnMethod = 2,
    };

    AttributeCollectionInfo() = default;
    ~AttributeCollectionInfo() { Reset(); }
    AttributeCollectionInfo(const AttributeCollectionInfo&) = delete;
    AttributeCollectionInfo& operator=(const AttributeCollectionInfo&) = delete;

    // Releases the instances and empties every member.
    void Reset();

    // Number of instances of the attribute class (or classes derived from it)
    // in the matched attribute set; the instances are built on the first call.
    int GetAttributeObjectsArrayCount();
    // Every instance of the matched set, of any class.
    ScriptingArrayPtr GetAttributeObjectsArray();
    // The i-th instance of the attribute class; null when there is none.
    ScriptingObjectPtr GetAttributeObjectAt(int i);

    Kind kind = kNone;
    ScriptingGCHandle attributeObjects;
    ScriptingClassPtr attributeClass = nullptr;
    MonoCustomAttrInfo* attributeSet = nullptr; // the scanner's
    ScriptingClassPtr klass = nullptr;
    ScriptingMethodPtr method = nullptr;
    int count = -1; // -1 until the instances are built
};

class AttributeScanner
{
public:
    AttributeScanner(ScriptingClassPtr klass, const AttributeScannerQuery& query);
    ~AttributeScanner();
    AttributeScanner(const AttributeScanner&) = delete;
    AttributeScanner& operator=(const AttributeScanner&) = delete;

    // The next match (one attribute class on the class, a base class's set
    // for an inherited match, or on one method); null when finished.
    AttributeCollectionInfo* Next();

private:
    enum State
    {
        kStart,
        kPlainTypeScan,
        kHierarchicalTypeScan,
        kMethodStart,
        kMethodScan,
        kFinished,
    };

    AttributeCollectionInfo* Match(AttributeCollectionInfo::Kind kind, ScriptingClassPtr attributeClass, MonoCustomAttrInfo* set);
    void EndTypeScan();
    void FreeMethodSet();

    AttributeCollectionInfo m_Result;
    ScriptingClassPtr m_Class;
    const AttributeScannerQuery& m_Query;
    int m_ActualFilter;
    unsigned m_AttributeIndex;
    State m_State;
    MonoCustomAttrInfo* m_ClassSet;
    ScriptingClassPtr m_MethodClass;
    void* m_MethodIterator;
    ScriptingMethodPtr m_Method;
    MonoCustomAttrInfo* m_MethodSet;
    // Base classes' sets opened by the hierarchical type scan.
    dynamic_array<MonoCustomAttrInfo*> m_OpenedSets;
};

// Pairs an instance index with its match.
struct AttributeInfo
{
    int index;
    AttributeCollectionInfo* collection;
};

// A named field of an attribute class; reads give 0 or null without it.
class BaseAttributeFieldReader
{
public:
    BaseAttributeFieldReader(ScriptingClassPtr attributeClass, const core::string& fieldName);

    bool HasField() const { return m_Field != nullptr; }
    int ReadInt32(AttributeInfo& info) const;
    ScriptingSystemTypeObjectPtr ReadScriptingSystemTypeObject(AttributeInfo& info) const;

private:
    ScriptingFieldPtr m_Field;
};
