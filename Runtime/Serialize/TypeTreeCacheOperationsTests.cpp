// The type-tree cache over objects of test types of its own: sharing,
// entries per flags, null objects, Reset with trees still held, reserved
// keys, and eight threads asking for 200 types while the table grows.

#include "Runtime/Serialize/TypeTreeCache.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Misc/EndOfFrameCallbacks.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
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

    core::string TreeText(const TypeTree& tree)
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
        return TreeText(tree);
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
        CHECK_EQUAL(DirectlyGeneratedText(*classes.objects[3], kNoTransferInstructionFlags).c_str(), TreeText(first).c_str());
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
            texts.push_back(TreeText(held.back()));
        }
        CHECK_EQUAL(40u, TypeTreeCache::GetCachedTreeCount());
        TypeTreeCache::Reset();
        RunTwoFrames();
        CHECK_EQUAL(0u, TypeTreeCache::GetCachedTreeCount());
        for (int i = 0; i < 40; ++i)
        {
            // Only this holder is left.
            CHECK_EQUAL(1, held[i].GetData()->GetRefCount());
            CHECK_EQUAL(texts[i].c_str(), TreeText(held[i]).c_str());
            TypeTree again(kMemTypeTree, false);
            TypeTreeCache::GetTypeTree(classes.objects[i], kNoTransferInstructionFlags, again);
            CHECK(again.GetData() != held[i].GetData());
        }
        TypeTreeCache::Reset();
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
                        if (TreeText(tree) != expected[index])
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
