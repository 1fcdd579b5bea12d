// The attribute scanner on the real runtime over the attribute fixture: the
// usage records (the core library's own field names included), the actual
// filter, type scans plain and through the bases, method scans and the
// attribute instances of a match.
#include "Runtime/Scripting/AttributeScanner.h"

#include "Runtime/Scripting/ManagedAttributeTestFixture.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"

#include <string.h>

namespace
{
    using namespace ManagedAttributeTesting;

    struct ScannerFixture : ManagedAttributeFixture
    {
        AttributeScannerQuery Query(uint32_t filter, ScriptingClassPtr attributeClass)
        {
            AttributeScannerQuery query;
            query.filter = filter;
            CHECK(query.AddAttributeClass(attributeClass));
            return query;
        }

        // The names of the methods the scan matches, in order.
        std::string MatchedMethods(ScriptingClassPtr klass, const AttributeScannerQuery& query)
        {
            std::string names;
            AttributeScanner scanner(klass, query);
            while (AttributeCollectionInfo* match = scanner.Next())
            {
                CHECK_EQUAL(int(AttributeCollectionInfo::kFoundOnMethod), int(match->kind));
                names += std::string(names.empty() ? "" : ",") + scripting_method_get_name(match->method);
            }
            return names;
        }
    };

    void CheckUsage(const AttributeUsageInfo& usage, bool allowMultiple, bool inherited, int32_t targets)
    {
        CHECK_EQUAL(allowMultiple, usage.allowMultiple);
        CHECK_EQUAL(inherited, usage.inherited);
        CHECK_EQUAL(targets, usage.targets);
    }
}

