// Field selection and queue building over the fixture game assembly, with
// executor tables whose executors are recording functions: every queue
// reads back as rows of executor, field, offset, meta flags and count.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueueBuilder.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/RecordingScriptingTraits.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string>

using namespace SerializationTesting;

namespace
{
    // The row of a field command; the offset is the runtime's.
    std::string Row(ScriptingClassPtr klass, const char* executor, const char* name, unsigned metaFlags = 0, int count = 0, const char* element = nullptr)
    {
        ScriptingFieldPtr field = nullptr;
        for (ScriptingClassPtr k = klass; k != nullptr && field == nullptr; k = scripting_class_get_parent(k))
            field = scripting_class_get_field_from_name(k, name);
        const int offset = field != nullptr ? int(scripting_field_get_offset(field)) : -1;
        std::string row = Format("%s|%s|%d|%x|%d", executor, name, offset, metaFlags, count).c_str();
        if (element != nullptr)
            row += std::string("|") + element;
        return row + "\n";
    }

    std::string Build(ScriptingClassPtr klass, TransferRequestSignature signature)
    {
        BuildSerializationCommandQueueArgs args;
        args.klass = klass;
        args.coreClasses = &GetCoreScriptingClasses();
        args.signature = signature;
        args.traits = GetScriptingTraitsForTransferType(signature.transferType);
        SerializationCommandQueueBuilder builder(false);
        if (klass != nullptr && args.traits != nullptr)
            BuildSerializationCommandQueueFor(args, builder, nullptr, false, nullptr);
        return DescribeQueue(builder.commands);
    }

    const TransferRequestSignature kRead { kStreamedBinaryRead, false };

    struct BuilderFixture
    {
        ScopedSerializationScripts scripts;
        ScopedRecordingTraits traits;
    };
}

