#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"

#include <vector>

namespace
{
    std::vector<size_t>* gCommitted = nullptr;

    void RecordCommit(size_t slots)
    {
        gCommitted->push_back(slots);
    }

    // Counts the slots of every committed batch while it lives.
    struct CommitCounter
    {
        CommitCounter()
        {
            gCommitted = &committed;
            SetBatchDeleteCommitHookForTests(&RecordCommit);
        }
        ~CommitCounter()
        {
            SetBatchDeleteCommitHookForTests(nullptr);
            gCommitted = nullptr;
        }

        std::vector<int> CreateObjects(int count)
        {
            std::vector<int> ids;
            for (int i = 0; i < count; ++i)
                ids.push_back(CreateObjectFromCode<ObjectProduceTestTypes::Derived>()->GetInstanceID());
            return ids;
        }

        std::vector<size_t> committed;
    };

    size_t LiveCount(const std::vector<int>& ids)
    {
        size_t live = 0;
        for (int id : ids)
            live += Object::LookUpInstanceID(id) != nullptr ? 1 : 0;
        return live;
    }
}

UNIT_TEST_SUITE(BatchDelete)
{
    TEST_FIXTURE(CommitCounter, BatchDeleteObjectInternal_Of600Identifiers_CommitsBatchesOf256_256_88)
    {
        std::vector<int> ids = CreateObjects(600);
        const size_t before = Object::GetRegisteredObjectCount();
        BatchDeleteObjectInternal(ids.data(), int(ids.size()));
        CHECK_EQUAL(3u, committed.size());
        if (committed.size() == 3)
        {
            CHECK_EQUAL(256u, committed[0]);
            CHECK_EQUAL(256u, committed[1]);
            CHECK_EQUAL(88u, committed[2]);
        }
        CHECK_EQUAL(0u, LiveCount(ids));
        CHECK_EQUAL(before - 600, Object::GetRegisteredObjectCount());
    }

    TEST_FIXTURE(CommitCounter, BatchDeleteObjectInternal_SkipsIdentifiersWithoutLiveObjects)
    {
        std::vector<int> ids = CreateObjects(3);
        DestroySingleObject(Object::LookUpInstanceID(ids[1]));
        ids.push_back(0);
        ids.push_back(AllocateNextLowestInstanceID());
        BatchDeleteObjectInternal(ids.data(), int(ids.size()));
        CHECK_EQUAL(1u, committed.size());
        CHECK_EQUAL(0u, LiveCount(ids));
    }

    TEST_FIXTURE(CommitCounter, BatchDeleteObjectInternal_WithRepeatedIdentifiers_DeletesEachObjectOnce)
    {
        std::vector<int> ids = CreateObjects(300);
        const size_t before = Object::GetRegisteredObjectCount();
        // Repeats inside one batch and across the batch boundary.
        std::vector<int> listed = ids;
        listed.insert(listed.end(), ids.begin(), ids.end());
        listed.insert(listed.begin() + 1, ids[0]);
        BatchDeleteObjectInternal(listed.data(), int(listed.size()));
        CHECK_EQUAL(0u, LiveCount(ids));
        CHECK_EQUAL(before - 300, Object::GetRegisteredObjectCount());
    }

    TEST_FIXTURE(CommitCounter, AddObjectToBatchDelete_SameObjectTwice_DeletesItOnce_AndAFullBatchCommitsFirst)
    {
        std::vector<int> ids = CreateObjects(3);
        BatchDelete batch;
        CreateBatchDelete(batch, 2);
        CHECK_EQUAL(2u, batch.capacity);
        AddObjectToBatchDelete(batch, Object::LookUpInstanceID(ids[0]));
        AddObjectToBatchDelete(batch, Object::LookUpInstanceID(ids[0]));
        AddObjectToBatchDelete(batch, Object::LookUpInstanceID(ids[1]));
        AddObjectToBatchDelete(batch, nullptr);
        AddObjectToBatchDelete(batch, Object::LookUpInstanceID(ids[2]));
        CHECK_EQUAL(256u, batch.capacity);
        CommitBatchDelete(batch);
        CHECK_EQUAL(2u, committed.size());
        CHECK_EQUAL(0u, LiveCount(ids));
    }

    TEST_FIXTURE(CommitCounter, CreateBatchDelete_CapsCapacityAt256_AndNothingIsPending)
    {
        BatchDelete batch;
        CreateBatchDelete(batch, 1000);
        CHECK_EQUAL(256u, batch.capacity);
        CHECK_EQUAL(0u, batch.count);
        BatchDeleteObjectInternal(nullptr, 0);
        CHECK_EQUAL(0u, committed.size());
        CHECK(!HasBatchDeleteObjects());
    }

    // A parent and a child game object, each with its components, deleted in
    // one batch in orders the unused-asset collection may list them in: a
    // transform leaving its parent tells its game object, which asks each of
    // its components, so none of them may be freed yet.
    TEST(CommitBatchDelete_AGameObjectAndItsComponentsInAnyOrder_AreAllDeleted_WithoutTouchingFreedMemory)
    {
        enum Part { kParent, kParentTransform, kChild, kChildTransform, kChildRenderer, kPartCount };
        const int orders[][kPartCount] = {
            { kChild, kChildRenderer, kChildTransform, kParent, kParentTransform },
            { kChildRenderer, kChild, kParent, kChildTransform, kParentTransform },
            { kParentTransform, kChildTransform, kChildRenderer, kChild, kParent },
            { kParent, kParentTransform, kChild, kChildTransform, kChildRenderer },
        };
        for (const int* order : orders)
        {
            GameObject* parent = CreateGameObjectWithHideFlags(core::string("Parent"), true, Object::HideFlags(0), "Transform", nullptr);
            GameObject* child = CreateGameObjectWithHideFlags(core::string("Child"), true, Object::HideFlags(0), "Transform", "MeshRenderer", nullptr);
            CHECK(parent != nullptr && child != nullptr && child->GetComponentCount() == 2);
            if (parent == nullptr || child == nullptr || child->GetComponentCount() != 2)
                return;
            child->QueryComponent<Transform>()->SetParent(parent->QueryComponent<Transform>());
            const int parts[kPartCount] = { parent->GetInstanceID(), parent->GetComponentPtrAtIndex(0)->GetInstanceID(), child->GetInstanceID(),
                                            child->GetComponentPtrAtIndex(0)->GetInstanceID(), child->GetComponentPtrAtIndex(1)->GetInstanceID() };
            std::vector<int> ids;
            for (int i = 0; i < kPartCount; ++i)
                ids.push_back(parts[order[i]]);
            BatchDeleteObjectInternal(ids.data(), int(ids.size()));
            CHECK_EQUAL(0u, LiveCount(ids));
        }
    }
}