UNIT_TEST_SUITE(AttributeScanner)
{
    // The system's core library names the fields neither "m_attributeTarget"
    // nor "valid_on": its set is the underscore one.
    TEST_FIXTURE(ScannerFixture, CoreLibraryUsageAttribute_NamesItsFieldsWithAnUnderscore)
    {
        ScriptingClassPtr usage = scripting_class_from_name(scripting_get_corlib(), "System", "AttributeUsageAttribute");
        CHECK(usage != nullptr);
        if (usage == nullptr)
            return;
        CHECK(scripting_class_get_field_from_name(usage, "_attributeTarget") != nullptr);
        CHECK(scripting_class_get_field_from_name(usage, "_inherited") != nullptr);
        CHECK(scripting_class_get_field_from_name(usage, "_allowMultiple") != nullptr);
        CHECK(scripting_class_get_field_from_name(usage, "m_attributeTarget") == nullptr);
        CHECK(scripting_class_get_field_from_name(usage, "valid_on") == nullptr);
    }

    TEST_FIXTURE(ScannerFixture, UsageRecords_ComeFromTheDeclarations_AndDefaultToInheritedSingleOnEverything)
    {
        AttributeScannerQuery query;
        query.AddAttributeClass(GetCoreScriptingClasses().RequireComponent);
        query.AddAttributeClass(GetCoreScriptingClasses().DisallowMultipleComponent);
        query.AddAttributeClass(Class("NoUsageAttribute"));
        query.AddAttributeClass(Class("NoUsageDerivedAttribute"));
        query.AddAttributeClass(Class("MethodOnlyAttribute"));
        query.AddAttributeClass(scripting_class_from_name(scripting_get_corlib(), "System", "AttributeUsageAttribute"));
        query.AddAttributeClass(nullptr);
        CHECK_EQUAL(7u, query.count);
        CheckUsage(query.usage[0], true, true, kAttributeTargetClass);
        CheckUsage(query.usage[1], false, false, kAttributeTargetClass);
        CheckUsage(query.usage[2], false, true, kAttributeTargetAll);
        CheckUsage(query.usage[3], false, true, kAttributeTargetAll);
        CheckUsage(query.usage[4], true, false, kAttributeTargetMethod);
        CheckUsage(query.usage[5], false, true, kAttributeTargetClass);
        CheckUsage(query.usage[6], false, false, 0);
        CHECK_EQUAL(-1, query.GetCombinedAttributeTargets());
    }

    TEST_FIXTURE(ScannerFixture, UsageRecord_WithoutADeclaration_KeepsTargetsAlreadySet)
    {
        AttributeScannerQuery query = Query(kAttributeScanClass, Class("NoUsageAttribute"));
        query.usage[0].targets = kAttributeTargetMethod;
        query.usage[0].inherited = false;
        query.UpdateAttributeUsageInfo(0);
        CheckUsage(query.usage[0], false, false, kAttributeTargetMethod);
    }

    TEST_FIXTURE(ScannerFixture, ActualFilter_DropsWhatNoAttributeClassCanTarget)
    {
        AttributeScannerQuery methodsOnly = Query(kAttributeScanClass, Class("MethodOnlyAttribute"));
        CHECK_EQUAL(0, methodsOnly.GetActualFilter());
        AttributeScanner nothing(Class("WithMethods"), methodsOnly);
        CHECK_NULL(nothing.Next());
        methodsOnly.filter = kAttributeScanClass | kAttributeScanMethods;
        CHECK_EQUAL(int(kAttributeScanMethods), methodsOnly.GetActualFilter());
        CHECK(!methodsOnly.RequiresMethodHierarchyScan());
        CHECK(!methodsOnly.RequiresTypeHierarchyScan());

        AttributeScannerQuery classes = Query(kAttributeScanClass | kAttributeScanMethods, GetCoreScriptingClasses().RequireComponent);
        CHECK_EQUAL(int(kAttributeScanClass), classes.GetActualFilter());
        CHECK(classes.RequiresTypeHierarchyScan());

        AttributeScannerQuery missing = Query(kAttributeScanClass | kAttributeScanMethods, nullptr);
        CHECK_EQUAL(0, missing.GetActualFilter());
    }

    TEST_FIXTURE(ScannerFixture, InheritedAttribute_MatchesInTheNearestBaseSet_NotInheritedOnlyOnTheClassItself)
    {
        AttributeScannerQuery inherited = Query(kAttributeScanClass, Class("NoUsageAttribute"));
        {
            AttributeScanner scanner(Class("MarkedDerived"), inherited);
            AttributeCollectionInfo* match = scanner.Next();
            CHECK(match != nullptr);
            if (match != nullptr)
            {
                CHECK_EQUAL(int(AttributeCollectionInfo::kFoundOnClass), int(match->kind));
                CHECK(match->klass == Class("MarkedDerived"));
                CHECK(match->attributeClass == Class("NoUsageAttribute"));
                CHECK_EQUAL(1, match->GetAttributeObjectsArrayCount());
                CHECK(scripting_object_get_class(match->GetAttributeObjectAt(0)) == Class("NoUsageAttribute"));
                CHECK(match->GetAttributeObjectAt(1).IsNull());
            }
            CHECK_NULL(scanner.Next());
        }
        // A derived attribute class's instance counts for its base class.
        {
            AttributeScanner scanner(Class("MarkedWithDerivedAttribute"), inherited);
            AttributeCollectionInfo* match = scanner.Next();
            CHECK(match != nullptr);
            if (match != nullptr)
                CHECK(scripting_object_get_class(match->GetAttributeObjectAt(0)) == Class("NoUsageDerivedAttribute"));
        }
        AttributeScannerQuery notInherited = Query(kAttributeScanClass, GetCoreScriptingClasses().DisallowMultipleComponent);
        AttributeScanner own(Class("DisallowingDerived"), notInherited);
        CHECK(own.Next() != nullptr);
        AttributeScanner below(Class("BelowDisallowing"), notInherited);
        CHECK_NULL(below.Next());
    }

    TEST_FIXTURE(ScannerFixture, SeveralAttributeClasses_OneMatchPerStep_InQueryOrder)
    {
        AttributeScannerQuery query;
        query.filter = kAttributeScanClass;
        query.AddAttributeClass(GetCoreScriptingClasses().DisallowMultipleComponent);
        query.AddAttributeClass(GetCoreScriptingClasses().RequireComponent);
        query.AddAttributeClass(GetCoreScriptingClasses().DefaultExecutionOrder);
        AttributeScanner scanner(Class("TwoRequirements"), query);
        AttributeCollectionInfo* match = scanner.Next();
        CHECK(match != nullptr);
        if (match != nullptr)
        {
            CHECK(match->attributeClass == GetCoreScriptingClasses().RequireComponent);
            CHECK_EQUAL(2, match->GetAttributeObjectsArrayCount());
            CHECK_EQUAL(2, int(scripting_array_length(match->GetAttributeObjectsArray())));
        }
        CHECK_NULL(scanner.Next());
        CHECK_NULL(scanner.Next());
    }

    TEST_FIXTURE(ScannerFixture, MethodScan_FindsMarkedMethods_AndTheBasesMethodsOnlyWhenAsked)
    {
        AttributeScannerQuery query = Query(kAttributeScanMethods, Class("MethodOnlyAttribute"));
        CHECK_EQUAL("Marked", MatchedMethods(Class("WithMethods"), query));
        CHECK_EQUAL("", MatchedMethods(Class("BelowWithMethods"), query));
        query.includeBaseClassMethods = true;
        CHECK_EQUAL("Marked", MatchedMethods(Class("BelowWithMethods"), query));

        AttributeScanner scanner(Class("WithMethods"), query);
        AttributeCollectionInfo* match = scanner.Next();
        CHECK(match != nullptr);
        if (match != nullptr)
            CHECK_EQUAL(2, match->GetAttributeObjectsArrayCount());
    }

    TEST_FIXTURE(ScannerFixture, ClassWithoutAttributes_AndFieldReadersWithoutTheField_GiveNothing)
    {
        AttributeScannerQuery query = Query(kAttributeScanClass, GetCoreScriptingClasses().RequireComponent);
        AttributeScanner scanner(Class("NoOrder"), query);
        CHECK_NULL(scanner.Next());

        AttributeScanner requires(Class("RequiresA"), query);
        AttributeCollectionInfo* match = requires.Next();
        CHECK(match != nullptr);
        const BaseAttributeFieldReader missing(GetCoreScriptingClasses().RequireComponent, core::string("m_NoSuchField"));
        const BaseAttributeFieldReader type0(GetCoreScriptingClasses().RequireComponent, core::string("m_Type0"));
        CHECK(!missing.HasField());
        AttributeInfo info { 0, match };
        CHECK_EQUAL(0, missing.ReadInt32(info));
        CHECK(missing.ReadScriptingSystemTypeObject(info).IsNull());
        CHECK(scripting_class_from_systemtypeinstance(type0.ReadScriptingSystemTypeObject(info)) == Class("A"));
    }
}
