// The script asset: its stored form against bytes laid out from its field
// table (corrupt data included) and its type tree; binding to fixture
// classes on the real runtime, the class name forms and identifiers, the
// execution order given to the shared cache, run-time creation and the
// runtime script set's lookups.
#include "Runtime/Mono/MonoScript.h"

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Mono/ScriptClassIdentifier.h"
#include "Runtime/Scripting/ManagedAttributeManager.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/Testing.h"

#include <string>

using namespace ScriptingManagerTesting;
using namespace StreamedBinaryTestSupport;

namespace
{
    const char kMonoScriptFixtureAssembly[] = "MonoScriptFixture";

    // Empty name, order -50, zero hash, class "C", namespace "N", assembly "A.dll".
    const char kHandBuiltScript[] = "00000000 CEFFFFFF 00000000 00000000 00000000 00000000 "
                                    "01000000 43000000 01000000 4E000000 05000000 412E646C 6C000000";

    // A script asset as the loader makes one before reading: registered,
    // reset, not awoken.
    struct UnloadedScript
    {
        UnloadedScript()
            : script(*NewUnawokenObject<MonoScript>())
        {
        }
        ~UnloadedScript() { DestroySingleObject(&script); }

        size_t Read(dynamic_array<uint8_t>& bytes)
        {
            ObjectAsValue<MonoScript> of { script };
            return ReadTypeFromBytes(of, bytes);
        }

        MonoScript& script;
    };

    // The stored bytes of a script asset's fields.
    struct LaidOutScript : LaidOutBytesBase<LaidOutScript>
    {
        LaidOutScript& Fields(const char* name, int32_t order, const char* className, const char* nameSpace, const char* assembly)
        {
            String(name).Int(order).Int(0).Int(0).Int(0).Int(0);
            return String(className).String(nameSpace).String(assembly);
        }
    };

    // A scripting manager with the engine's assemblies and class tables, and
    // the fixture assembly loaded into the runtime (found by its name).
    struct ScriptAssetFixture
    {
        ScriptAssetFixture()
            : classes(*scope.manager)
            , loaded(classes.loaded)
            , image(LoadTestAssembly(MONO_SCRIPT_FIXTURE_ASSEMBLY))
        {
        }

        ScriptingClassPtr Class(const char* nameSpace, const char* name) const
        {
            return image != nullptr ? scripting_class_from_name(image, nameSpace, name) : nullptr;
        }

        // A stored script asset read and awoken as a load from disk on the
        // main thread gets it.
        MonoScript* Load(const char* className, const char* nameSpace, const char* assembly, int32_t order = 0)
        {
            MonoScript* script = NewUnawokenObject<MonoScript>();
            LaidOutScript stored;
            stored.Fields("", order, className, nameSpace, assembly);
            ObjectAsValue<MonoScript> of { *script };
            ReadTypeFromBytes(of, stored.bytes);
            script->AwakeFromLoad(kDefaultAwakeFromLoad);
            return script;
        }

        ScopedMonoHandles handles;
        ScopedScriptingManager scope;
        ScopedEngineScriptingClasses classes;
        bool loaded;
        MonoImage* image;
    };

    // The attribute manager that reads DefaultExecutionOrder, for one test.
    struct ScopedAttributeManager
    {
        ScopedAttributeManager() : owns(GetManagedAttributeManager() == nullptr)
        {
            if (owns)
                ManagedAttributeManager::InitializeClass();
        }
        ~ScopedAttributeManager()
        {
            ManagedAttributeManager::ClearCaches();
            if (owns)
                ManagedAttributeManager::CleanupClass();
        }
        bool owns;
    };

    std::string Text(const core::string& text)
    {
        return std::string(text.data(), text.size());
    }

    // The object's own type tree, as a serialized file stores it beside the data.
    void GenerateTree(MonoScript& script, TypeTree& tree)
    {
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &script, int(sizeof(MonoScript)));
        script.VirtualRedirectTransfer(transfer);
    }

    // The bytes read by the type-tree-driven reader against the stored tree.
    void SafeRead(MonoScript& script, const TypeTree& tree, dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader source(bytes);
        SafeBinaryRead reader;
        CachedReader& cache = reader.Init(tree.Root(), 0, int64_t(bytes.size()), kNoTransferInstructionFlags, kMemDefault);
        cache.InitRead(source, 0, bytes.size());
        script.VirtualRedirectTransfer(reader);
        cache.End();
    }
}

