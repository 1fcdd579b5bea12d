// Rect transform behaviour: layout against the parent's rectangle, the
// approximate setters and their messages, the reverse update from plain
// transform moves, the stored form and its old field name, and the removal
// message.
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/TransformTestFixture.h"

#include <string.h>
#include <vector>

namespace RectTransformTestTypes
{
    // Counts the two rect transform messages its game object receives.
    class RectMessageCounter : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(RectMessageCounter, Ozmar::Component)
    public:
        RectMessageCounter(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}

        int dimensionsChanged = 0;
        int removed = 0;

        static void OnDimensionsChange(void* receiver, int, MessageData&) { ++static_cast<RectMessageCounter*>(receiver)->dimensionsChanged; }
        static void OnRemoved(void* receiver, int, MessageData&) { ++static_cast<RectMessageCounter*>(receiver)->removed; }
        static void InitializeClass()
        {
            MessageHandler::Get().RegisterMessageCallback(TypeOf<RectMessageCounter>(), kOnRectTransformDimensionsChange, &OnDimensionsChange, nullptr);
            MessageHandler::Get().RegisterMessageCallback(TypeOf<RectMessageCounter>(), kOnRectTransformRemoved, &OnRemoved, nullptr);
        }
    };
}

OZMAR_CLASS_TRAITS_WITH_HOOKS(RectTransformTestTypes::RectMessageCounter, "RectTransformTestTypes", "RectMessageCounter", 990831, kTypeFlagNone,
    &RectTransformTestTypes::RectMessageCounter::InitializeClass, nullptr, nullptr)

namespace
{
    using namespace RectTransformTestTypes;

    void RegisterRectTransformTestTypes()
    {
        RegisterOzmarClass<RectMessageCounter>("Core");
    }

    StaticClassRegistration gRectTransformTestTypes(&RegisterRectTransformTestTypes);

    float FloatFromBits(uint32_t bits)
    {
        float value;
        memcpy(&value, &bits, 4);
        return value;
    }

    uint32_t BitsOf(float value)
    {
        uint32_t bits;
        memcpy(&bits, &value, 4);
        return bits;
    }

    bool CloseTo(const Vector2f& expected, const Vector2f& actual)
    {
        return CompareApproximately(Vector3f(expected.x, expected.y, 0.0f), Vector3f(actual.x, actual.y, 0.0f));
    }

    struct RectTransformFixture : public TransformFixture
    {
        // A rect transform on its own new game object, awoken as code makes it.
        UI::RectTransform* MakeRect(const char* name, bool trackForCleanup = true)
        {
            UI::RectTransform* rect = NewTestObject<UI::RectTransform>(trackForCleanup);
            GameObject* gameObject = NewTestObject<GameObject>(trackForCleanup);
            gameObject->SetName(name);
            gameObject->AddComponentInternal(rect);
            // As the addition message would: the rect-transform systems' interests.
            rect->RegisterChangeSystemInterests();
            return rect;
        }

        RectMessageCounter* AddCounter(Transform& transform)
        {
            RectMessageCounter* counter = NewTestObject<RectMessageCounter>();
            transform.GetGameObject().AddComponentInternal(counter);
            return counter;
        }

        void RunFrameUpdate()
        {
            if (PlayerLoopCallbacks::UpdateFunction update = gPlayerLoopCallbacks.systems[kPlayerLoopPostLateUpdateUpdateRectTransform])
                update();
        }
    };
}