UNIT_TEST_SUITE(SerializationCommandQueueBuilder)
{
    TEST_FIXTURE(BuilderFixture, FieldSelection_OneClassOfEveryRule_KeepsExactlyTheSerializableFields)
    {
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        ScriptingClassPtr klass = FixtureClass("FieldSelection");
        ScriptingClassPtr serializableStruct = FixtureClass("SerializableStruct");
        // In: public int, private [SerializeField], [SerializeReference] int
        // (an ordinary int), a [Serializable] struct with its own field, a
        // list and an array of a grouped element. Out: private, static,
        // readonly, [NonSerialized], delegate, dictionary, list of lists,
        // array of arrays, own type, a struct without [Serializable].
        const std::string expected = Row(klass, "field", "publicInt") + Row(klass, "field", "privateSerialized") + Row(klass, "field", "referenceInt")
            + Row(klass, "nested", "serializableStruct", 0, 1) + Row(serializableStruct, "field", "value")
            + Row(klass, "collection", "listOfInt", 0, 0, "array") + Row(klass, "collection", "arrayOfFloat", 0, 0, "array");
        CHECK_EQUAL(expected, Build(klass, kRead));
        // Numbers, a nested struct of numbers and lists of numbers hold no
        // engine object references.
        CHECK_EQUAL("", Build(klass, TransferRequestSignature { kRemapPPtrTransfer, true }));
        CHECK_EQUAL(expected, Build(klass, TransferRequestSignature { kRemapPPtrTransfer, false }));
    }

    TEST_FIXTURE(BuilderFixture, FieldSelection_PrivateVariablesClass_AndEngineObjectsOfTheirOwnType)
    {
        if (!scripts.loaded)
            return;
        ScriptingClassPtr privates = FixtureClass("PrivateVariables");
        CHECK_EQUAL(Row(privates, "field", "first") + Row(privates, "field", "second", 0x100), Build(privates, kRead));
        ScriptingClassPtr asset = FixtureClass("SelfReferencingAsset");
        CHECK_EQUAL(Row(asset, "engineObject", "next") + Row(asset, "field", "number"), Build(asset, kRead));
        // Only what can hold references remains for the references-only pass.
        CHECK_EQUAL(Row(asset, "engineObject", "next"), Build(asset, TransferRequestSignature { kRemapPPtrTransfer, true }));
        CHECK_EQUAL("", Build(privates, TransferRequestSignature { kRemapPPtrTransfer, true }));
    }

    TEST_FIXTURE(BuilderFixture, Order_BaseClassFieldsFirst_AndNothingOfTheEngineBaseClasses)
    {
        if (!scripts.loaded)
            return;
        ScriptingClassPtr derived = FixtureClass("DerivedBehaviour");
        CHECK_EQUAL(Row(derived, "field", "baseField") + Row(derived, "field", "derivedField"), Build(derived, kRead));
    }

    TEST_FIXTURE(BuilderFixture, Callbacks_BeforeSerializeFirst_AfterDeserializeLast_ExceptInTheFullRemappingQueue)
    {
        if (!scripts.loaded)
            return;
        ScriptingClassPtr receiver = FixtureClass("CallbackReceiver");
        const std::string value = Row(receiver, "field", "value");
        struct Case
        {
            TransferRequestSignature signature;
            std::string expected;
        };
        const Case cases[] = {
            { { kStreamedBinaryRead, false }, "invoke|before\n" + value + "invoke|after\n" },
            { { kStreamedBinaryWrite, false }, "invoke|before\n" + value + "invoke|after\n" },
            { { kSafeBinaryRead, false }, "invoke|before\n" + value + "invoke|after\n" },
            { { kGenerateTypeTreeTransfer, false }, "invoke|before\n" + value + "invoke|after\n" },
            { { kRemapPPtrTransfer, true }, "invoke|before\ninvoke|after\n" },
            { { kRemapPPtrTransfer, false }, "invoke|before\n" + value },
        };
        for (const Case& c : cases)
            CHECK_EQUAL(c.expected, Build(receiver, c.signature));
    }

    TEST_FIXTURE(BuilderFixture, Depth_ACycleOfSerializableClasses_StopsAtTheLimit_WithOneWarningListingTheHierarchy)
    {
        if (!scripts.loaded)
            return;
        ScriptingClassPtr cyc1 = GlobalFixtureClass("Cyc1");
        ScriptingClassPtr cyc2 = GlobalFixtureClass("Cyc2");
        CHECK(cyc1 != nullptr && cyc2 != nullptr);
        std::string warning = "Serialization depth limit 7 exceeded at 'Cyc1.c'. There may be an object composition cycle in one or more of your "
                              "serialized classes.\n\nSerialization hierarchy:\n";
        for (int level = 8; level >= 0; --level)
            warning += Format("%d: %s.c\n", level, level % 2 == 0 ? "Cyc1" : "Cyc2").c_str();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, warning.c_str());
        // Nested commands down to depth 7, each owning the rest.
        std::string expected;
        for (int level = 0; level < 8; ++level)
            expected += Row(level % 2 == 0 ? cyc1 : cyc2, "nested", "c", 0, 7 - level);
        CHECK_EQUAL(expected, Build(cyc1, kRead));
    }

    TEST_FIXTURE(BuilderFixture, Enums_UseTheirIntegerGroup_AndA64BitEnumLogsOncePerQueue)
    {
        if (!scripts.loaded)
            return;
        ScriptingClassPtr enums = FixtureClass("EnumFields");
        const char* error = "Unsupported enum type 'SerializationFixtures.LongEnum' used for field 'wide' in class 'EnumFields'";
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, error);
        CHECK_EQUAL(Row(enums, "field", "narrow"), Build(enums, kRead));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, error);
        CHECK_EQUAL(Row(enums, "field", "narrow"), Build(enums, TransferRequestSignature { kStreamedBinaryWrite, false }));
    }

    TEST_FIXTURE(BuilderFixture, GroupLookup_EnginObjectSubclasses_AndClassesWithoutAGroup)
    {
        if (!scripts.loaded)
            return;
        const TransferFunctionScriptingTraits& traits = *GetScriptingTraitsForTransferType(kStreamedBinaryRead);
        const CoreScriptingClasses& core = GetCoreScriptingClasses();
        CHECK_EQUAL(&traits.engineObject, SerializationCommandGroupFor(traits, core.MonoBehaviour, nullptr, core));
        CHECK_EQUAL(&traits.commandGroups[0], SerializationCommandGroupFor(traits, CoreLibraryClass("System", "Int32"), nullptr, core));
        CHECK_NULL(SerializationCommandGroupFor(traits, FixtureClass("Payload"), nullptr, core));
        CHECK_NULL(SerializationCommandGroupFor(traits, nullptr, nullptr, core));
        CHECK(CanTransferTypeAsNestedObject(FixtureClass("Payload"), kTransferTypeAsNestedObjectByValue));
        CHECK(!CanTransferTypeAsNestedObject(FixtureClass("PayloadHolder"), kTransferTypeAsNestedObjectByValue));
        CHECK(!CanTransferTypeAsNestedObject(CoreLibraryClass("System", "Version"), kTransferTypeAsNestedObjectByValue));
    }
}