UNIT_TEST_SUITE(MonoScript)
{
    TEST(Registration_ScriptAssetsAreTextAssets_WithNoReferences_AndOutsideTheUnusedAssetCollection)
    {
        const Ozmar::Type* script = Ozmar::Type::FindTypeByName("MonoScript");
        const Ozmar::Type* text = Ozmar::Type::FindTypeByName("TextAsset");
        CHECK_EQUAL(TypeOf<MonoScript>(), script);
        CHECK_EQUAL(TypeOf<TextAsset>(), text);
        CHECK_EQUAL(115, script->GetPersistentTypeID());
        CHECK_EQUAL(49, text->GetPersistentTypeID());
        CHECK_EQUAL(text, script->GetBaseClass());
        CHECK_EQUAL(TypeOf<NamedObject>(), text->GetBaseClass());
        CHECK(!script->IsSealed() && !text->IsSealed());
        CHECK(Ozmar::Type::HasAttribute<HasNoReferencesAttribute>(script->GetRuntimeTypeIndex()));
        CHECK(!Ozmar::Type::HasAttribute<HasNoReferencesAttribute>(text->GetRuntimeTypeIndex()));
        UnloadedScript scope;
        CHECK(scope.script.ShouldIgnoreInGarbageDependencyTracking());
        CHECK(scope.script.Is<TextAsset>());
    }

    TEST(StreamedForm_HandBuiltBytes_ReadEveryField_AndWriteBackTheSameBytes)
    {
        UnloadedScript scope;
        dynamic_array<uint8_t> bytes = BytesFromHex(kHandBuiltScript);
        CHECK_EQUAL(bytes.size(), scope.Read(bytes));
        CHECK_EQUAL("", std::string(scope.script.GetName()));
        CHECK_EQUAL(-50, scope.script.GetExecutionOrder());
        CHECK(!scope.script.GetPropertiesHash().IsValid());
        CHECK_EQUAL("C", Text(scope.script.GetScriptClassName()));
        CHECK_EQUAL("N", Text(scope.script.GetNameSpace()));
        CHECK_EQUAL("A.dll", Text(scope.script.GetAssemblyName()));
        CHECK_EQUAL("N.C", Text(scope.script.GetScriptFullClassName()));
        CHECK(scope.script.GetText().empty());
        CHECK_EQUAL(HexFromBytes(bytes), WriteObjectAsHex(scope.script));
    }

    TEST(StreamedForm_TheTextIsNotStored_TheHashIs)
    {
        UnloadedScript scope;
        scope.script.Initialize(core::string("class C {}"), core::string("Game"), core::string(""), core::string("Assembly-CSharp.dll"));
        scope.script.SetName("Game");
        scope.script.SetExecutionOrder(7);
        const uint8_t hash[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
        scope.script.SetPropertiesHash(Hash128(hash, sizeof(hash)));
        CHECK_EQUAL("class C {}", Text(scope.script.GetText()));
        CHECK_EQUAL("Game", Text(scope.script.GetScriptFullClassName()));
        CHECK_EQUAL(HexFromBytes(BytesFromHex("04000000 47616D65 07000000 01020304 05060708 090A0B0C 0D0E0F10 "
                                              "04000000 47616D65 00000000 13000000 417373656D626C79 2D435368 6172702E 646C6C00")),
            WriteObjectAsHex(scope.script));
        // Initialize resets the hash.
        scope.script.Initialize(core::string(), core::string("Game"), core::string(), core::string());
        CHECK(!scope.script.GetPropertiesHash().IsValid());
    }

    TEST(CorruptStreams_ReportTheReader_AndLeaveTheNamesEmpty)
    {
        struct Case
        {
            const char* what;
            LaidOutScript bytes;
        };
        Case cases[5] = {
            { "name length beyond the data", {} },
            { "negative class name length", {} },
            { "class name length beyond the data", {} },
            { "assembly name length beyond the data", {} },
            { "stream cut inside the hash", {} },
        };
        cases[0].bytes.Int(0x7FFFFFF0).Int(0);
        cases[1].bytes.String("").Int(0).Int(0).Int(0).Int(0).Int(0).Int(-4).Int(0x41414141);
        cases[2].bytes.String("").Int(0).Int(0).Int(0).Int(0).Int(0).Int(1000).Int(0x41414141);
        cases[3].bytes.String("").Int(0).Int(0).Int(0).Int(0).Int(0).String("C").String("N").Int(0x10000).Int(0x41414141);
        cases[4].bytes.String("").Int(0).Int(0).Int(0);
        for (Case& c : cases)
        {
            UnloadedScript scope;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
            scope.Read(c.bytes.bytes);
            const std::string what(c.what);
            CHECK_EQUAL(what + ": ", what + ": " + Text(scope.script.GetAssemblyName()));
            CHECK_NULL(scope.script.GetClass());
        }
    }

    TEST(OwnOutput_ReadsBackThroughBothReaders_AssemblyNameIncluded)
    {
        UnloadedScript written;
        written.script.SetName("Mover");
        written.script.Initialize(core::string(), core::string("Outer/Mover"), core::string("Game.Movement"), core::string("Assembly-CSharp.dll"));
        written.script.SetExecutionOrder(-3);
        dynamic_array<uint8_t> bytes = WriteObjectToBytes(written.script);
        TypeTree tree(kMemTypeTree, false);
        GenerateTree(written.script, tree);

        UnloadedScript streamed;
        CHECK_EQUAL(bytes.size(), streamed.Read(bytes));
        UnloadedScript safe;
        SafeRead(safe.script, tree, bytes);
        for (MonoScript* read : { &streamed.script, &safe.script })
        {
            CHECK_EQUAL("Mover", std::string(read->GetName()));
            CHECK_EQUAL(-3, read->GetExecutionOrder());
            CHECK_EQUAL("Game.Movement.Outer/Mover", Text(read->GetScriptFullClassName()));
            CHECK_EQUAL("Assembly-CSharp.dll", Text(read->GetAssemblyName()));
        }
    }

    TEST(TypeTree_IsVersion5_EndsWithTheAssemblyName_OwnFieldsCarryFlags16)
    {
        UnloadedScript scope;
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &scope.script, int(sizeof(MonoScript)));
        scope.script.VirtualRedirectTransfer(transfer);
        CHECK_EQUAL(5, int(tree.Root().GetNode()->m_Version));
        TypeTreeIterator child = tree.Root().Children();
        std::string names;
        std::string flags;
        for (; !child.IsNull(); child = child.Next())
        {
            names += std::string(child.Name()) + ":" + child.Type() + " ";
            flags += std::to_string(child.GetNode()->m_MetaFlag & 0xFF) + " ";
        }
        CHECK_EQUAL("Base", std::string(tree.Root().Name()));
        CHECK_EQUAL("MonoScript", std::string(tree.Root().Type()));
        CHECK_EQUAL("m_Name:string m_ExecutionOrder:int m_PropertiesHash:Hash128 m_ClassName:string m_Namespace:string m_AssemblyName:string ",
            names);
        CHECK_EQUAL("1 16 16 16 16 16 ", flags);
    }
}

