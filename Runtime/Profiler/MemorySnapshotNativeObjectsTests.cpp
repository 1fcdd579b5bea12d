// The native-object part of a memory snapshot over the real object registry:
// every loaded object once, the references between a persistent game object
// and its transform, the six root categories, and the reports the writer
// refuses.

#include "Runtime/Profiler/MemorySnapshotNativeObjects.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/CollectionTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
    using MemorySnapshotProcess::NativeObjectsSection;
    using MemorySnapshotProcess::NativeObjectWriterNew;

    // A persistent game object with its transform; what else is loaded
    // stays as it was.
    struct SnapshotFixture : KeepExistingObjects
    {
        SnapshotFixture()
            : section(kMemTempAlloc)
            , writer(kMemTempAlloc, section)
        {
            gameObject = Make<GameObject>(true);
            transform = Make<Transform>(true);
            gameObject->AddComponentInternal(transform);
        }

        uint32_t RecordOf(const Object* object) const
        {
            return uint32_t(std::find(section.instanceIDs.begin(), section.instanceIDs.end(), object->GetInstanceID()) - section.instanceIDs.begin());
        }

        bool Connected(uint32_t from, uint32_t to) const
        {
            for (size_t i = 0; i < section.connectionFrom.size(); ++i)
            {
                if (section.connectionFrom[i] == from && section.connectionTo[i] == to)
                    return true;
            }
            return false;
        }

        NativeObjectsSection section;
        NativeObjectWriterNew writer;
        GameObject* gameObject;
        Transform* transform;
    };
}

UNIT_TEST_SUITE(MemorySnapshotNativeObjects)
{
    TEST_FIXTURE(SnapshotFixture, WithReferencesAndCategories_EveryObjectOnce_TheirReferences_AndSixCategories)
    {
        CHECK(writer.Write(ObjectReferencesInfo::kCalculateReferences | ObjectReferencesInfo::kCalculateCategories));
        dynamic_array<int> live(kMemTempAlloc);
        Object::GetAllInstanceIDs(live);
        CHECK_EQUAL(live.size(), section.instanceIDs.size());
        std::vector<int> recorded(section.instanceIDs.begin(), section.instanceIDs.end());
        std::sort(recorded.begin(), recorded.end());
        CHECK(std::adjacent_find(recorded.begin(), recorded.end()) == recorded.end());

        const uint32_t gameObjectRecord = RecordOf(gameObject);
        const uint32_t transformRecord = RecordOf(transform);
        CHECK(gameObjectRecord < section.instanceIDs.size());
        CHECK(transformRecord < section.instanceIDs.size());
        if (gameObjectRecord >= section.instanceIDs.size() || transformRecord >= section.instanceIDs.size())
            return;
        CHECK_EQUAL(TypeOf<GameObject>()->GetPersistentTypeID(), section.persistentTypeIDs[gameObjectRecord]);
        CHECK_EQUAL(1, int(section.isPersistent[transformRecord]));
        CHECK(Connected(gameObjectRecord, transformRecord));
        CHECK(Connected(transformRecord, gameObjectRecord));
        for (size_t i = 0; i < section.connectionTo.size(); ++i)
            CHECK(section.connectionTo[i] < section.instanceIDs.size());

        const char* const names[] = { "ManagedStaticReferences", "Managers", "Selection", "Scene Object",
            "HideAndDontSave, Manager or AssetBundle", "Asset has been edited and not yet saved to disk" };
        CHECK_EQUAL(size_t(6), section.categories.size());
        for (size_t i = 0; i < 6 && i < section.categories.size(); ++i)
            CHECK_EQUAL(std::string(names[i]), section.categories[i].name);
    }

    TEST_FIXTURE(SnapshotFixture, TheFlags_LeaveOutReferencesOrCategories_AndASecondWriteStartsAfresh)
    {
        const struct
        {
            unsigned flags;
            bool connections;
            size_t categories;
        } cases[] = {
            { 0, false, 0 },
            { ObjectReferencesInfo::kCalculateCategories, false, 6 },
            { ObjectReferencesInfo::kCalculateReferences, true, 0 },
        };
        for (const auto& c : cases)
        {
            CHECK(writer.Write(c.flags));
            CHECK(RecordOf(transform) < section.instanceIDs.size());
            CHECK_EQUAL(c.connections, !section.connectionFrom.empty());
            CHECK_EQUAL(c.categories, section.categories.size());
        }
    }

    TEST_FIXTURE(SnapshotFixture, ReportsBeyondTheAnnouncedCountsOrIndices_AreRefused)
    {
        const uint32_t inside[] = { 0, 1 };
        const uint32_t outside[] = { 0, 2 };
        const ObjectReferencesInfo::ObjectRefInfo goodObject = { gameObject, 2, inside };
        const ObjectReferencesInfo::ObjectRefInfo badReference = { transform, 2, outside };
        const ObjectReferencesInfo::AdditionalCategoryInfo goodCategory = { "Managers", 2, inside };
        const ObjectReferencesInfo::AdditionalCategoryInfo badCategory = { "Scene Object", 2, outside };

        CHECK(writer.reportSize(2, 1));
        CHECK(!writer.reportObjectReferences(badReference));
        CHECK(writer.reportObjectReferences(goodObject));
        CHECK(writer.reportObjectReferences(goodObject));
        CHECK(!writer.reportObjectReferences(goodObject)); // a third of two
        CHECK(!writer.reportAdditionalCategory(badCategory));
        CHECK(writer.reportAdditionalCategory(goodCategory));
        CHECK(!writer.reportAdditionalCategory(goodCategory)); // a second of one
        CHECK_EQUAL(size_t(2), section.instanceIDs.size());
        CHECK_EQUAL(size_t(4), section.connectionFrom.size());
        CHECK_EQUAL(size_t(1), section.categories.size());
    }
}