UNIT_TEST_SUITE(RectTransform)
{
    TEST_FIXTURE(RectTransformFixture, Defaults_UnderRectParent_SitAtTheParentsPivot)
    {
        UI::RectTransform* parent = MakeRect("parent");
        parent->SetSizeDelta(Vector2f(200.0f, 100.0f));
        CHECK(parent->GetRect() == Rectf(-100.0f, -50.0f, 200.0f, 100.0f));
        UI::RectTransform* child = MakeRect("child");
        child->SetParent(parent, Transform::kKeepLocalPose);

        CHECK(child->GetRect() == Rectf(-50.0f, -50.0f, 100.0f, 100.0f));
        CHECK(CompareApproximately(Vector3f(0.0f, 0.0f, 0.0f), child->GetLocalPosition()));
    }

    TEST_FIXTURE(RectTransformFixture, StretchedAnchors_FollowTheParentRectangle)
    {
        struct Case
        {
            Vector2f sizeDelta;
            Rectf expected;
        };
        const Case cases[] = {
            { Vector2f(0.0f, 0.0f), Rectf(-100.0f, -50.0f, 200.0f, 100.0f) },
            { Vector2f(-20.0f, -20.0f), Rectf(-90.0f, -40.0f, 180.0f, 80.0f) },
        };
        UI::RectTransform* parent = MakeRect("parent");
        parent->SetSizeDelta(Vector2f(200.0f, 100.0f));
        UI::RectTransform* child = MakeRect("child");
        child->SetParent(parent, Transform::kKeepLocalPose);
        child->SetAnchorMin(Vector2f(0.0f, 0.0f));
        child->SetAnchorMax(Vector2f(1.0f, 1.0f));
        for (const Case& test : cases)
        {
            child->SetSizeDelta(test.sizeDelta);
            CHECK(child->GetRect() == test.expected);
        }
    }

    TEST_FIXTURE(RectTransformFixture, ReparentingKeepingTheWorldPose_KeepsWorldPositionAndSize)
    {
        UI::RectTransform* canvas = MakeRect("canvas");
        canvas->SetSizeDelta(Vector2f(400.0f, 300.0f));
        UI::RectTransform* panel = MakeRect("panel");
        panel->SetParent(canvas, Transform::kKeepLocalPose);
        panel->SetAnchorMin(Vector2f(0.0f, 0.0f));
        panel->SetAnchorMax(Vector2f(1.0f, 1.0f));
        panel->SetSizeDelta(Vector2f(-100.0f, -60.0f));
        UI::RectTransform* item = MakeRect("item");
        item->SetAnchoredPosition(Vector2f(30.0f, -20.0f));
        item->SetSizeDelta(Vector2f(50.0f, 40.0f));
        Vector3f before;
        Vector2f sizeBefore;
        item->GetWorldSpace(before, sizeBefore);

        item->SetParent(panel, Transform::kKeepWorldPose);
        Vector3f after;
        Vector2f sizeAfter;
        item->GetWorldSpace(after, sizeAfter);
        CHECK(CompareApproximately(before, after));
        CHECK(CloseTo(sizeBefore, sizeAfter));
        CHECK(CloseTo(Vector2f(30.0f, -20.0f), item->GetAnchoredPosition()));
    }

    TEST_FIXTURE(RectTransformFixture, UnderPlainParent_TheAnchoredPositionIsTheLocalPosition)
    {
        Transform* parent = MakeTransform("plain");
        parent->SetPosition(Vector3f(7.0f, 8.0f, 0.0f));
        UI::RectTransform* child = MakeRect("child");
        child->SetParent(parent, Transform::kKeepLocalPose);
        child->SetAnchoredPosition(Vector2f(3.0f, 4.0f));
        CHECK(CompareApproximately(Vector3f(3.0f, 4.0f, 0.0f), child->GetLocalPosition()));

        child->SetLocalPosition(Vector3f(-5.0f, 6.0f, 0.0f));
        CHECK(CloseTo(Vector2f(-5.0f, 6.0f), child->GetAnchoredPosition()));
    }

    TEST_FIXTURE(RectTransformFixture, SetSizeDelta_WithinTenUlps_IsIgnored_BeyondSendsOneMessage)
    {
        UI::RectTransform* rect = MakeRect("rect");
        RectMessageCounter* counter = AddCounter(*rect);
        const float base = rect->GetSizeDelta().x;

        CHECK(!rect->SetSizeDelta(Vector2f(FloatFromBits(BitsOf(base) + 10), 100.0f)));
        CHECK_EQUAL(0, counter->dimensionsChanged);
        CHECK_EQUAL(base, rect->GetSizeDelta().x);

        CHECK(rect->SetSizeDelta(Vector2f(FloatFromBits(BitsOf(base) + 11), 100.0f)));
        CHECK_EQUAL(1, counter->dimensionsChanged);
    }

    TEST(CompareApproximatelyUlps_AtTheMostNegativePattern_DoesNotOverflow)
    {
        struct Case
        {
            uint32_t a;
            uint32_t b;
            bool equal;
        };
        const Case cases[] = {
            { 0x80000000u, 0x8000000Au, true },  // -0 and the tenth negative denormal
            { 0x80000000u, 0x8000000Bu, false },
            { 0x80000000u, 0x00000000u, true },  // -0 and +0
            { 0x80000001u, 0x00000001u, false }, // different signs, not equal
            { 0xFF7FFFFFu, 0xFF7FFFF5u, true },  // around -FLT_MAX
            { 0x42C80000u, 0x42C8000Bu, false },
        };
        for (const Case& test : cases)
            CHECK_EQUAL(test.equal, UI::CompareApproximatelyUlps(FloatFromBits(test.a), FloatFromBits(test.b), 10));
    }

    TEST_FIXTURE(RectTransformFixture, PlainTransformMove_ShowsInTheAnchoredPosition_ByTheFrameUpdate_OrWhenTheRectIsRead)
    {
        UI::RectTransform* rect = MakeRect("rect");
        rect->SetLocalPosition(Vector3f(12.0f, -3.0f, 0.0f));
        CHECK(CloseTo(Vector2f(0.0f, 0.0f), rect->GetAnchoredPositionInternal()));
        RunFrameUpdate();
        CHECK(CloseTo(Vector2f(12.0f, -3.0f), rect->GetAnchoredPositionInternal()));

        rect->SetLocalPosition(Vector3f(1.0f, 2.0f, 0.0f));
        rect->GetRect();
        CHECK(CloseTo(Vector2f(1.0f, 2.0f), rect->GetAnchoredPositionInternal()));
        RunFrameUpdate();
        CHECK(CompareApproximately(Vector3f(1.0f, 2.0f, 0.0f), rect->GetLocalPosition()));
    }

    TEST_FIXTURE(RectTransformFixture, StreamedForm_AfterTheTransformFields_IsTheFiveVectors)
    {
        UI::RectTransform* rect = MakeRect("stored");
        Transform* plain = MakeTransform("plain");
        dynamic_array<uint8_t> rectBytes(kMemTempAlloc);
        dynamic_array<uint8_t> plainBytes(kMemTempAlloc);
        WriteObjectToVector(*rect, rectBytes, kNoTransferInstructionFlags);
        WriteObjectToVector(*plain, plainBytes, kNoTransferInstructionFlags);
        const uint8_t expected[] = {
            0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x3F, // m_AnchorMin
            0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x3F, // m_AnchorMax
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // m_AnchoredPosition
            0x00, 0x00, 0xC8, 0x42, 0x00, 0x00, 0xC8, 0x42, // m_SizeDelta
            0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x3F, // m_Pivot
        };
        CHECK_EQUAL(plainBytes.size() + sizeof(expected), rectBytes.size());
        if (rectBytes.size() == plainBytes.size() + sizeof(expected))
            CHECK(memcmp(rectBytes.data() + plainBytes.size(), expected, sizeof(expected)) == 0);

        // Read back into a fresh one: the values and a dirty rectangle.
        UI::RectTransform* copy = MakeRect("copy");
        rect->SetSizeDelta(Vector2f(30.0f, 40.0f));
        WriteObjectToVector(*rect, rectBytes, kNoTransferInstructionFlags);
        copy->GetRect();
        ReadObjectFromVector(*copy, rectBytes, kNoTransferInstructionFlags);
        CHECK(copy->IsRectDirty());
        CHECK(CloseTo(Vector2f(30.0f, 40.0f), copy->GetSizeDelta()));
    }

    TEST_FIXTURE(RectTransformFixture, StoredPositionField_LoadsIntoTheAnchoredPosition)
    {
        UI::RectTransform* rect = MakeRect("old");
        SafeBinaryReadTestSupport::StoredObject stored("RectTransform");
        const TypeTreeIterator position = stored.Add(stored.root, "Vector2f", "m_Position", 8, kVectorTransferMetaFlag);
        stored.Add(position, "float", "x", 4);
        stored.Add(position, "float", "y", 4);
        stored.bytes.U32(BitsOf(5.0f)).U32(BitsOf(-7.0f));
        stored.Read([rect](SafeBinaryRead& reader) { rect->Transfer(reader); });
        CHECK(CloseTo(Vector2f(5.0f, -7.0f), rect->GetAnchoredPositionInternal()));
        CHECK(rect->IsRectDirty());
    }

    TEST_FIXTURE(RectTransformFixture, DestroyingTheComponent_SendsRemovedToTheSubtree_DeactivatingDoesNot)
    {
        UI::RectTransform* rect = MakeRect("rect");
        UI::RectTransform* child = MakeRect("child");
        child->SetParent(rect, Transform::kKeepLocalPose);
        Transform* grandChild = MakeTransform("grandChild");
        grandChild->SetParent(child, Transform::kKeepLocalPose);
        RectMessageCounter* counters[] = { AddCounter(*rect), AddCounter(*child), AddCounter(*grandChild) };
        rect->GetGameObject().Activate();

        rect->GetGameObject().SetSelfActive(false);
        for (RectMessageCounter* counter : counters)
            CHECK_EQUAL(0, counter->removed);

        rect->GetGameObject().SetSelfActive(true);
        rect->Deactivate(kDeactivateDestroyComponent);
        for (RectMessageCounter* counter : counters)
            CHECK_EQUAL(1, counter->removed);
    }
}