INTEGRATION_TEST_SUITE(MonoScriptClasses)
{
    TEST_FIXTURE(ScriptAssetFixture, ClassNames_NamespacedNestedAndPlain_GiveTheNameFormsAndIdentifiers)
    {
        CHECK(loaded && image != nullptr);
        struct Case
        {
            const char* nameSpace;
            const char* name;
            const char* className;
            const char* classNamespace;
            const char* fullName;
            const char* identifier;
        };
        const Case cases[] = {
            { "N", "C", "C", "N", "N.C", "MonoScriptFixture:N:C" },
            { "Deep", "A/B/C", "A/B/C", "Deep", "Deep.A/B/C", "MonoScriptFixture:Deep:A/B/C" },
            { "N", "Outer/Inner", "Outer/Inner", "N", "N.Outer/Inner", "MonoScriptFixture:N:Outer/Inner" },
            { "", "P", "P", "", "P", "MonoScriptFixture::P" },
        };
        for (const Case& c : cases)
        {
            const std::string what = std::string(c.nameSpace) + "." + c.name;
            const ScriptingClassPtr klass = Class(c.nameSpace, c.name);
            CHECK_EQUAL(what + ": found", what + (klass != nullptr ? ": found" : ": missing"));
            core::string className("prefix:");
            AppendNestedClassName(klass, className);
            CHECK_EQUAL(what + ": prefix:" + c.className, what + ": " + Text(className));
            core::string nameSpace("stale");
            GetClassNamespace(klass, nameSpace);
            CHECK_EQUAL(what + ": " + c.classNamespace, what + ": " + Text(nameSpace));
            CHECK_EQUAL(what + ": " + c.identifier, what + ": " + Text(BuildScriptClassId(klass)));
            core::string assembly, idNamespace, idClass("stale");
            GetScriptClassIdComponents(klass, assembly, idNamespace, idClass);
            CHECK_EQUAL(what + ": " + kMonoScriptFixtureAssembly + " " + c.classNamespace + " " + c.className,
                what + ": " + Text(assembly) + " " + Text(idNamespace) + " " + Text(idClass));

            UnloadedScript scope;
            scope.script.Initialize(klass);
            CHECK_EQUAL(what + ": " + c.fullName, what + ": " + Text(scope.script.GetScriptFullClassName()));
            CHECK_EQUAL(what + ": " + kMonoScriptFixtureAssembly, what + ": " + Text(scope.script.GetAssemblyName()));
            CHECK(scope.script.GetText().empty());
        }
    }

    TEST_FIXTURE(ScriptAssetFixture, Binding_FindsTheClassByItsStoredNames_AMissingOneGetsNoClassAndType7)
    {
        CHECK(loaded && image != nullptr);
        struct Case
        {
            const char* className;
            const char* nameSpace;
            const char* assembly;
            bool found;
            int type;
        };
        const Case cases[] = {
            { "C", "N", kMonoScriptFixtureAssembly, true, kScriptTypeMonoBehaviourDerived },
            { "C", "N", "MonoScriptFixture.dll", true, kScriptTypeMonoBehaviourDerived },
            { "Outer/Inner", "N", kMonoScriptFixtureAssembly, true, kScriptTypeMonoBehaviourDerived },
            { "Asset", "N", kMonoScriptFixtureAssembly, true, kScriptTypeScriptableObjectDerived },
            { "C", "N", "A.dll", false, kScriptTypeNothing },
            { "Missing", "N", kMonoScriptFixtureAssembly, false, kScriptTypeNothing },
        };
        for (const Case& c : cases)
        {
            const std::string what = std::string(c.assembly) + ":" + c.nameSpace + ":" + c.className;
            MonoScript* script = Load(c.className, c.nameSpace, c.assembly);
            CHECK_EQUAL(what + (c.found ? ": class" : ": no class"), what + (script->GetClass() != nullptr ? ": class" : ": no class"));
            if (c.found)
                CHECK_EQUAL(Class(c.nameSpace, c.className), script->GetClass());
            CHECK_EQUAL(what + ": " + std::to_string(c.type), what + ": " + std::to_string(int(script->GetScriptType())));
            DestroySingleObject(script);
        }
    }

    TEST_FIXTURE(ScriptAssetFixture, Awake_BindsUnlessTheThreadedAwakeRan_CleanupDropsTheCache)
    {
        CHECK(loaded && image != nullptr);
        UnloadedScript scope;
        scope.script.Initialize(core::string(), core::string("C"), core::string("N"), core::string(kMonoScriptFixtureAssembly));
        CHECK_EQUAL(int(kScriptTypeNotInitialized), int(scope.script.GetScriptType()));
        // The loading thread's awake binds; the main-thread awake after it does not again.
        scope.script.AwakeFromLoadThreaded();
        const MonoScriptCache* threaded = scope.script.GetScriptCache();
        CHECK_NOT_NULL(threaded);
        scope.script.Initialize(core::string(), core::string("Missing"), core::string("N"), core::string(kMonoScriptFixtureAssembly));
        scope.script.AwakeFromLoad(kDidLoadFromDisk);
        CHECK_EQUAL(threaded, scope.script.GetScriptCache());
        scope.script.AwakeFromLoad(kDefaultAwakeFromLoad);
        CHECK_EQUAL(int(kScriptTypeNothing), int(scope.script.GetScriptType()));
        scope.script.MainThreadCleanup();
        CHECK_NULL(scope.script.GetScriptCache());
        CHECK_NULL(scope.script.GetClass());
    }

    TEST_FIXTURE(ScriptAssetFixture, ExecutionOrder_NonzeroOverridesTheSharedCache_ZeroLeavesTheAttributesOrder)
    {
        CHECK(loaded && image != nullptr);
        ScopedAttributeManager attributes;
        MonoScript* ordered = Load("Ordered", "N", kMonoScriptFixtureAssembly);
        CHECK_EQUAL(-20, ordered->GetScriptCache()->GetExecutionOrder());

        MonoScript* plain = Load("C", "N", kMonoScriptFixtureAssembly);
        CHECK_EQUAL(0, plain->GetScriptCache()->GetExecutionOrder());
        // A second script of the same class shares the cache and sets its order for both.
        MonoScript* overriding = Load("C", "N", kMonoScriptFixtureAssembly, 33);
        CHECK_EQUAL(plain->GetScriptCache(), overriding->GetScriptCache());
        CHECK_EQUAL(33, plain->GetScriptCache()->GetExecutionOrder());
        // A later order of 0 leaves it.
        MonoScript* zero = Load("C", "N", kMonoScriptFixtureAssembly, 0);
        CHECK_EQUAL(33, zero->GetScriptCache()->GetExecutionOrder());

        DestroySingleObject(zero);
        DestroySingleObject(overriding);
        DestroySingleObject(plain);
        DestroySingleObject(ordered);
    }

    TEST_FIXTURE(ScriptAssetFixture, RunTimeCreation_RegistersOnce_AndBindsToTheClass)
    {
        CHECK(loaded && image != nullptr);
        const ScriptingClassPtr klass = Class("N", "C");
        MonoScript* script = CreateMonoScriptFromScriptingType(klass);
        CHECK_NOT_NULL(script);
        CHECK(script->GetInstanceID() < 0 && script->GetInstanceID() % 2 == 0);
        CHECK_EQUAL(klass, script->GetClass());
        CHECK_EQUAL(int(kScriptTypeMonoBehaviourDerived), int(script->GetScriptType()));
        CHECK_EQUAL("N.C", Text(script->GetScriptFullClassName()));

        MonoScriptManager& scripts = scope.manager->GetMonoScriptManager();
        CHECK_EQUAL(1u, scripts.GetRuntimeScripts().size());
        scripts.RegisterRuntimeScript(*script);
        script->RegisterScript();
        CHECK_EQUAL(1u, scripts.GetRuntimeScripts().size());
        CHECK_EQUAL(script->GetInstanceID(), scripts.GetRuntimeScripts()[0]);
        CHECK_EQUAL(script, scripts.FindRuntimeScript(klass));
        DestroySingleObject(script);
    }

    TEST_FIXTURE(ScriptAssetFixture, RuntimeScriptSet_StaysSorted_AndFindsByClassAndByName)
    {
        CHECK(loaded && image != nullptr);
        MonoScript* other = CreateMonoScriptFromScriptingType(Class("Other", "C"));
        MonoScript* inner = CreateMonoScriptFromScriptingType(Class("N", "Outer/Inner"));
        MonoScript* c = CreateMonoScriptFromScriptingType(Class("N", "C"));
        MonoScript* plain = CreateMonoScriptFromScriptingType(Class("", "P"));
        MonoScriptManager& scripts = scope.manager->GetMonoScriptManager();
        const dynamic_array<int>& ids = scripts.GetRuntimeScripts();
        CHECK_EQUAL(4u, ids.size());
        for (size_t i = 1; i < ids.size(); ++i)
            CHECK(ids[i - 1] < ids[i]);

        CHECK_EQUAL(inner, scripts.FindRuntimeScript(Class("N", "Outer/Inner")));
        CHECK_EQUAL(c, scripts.FindRuntimeScript(Class("N", "C")));
        CHECK_NULL(scripts.FindRuntimeScript(Class("N", "Ordered")));

        struct Case
        {
            const char* name;
            MonoScript* expected;
        };
        // The first in identifier order wins where two match: the newest has the lowest.
        MonoScript* const firstC = c->GetInstanceID() < other->GetInstanceID() ? c : other;
        const Case cases[] = {
            { "N.C", c },
            { "Other.C", other },
            { "C", firstC },
            { "N.Outer/Inner", inner },
            { "Outer/Inner", inner },
            { "P", plain },
            { ".P", plain },
            { "n.C", nullptr },
            { "N.c", nullptr },
            { "N.P", nullptr },
            { "Deep.C", nullptr },
            { "", nullptr },
        };
        for (const Case& testCase : cases)
        {
            MonoScript* found = scripts.FindRuntimeScript(core::string(testCase.name));
            const std::string what(testCase.name);
            CHECK_EQUAL(what + ": " + (testCase.expected != nullptr ? Text(testCase.expected->GetScriptFullClassName()) : "none"),
                what + ": " + (found != nullptr ? Text(found->GetScriptFullClassName()) : "none"));
        }

        // Identifiers that no longer resolve are passed over.
        DestroySingleObject(c);
        CHECK_EQUAL(4u, ids.size());
        CHECK_NULL(scripts.FindRuntimeScript(Class("N", "C")));
        CHECK_EQUAL(other, scripts.FindRuntimeScript(core::string("C")));
        DestroySingleObject(plain);
        DestroySingleObject(inner);
        DestroySingleObject(other);
    }
}
