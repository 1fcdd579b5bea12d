// The type-tree cache over objects of test types of its own: sharing,
// entries per flags, null objects, Reset with trees still held, reserved
// keys, eight threads asking for 200 types while the table grows, objects
// hosting a managed reference, class keys of real managed classes and trees
// registered for classes.

#include "Runtime/Serialize/TypeTreeCache.h"

#include "External/CityHash/CityHash.h"
#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Misc/EndOfFrameCallbacks.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <atomic>
#include <thread>
#include <vector>

// A registered class whose objects host a managed reference of the test's
// choosing (or none).
namespace TypeTreeCacheTestTypes
{
    class TestManagedRef : public SerializableManagedRef
    {
    public:
        // The class through a cache of its own, never registered.
        explicit TestManagedRef(bool hasInstance, ScriptingClassPtr klass = nullptr) : m_HasInstance(hasInstance)
        {
            m_ScriptCache = klass != nullptr ? NewMonoScriptCache(klass) : nullptr;
        }
        ~TestManagedRef() { ReleaseScriptCache(); }

        bool IsNull(Object*) const override { return !m_HasInstance; }
        bool IsNotNull(Object*) const override { return m_HasInstance; }
        ScriptingObjectPtr GetInstance(Object*) const override { return ScriptingObjectPtr(); }
        void SetInstance(Object*, ScriptingObjectPtr) override {}
        core::string FormatScriptTypeError() const override { return core::string(); }

    private:
        bool m_HasInstance;
    };

    class ManagedHostTestObject : public Object, public IManagedObjectHost
    {
        DECLARE_OBJECT_CLASS(ManagedHostTestObject, Object)
    public:
        ManagedHostTestObject(MemLabelId label, ObjectCreationMode mode) : Object(label, mode), m_Reference(nullptr), m_Value(0) {}

        SerializableManagedRef* GetManagedReference() override { return m_Reference; }
        void BackupAndDeflateManagedReferences(bool) override {}

        void VirtualRedirectTransfer(GenerateTypeTreeTransfer& transfer) override
        {
            transfer.BeginTransfer("Base", "ManagedHostTestObject", reinterpret_cast<char*>(this), kNoTransferFlags);
            transfer.Transfer(m_Value, "m_Value");
            transfer.EndTransfer();
        }

        static IManagedObjectHost* CastAsIManagedObjectHost(const Object* object)
        {
            return object == nullptr ? nullptr : const_cast<ManagedHostTestObject*>(static_cast<const ManagedHostTestObject*>(object));
        }

        SerializableManagedRef* m_Reference;

    private:
        int m_Value;
    };
}

OZMAR_CLASS_TRAITS(TypeTreeCacheTestTypes::ManagedHostTestObject, "TypeTreeCacheTestTypes", "ManagedHostTestObject", 990391, kTypeFlagNone)

template<>
const ConstVariantRef* RegisterAttributes<TypeTreeCacheTestTypes::ManagedHostTestObject>(size_t& count)
{
    static const ManagedObjectHostAttribute attribute(&TypeTreeCacheTestTypes::ManagedHostTestObject::CastAsIManagedObjectHost);
    static const ConstVariantRef attributes[] = { ConstVariantRef(attribute) };
    count = 1;
    return attributes;
}

namespace
{
    using namespace TypeTreeCacheTestTypes;

    void RegisterTypeTreeCacheTestTypes()
    {
        RegisterOzmarClass<ManagedHostTestObject>("Core");
    }

    StaticClassRegistration gTypeTreeCacheTestTypes(&RegisterTypeTreeCacheTestTypes);

    ScriptingClassPtr CorlibClass(const char* name)
    {
        CHECK_NOT_NULL(MonoLayerRuntime().domain);
        return scripting_class_from_name(scripting_get_corlib(), "System", name);
    }

    uint64_t HashOf(const void* data, size_t size, uint64_t seed)
    {
        return CityHash64WithSeed(static_cast<const char*>(data), size, seed);
    }

    const int kTestClassCount = 200;
    const int kMaxFields = 8;

    // Objects whose type record is their own test class: class i has
    // persistent identifier 90000 + i and 1 + i % 8 int fields, so most
    // classes have trees that differ from their neighbours'.
    class TypeTreeCacheTestObject : public Object
    {
    public:
        TypeTreeCacheTestObject(const Ozmar::Type* type, int fieldCount)
            : Object(kMemBaseObject, kObjectCreationDefault), m_Type(type), m_FieldCount(fieldCount), m_Fields()
        {
        }

        const Ozmar::Type* GetTypeVirtualInternal() const override { return m_Type; }

        void VirtualRedirectTransfer(GenerateTypeTreeTransfer& transfer) override
        {
            static const char* const kNames[kMaxFields] = { "m_A", "m_B", "m_C", "m_D", "m_E", "m_F", "m_G", "m_H" };
            transfer.BeginTransfer("Base", m_Type->GetName(), reinterpret_cast<char*>(this), kNoTransferFlags);
            for (int i = 0; i < m_FieldCount; ++i)
                transfer.Transfer(m_Fields[i], kNames[i]);
            transfer.EndTransfer();
        }

    private:
        const Ozmar::Type* m_Type;
        int m_FieldCount;
        int m_Fields[kMaxFields];
    };

    struct TestClasses
    {
        TestClasses()
        {
            for (int i = 0; i < kTestClassCount; ++i)
            {
                types[i].className = "TypeTreeCacheTestClass";
                types[i].persistentTypeID = 90000 + i;
                types[i].size = static_cast<int32_t>(sizeof(TypeTreeCacheTestObject));
                objects.push_back(new TypeTreeCacheTestObject(&types[i], 1 + i % kMaxFields));
            }
        }
        ~TestClasses()
        {
            for (TypeTreeCacheTestObject* object : objects)
                delete object;
        }

        Ozmar::Type types[kTestClassCount];
        std::vector<TypeTreeCacheTestObject*> objects;
    };

    core::string CachedTreeText(const TypeTree& tree)
    {
        core::string text(kMemString);
        tree.Root().DebugPrint(text, 0, kDebugPrintAll);
        return text;
    }

    core::string DirectlyGeneratedText(Object& object, TransferInstructionFlags flags)
    {
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, flags, &object, object.GetType()->GetSize());
        object.VirtualRedirectTransfer(transfer);
        return CachedTreeText(tree);
    }

    // Ends the frames that free the tables retired by growth and Reset.
    void RunTwoFrames()
    {
        EndOfFrameCallbacks::DequeAll();
        EndOfFrameCallbacks::DequeAll();
    }
}

UNIT_TEST_SUITE(TypeTreeCacheOperations)
{
    TEST(TwoCalls_SameObjectAndFlags_ShareOneData_OtherFlagsGiveAnotherEntry)
    {
        TypeTreeCache::Reset();
        TestClasses classes;
        TypeTree first(kMemTypeTree, false);
        TypeTree second(kMemTypeTree, false);
        CHECK(TypeTreeCache::GetTypeTree(classes.objects[3], kNoTransferInstructionFlags, first));
        CHECK(TypeTreeCache::GetTypeTree(classes.objects[3], kNoTransferInstructionFlags, second));
        CHECK(first.GetData() == second.GetData());
        // The cache's reference and one per holder.
        CHECK_EQUAL(3, first.GetData()->GetRefCount());
        CHECK_EQUAL(DirectlyGeneratedText(*classes.objects[3], kNoTransferInstructionFlags).c_str(), CachedTreeText(first).c_str());
        CHECK_EQUAL(1u, TypeTreeCache::GetCachedTreeCount());

        TypeTree other(kMemTypeTree, false);
        CHECK(TypeTreeCache::GetTypeTree(classes.objects[3], kReadWriteFromSerializedFile, other));
        CHECK(other.GetData() != first.GetData());
        CHECK_EQUAL(kReadWriteFromSerializedFile, other.GetData()->m_FlagsAtGeneration);
        CHECK_EQUAL(2, other.GetData()->GetRefCount());
        CHECK_EQUAL(2u, TypeTreeCache::GetCachedTreeCount());
        TypeTreeCache::Reset();
        RunTwoFrames();
    }

    TEST(NullObject_GivesFalseAndAnEmptyTree)
    {
        TestClasses classes;
        TypeTree tree(kMemTypeTree, false);
        CHECK(TypeTreeCache::GetTypeTree(classes.objects[0], kNoTransferInstructionFlags, tree));
        CHECK(!TypeTreeCache::GetTypeTree(nullptr, kNoTransferInstructionFlags, tree));
        CHECK(tree.UsesPrivateData());
        CHECK_EQUAL(1u, tree.GetData()->m_Nodes.size());
        CHECK(tree.Root().Type() == nullptr);
        TypeTreeCache::Reset();
        RunTwoFrames();
    }

    TEST(AfterReset_EveryLookupMisses_WhileHeldTreesStayValid)
    {
        TypeTreeCache::Reset();
        TestClasses classes;
        std::vector<TypeTree> held;
        held.reserve(40);
        std::vector<core::string> texts;
        for (int i = 0; i < 40; ++i)
        {
            held.emplace_back(kMemTypeTree, false);
            TypeTreeCache::GetTypeTree(classes.objects[i], kNoTransferInstructionFlags, held.back());
            texts.push_back(CachedTreeText(held.back()));
        }
        CHECK_EQUAL(40u, TypeTreeCache::GetCachedTreeCount());
        TypeTreeCache::Reset();
        RunTwoFrames();
        CHECK_EQUAL(0u, TypeTreeCache::GetCachedTreeCount());
        for (int i = 0; i < 40; ++i)
        {
            // Only this holder is left.
            CHECK_EQUAL(1, held[i].GetData()->GetRefCount());
            CHECK_EQUAL(texts[i].c_str(), CachedTreeText(held[i]).c_str());
            TypeTree again(kMemTypeTree, false);
            TypeTreeCache::GetTypeTree(classes.objects[i], kNoTransferInstructionFlags, again);
            CHECK(again.GetData() != held[i].GetData());
        }
        TypeTreeCache::Reset();
        RunTwoFrames();
    }

    TEST(HostLookups_AnswerNullForOtherTypes_AndForAHostWithoutReference)
    {
        TestClasses classes;
        CHECK_NULL(IManagedObjectHost::GetManagedReference(nullptr));
        CHECK_NULL(IManagedObjectHost::GetManagedReference(classes.objects[0]));
        CHECK(!TypeHostsManagedObject(*TypeOf<Object>()));
        CHECK(TypeHostsManagedObject(*TypeOf<ManagedHostTestObject>()));

        ManagedHostTestObject host(kMemBaseObject, kObjectCreationDefault);
        CHECK_NULL(IManagedObjectHost::GetManagedReference(&host));
        TestManagedRef reference(true);
        host.m_Reference = &reference;
        CHECK(IManagedObjectHost::GetManagedReference(&host) == &reference);
    }

    TEST(HostedReference_WithoutInstance_IsNotCachable_EveryCallGeneratesAfresh)
    {
        TypeTreeCache::Reset();
        ManagedHostTestObject host(kMemBaseObject, kObjectCreationDefault);
        TestManagedRef reference(false);
        host.m_Reference = &reference;

        TypeTree first(kMemTypeTree, false);
        TypeTree second(kMemTypeTree, false);
        CHECK(!TypeTreeCache::GetTypeTree(&host, kNoTransferInstructionFlags, first));
        CHECK(!TypeTreeCache::GetTypeTree(&host, kNoTransferInstructionFlags, second));
        CHECK(first.GetData() != second.GetData());
        CHECK_EQUAL(1, first.GetData()->GetRefCount());
        CHECK_EQUAL(DirectlyGeneratedText(host, kNoTransferInstructionFlags).c_str(), CachedTreeText(first).c_str());
        CHECK_EQUAL(0u, TypeTreeCache::GetCachedTreeCount());

        // Without a reference the native part is generated and cached.
        host.m_Reference = nullptr;
        CHECK(TypeTreeCache::GetTypeTree(&host, kNoTransferInstructionFlags, first));
        CHECK_EQUAL(1u, TypeTreeCache::GetCachedTreeCount());
        TypeTreeCache::Reset();
        RunTwoFrames();
    }

    TEST(HostedReference_WithInstance_KeysTheTreeByItsClass)
    {
        TypeTreeCache::Reset();
        ScriptingClassPtr stringClass = CorlibClass("String");
        ScriptingClassPtr intClass = CorlibClass("Int32");
        CHECK_NOT_NULL(stringClass);
        CHECK_NOT_NULL(intClass);
        ManagedHostTestObject host(kMemBaseObject, kObjectCreationDefault);
        const uint32_t flags = kReadWriteFromSerializedFile;
        const int32_t persistentTypeID = 990391;
        const uint64_t nativeKey = HashOf(&persistentTypeID, 4, CityHash64(reinterpret_cast<const char*>(&flags), 4));
        CHECK_EQUAL(nativeKey, TypeTreeCache::GenerateKeyFromObject(kReadWriteFromSerializedFile, host));

        TestManagedRef withString(true, stringClass);
        host.m_Reference = &withString;
        const uint64_t stringKey = TypeTreeCache::GetScriptingClassHashKey(stringClass);
        CHECK_EQUAL(HashOf(&stringKey, 8, nativeKey), TypeTreeCache::GenerateKeyFromObject(kReadWriteFromSerializedFile, host));

        TypeTree stringTree(kMemTypeTree, false);
        CHECK(TypeTreeCache::GetTypeTree(&host, kReadWriteFromSerializedFile, stringTree));
        TestManagedRef withInt(true, intClass);
        host.m_Reference = &withInt;
        TypeTree intTree(kMemTypeTree, false);
        CHECK(TypeTreeCache::GetTypeTree(&host, kReadWriteFromSerializedFile, intTree));
        CHECK(intTree.GetData() != stringTree.GetData());
        CHECK_EQUAL(2u, TypeTreeCache::GetCachedTreeCount());
        host.m_Reference = &withString;
        TypeTree again(kMemTypeTree, false);
        CHECK(TypeTreeCache::GetTypeTree(&host, kReadWriteFromSerializedFile, again));
        CHECK(again.GetData() == stringTree.GetData());
        TypeTreeCache::Reset();
        RunTwoFrames();
    }

    TEST(ClassKey_OfAClass_ChainsItsAssemblyNamespaceAndName_HashedOncePerClass)
    {
        TypeTreeCache::Reset();
        ScriptingClassPtr stringClass = CorlibClass("String");
        CHECK_NOT_NULL(stringClass);
        CHECK_EQUAL(0u, TypeTreeCache::GetScriptingClassHashKey(static_cast<ScriptingClassPtr>(nullptr)));
        CHECK_EQUAL(0u, TypeTreeCache::GetCachedClassKeyCount());
        const uint64_t expected = TypeTreeCache::GetScriptingClassHashKey(scripting_class_get_assemblyname(stringClass), "System", "String");
        CHECK_EQUAL(expected, TypeTreeCache::GetScriptingClassHashKey(stringClass));
        CHECK_EQUAL(1u, TypeTreeCache::GetCachedClassKeyCount());
        CHECK_EQUAL(expected, TypeTreeCache::GetScriptingClassHashKey(stringClass));
        CHECK_EQUAL(1u, TypeTreeCache::GetCachedClassKeyCount());
        TypeTreeCache::Reset();
        CHECK_EQUAL(0u, TypeTreeCache::GetCachedClassKeyCount());
        RunTwoFrames();
    }

    TEST(RegisterTypeTree_KeepsTheFirstTreeOfAClassAndFlags_AndRefusesANullClass)
    {
        TypeTreeCache::Reset();
        ScriptingClassPtr stringClass = CorlibClass("String");
        CHECK_NOT_NULL(stringClass);
        TestClasses classes;
        TypeTree shared(kMemTypeTree, false);
        CHECK(TypeTreeCache::GetTypeTree(classes.objects[2], kNoTransferInstructionFlags, shared));
        TypeTree privateTree(kMemTypeTree, false);
        {
            GenerateTypeTreeTransfer generate(privateTree, kNoTransferInstructionFlags, classes.objects[5], classes.objects[5]->GetType()->GetSize());
            classes.objects[5]->VirtualRedirectTransfer(generate);
        }
        const size_t before = TypeTreeCache::GetCachedTreeCount();

        CHECK(!TypeTreeCache::RegisterTypeTree(nullptr, kNoTransferInstructionFlags, shared));
        CHECK(TypeTreeCache::RegisterTypeTree(stringClass, kNoTransferInstructionFlags, shared));
        // The registered shareable tree gained the cache's reference.
        CHECK_EQUAL(3, shared.GetData()->GetRefCount());
        CHECK(!TypeTreeCache::RegisterTypeTree(stringClass, kNoTransferInstructionFlags, privateTree));
        // Other flags: a copy of the private data is kept; the tree stays private.
        CHECK(TypeTreeCache::RegisterTypeTree(stringClass, kReadWriteFromSerializedFile, privateTree));
        CHECK(privateTree.UsesPrivateData());
        CHECK_EQUAL(before + 2, TypeTreeCache::GetCachedTreeCount());
        TypeTreeCache::Reset();
        CHECK_EQUAL(1, shared.GetData()->GetRefCount());
        RunTwoFrames();
    }

    TEST(ReservedKeys_AreMappedToAnotherFixedValue)
    {
        const uint64_t emptyKey = 0xFEFEFEFEFEFEFEFEull;
        const uint64_t deletedKey = 0xFFFFFFFFFFFFFFFFull;
        const uint64_t mapped = TypeTreeCache::MakeStorableKey(emptyKey);
        CHECK(mapped != emptyKey && mapped != deletedKey);
        CHECK_EQUAL(mapped, TypeTreeCache::MakeStorableKey(deletedKey));
        CHECK_EQUAL(12345u, TypeTreeCache::MakeStorableKey(12345u));
    }

    TEST(ClassKey_ChainsTheThreeTexts)
    {
        const uint64_t key = TypeTreeCache::GetScriptingClassHashKey("Assembly-CSharp", "Game", "Player");
        CHECK_EQUAL(key, TypeTreeCache::GetScriptingClassHashKey("Assembly-CSharp", "Game", "Player"));
        CHECK(key != TypeTreeCache::GetScriptingClassHashKey("Assembly-CSharp", "GameP", "layer"));
        CHECK(key != TypeTreeCache::GetScriptingClassHashKey("Assembly-CSharp", "", "Player"));
    }

    // Eight threads ask for the trees of 200 classes, in different orders,
    // while the table grows from 32 to 512 buckets; the main thread ends a
    // frame between rounds. Every tree equals a direct generation.
    TEST(GetTypeTree_FromEightThreadsWhileGrowing_GivesDirectlyGeneratedTrees)
    {
        TypeTreeCache::Reset();
        RunTwoFrames();
        TestClasses classes;
        std::vector<core::string> expected;
        for (TypeTreeCacheTestObject* object : classes.objects)
            expected.push_back(DirectlyGeneratedText(*object, kNoTransferInstructionFlags));

        const int kThreads = 8;
        const int kRounds = 4;
        std::atomic<int> mismatches(0);
        std::atomic<int> failures(0);
        for (int round = 0; round < kRounds; ++round)
        {
            const int classesThisRound = kTestClassCount * (round + 1) / kRounds;
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t)
            {
                threads.emplace_back([&, t, classesThisRound]() {
                    for (int k = 0; k < classesThisRound; ++k)
                    {
                        const int index = (k * 7 + t * 13) % classesThisRound;
                        TypeTree tree(kMemTypeTree, false);
                        if (!TypeTreeCache::GetTypeTree(classes.objects[index], kNoTransferInstructionFlags, tree))
                            failures.fetch_add(1);
                        if (CachedTreeText(tree) != expected[index])
                            mismatches.fetch_add(1);
                    }
                });
            }
            for (std::thread& thread : threads)
                thread.join();
            EndOfFrameCallbacks::DequeAll();
        }
        CHECK_EQUAL(0, failures.load());
        CHECK_EQUAL(0, mismatches.load());
        CHECK_EQUAL(size_t(kTestClassCount), TypeTreeCache::GetCachedTreeCount());
        // One reference per entry: the cache's.
        TypeTree tree(kMemTypeTree, false);
        TypeTreeCache::GetTypeTree(classes.objects[17], kNoTransferInstructionFlags, tree);
        CHECK_EQUAL(2, tree.GetData()->GetRefCount());
        TypeTreeCache::Reset();
        RunTwoFrames();
    }
}
