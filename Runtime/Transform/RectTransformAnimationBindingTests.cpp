// The rect transform's animation binding: registration with the animation
// module, which paths bind and at which index, and writes through the
// approximate setters with their messages and the pending reverse update.
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/RectTransformAnimationBinding.h"
#include "Runtime/Transform/TransformTestFixture.h"

#include <stdint.h>
#include <string.h>

namespace RectTransformAnimationBindingTestTypes
{
    // Counts the dimension changes its game object receives.
    class DimensionsCounter : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(DimensionsCounter, Ozmar::Component)
    public:
        DimensionsCounter(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}

        int changes = 0;

        static void OnDimensionsChange(void* receiver, int, MessageData&) { ++static_cast<DimensionsCounter*>(receiver)->changes; }
        static void InitializeClass()
        {
            MessageHandler::Get().RegisterMessageCallback(TypeOf<DimensionsCounter>(), kOnRectTransformDimensionsChange, &OnDimensionsChange, nullptr);
        }
    };
}

OZMAR_CLASS_TRAITS_WITH_HOOKS(RectTransformAnimationBindingTestTypes::DimensionsCounter, "RectTransformAnimationBindingTestTypes",
    "DimensionsCounter", 990861, kTypeFlagNone, &RectTransformAnimationBindingTestTypes::DimensionsCounter::InitializeClass, nullptr, nullptr)

namespace
{
    using namespace RectTransformAnimationBindingTestTypes;

    void RegisterBindingTestTypes()
    {
        RegisterOzmarClass<DimensionsCounter>("Core");
    }

    StaticClassRegistration gRectTransformAnimationBindingTestTypes(&RegisterBindingTestTypes);

    // The animation module as far as bindings go: records registrations.
    class RecordingAnimation : public IAnimation
    {
    public:
        void RegisterIAnimationBinding(const Ozmar::Type* type, int customBindingType, IAnimationBinding* binding) override
        {
            ++registrations;
            lastType = type;
            lastCustomType = customBindingType;
            lastBinding = binding;
        }

        int registrations = 0;
        const Ozmar::Type* lastType = nullptr;
        int lastCustomType = 0;
        IAnimationBinding* lastBinding = nullptr;
    };

    float FloatWithBits(uint32_t bits)
    {
        float value;
        memcpy(&value, &bits, 4);
        return value;
    }

    uint32_t BitsOfFloat(float value)
    {
        uint32_t bits;
        memcpy(&bits, &value, 4);
        return bits;
    }

    // Installs a recording animation module and the binding for the test,
    // and leaves the engine as it found it.
    struct RectTransformBindingFixture : public TransformFixture
    {
        RectTransformBindingFixture() : previous(GetIAnimation())
        {
            CleanupRectTransformAnimationBindingInterface();
            SetIAnimation(&animation);
            InitializeRectTransformAnimationBindingInterface();
        }

        ~RectTransformBindingFixture()
        {
            CleanupRectTransformAnimationBindingInterface();
            SetIAnimation(previous);
            InitializeRectTransformAnimationBindingInterface();
        }

        UI::RectTransform* MakeRect(const char* name)
        {
            UI::RectTransform* rect = NewTestObject<UI::RectTransform>();
            GameObject* gameObject = NewTestObject<GameObject>();
            gameObject->SetName(name);
            gameObject->AddComponentInternal(rect);
            rect->RegisterChangeSystemInterests();
            return rect;
        }

        // A curve of path bound to rect; CHECKs that it binds.
        BoundCurve Bind(UI::RectTransform& rect, const char* path)
        {
            GenericBinding binding;
            CHECK(gRectTransformBinding->GenerateBinding(core::string(path), false, binding));
            BoundCurve curve;
            curve.targetType = kRectTransformCustomBindingType;
            curve.customBinding = gRectTransformBinding;
            curve.targetObject = &rect;
            CHECK(gRectTransformBinding->BindValue(rect, binding, curve) == TypeOf<float>());
            return curve;
        }

        IAnimation* previous;
        RecordingAnimation animation;
    };

    uintptr_t IndexOf(const BoundCurve& curve)
    {
        return reinterpret_cast<uintptr_t>(curve.targetPtr);
    }
}

UNIT_TEST_SUITE(RectTransformAnimationBinding)
{
    TEST(WithoutTheAnimationModule_NoBindingIsMade)
    {
        IAnimation* const previous = GetIAnimation();
        CleanupRectTransformAnimationBindingInterface();
        SetIAnimation(nullptr);
        InitializeRectTransformAnimationBindingInterface();
        CHECK(gRectTransformBinding == nullptr);
        CleanupRectTransformAnimationBindingInterface();
        CHECK(gRectTransformBinding == nullptr);
        SetIAnimation(previous);
        InitializeRectTransformAnimationBindingInterface();
    }

    TEST(PropertyTable_HoldsAtMostItsRoom_AndIgnoresIndicesOutsideIt)
    {
        struct Values
        {
            static float Get(Object*) { return 2.5f; }
            static void Set(Object*, float) {}
        };
        GenericPropertyBindingT<2> table;
        CHECK(table.Register("a", &Values::Get, &Values::Set, TypeOf<float>()));
        CHECK(table.Register("b", &Values::Get, &Values::Set, TypeOf<bool>(), 1));
        CHECK(!table.Register("c", &Values::Get, &Values::Set, TypeOf<float>()));
        CHECK_EQUAL(2u, table.GetCount());

        GenericBinding binding;
        CHECK(!table.GenerateBinding(core::string("c"), false, binding));
        CHECK(table.GenerateBinding(core::string("b"), false, binding));
        CHECK_EQUAL(1, binding.isDiscreteInt);
        BoundCurve curve;
        int target = 0;
        CHECK(table.BindValue(*reinterpret_cast<Object*>(&target), binding, curve) == TypeOf<bool>());
        CHECK_EQUAL(2.5f, table.GetFloatValue(curve));
        curve.targetPtr = reinterpret_cast<void*>(uintptr_t(7));
        CHECK_EQUAL(0.0f, table.GetFloatValue(curve));
        table.SetFloatValue(curve, 1.0f);
    }

    TEST_FIXTURE(RectTransformBindingFixture, Registration_IsForRectTransformsUnderCustomType28)
    {
        CHECK(gRectTransformBinding != nullptr);
        CHECK_EQUAL(1, animation.registrations);
        CHECK(animation.lastType == TypeOf<UI::RectTransform>());
        CHECK_EQUAL(28, animation.lastCustomType);
        CHECK(animation.lastBinding == gRectTransformBinding);
        // A second initialisation keeps the one binding.
        InitializeRectTransformAnimationBindingInterface();
        CHECK_EQUAL(1, animation.registrations);
    }

    TEST_FIXTURE(RectTransformBindingFixture, ElevenPaths_BindAsFloats_InRegistrationOrder)
    {
        const char* const paths[] = { "m_LocalPosition.z", "m_AnchoredPosition.x", "m_AnchoredPosition.y", "m_AnchorMin.x", "m_AnchorMin.y",
            "m_AnchorMax.x", "m_AnchorMax.y", "m_SizeDelta.x", "m_SizeDelta.y", "m_Pivot.x", "m_Pivot.y" };
        UI::RectTransform* rect = MakeRect("rect");
        for (uintptr_t i = 0; i < sizeof(paths) / sizeof(paths[0]); ++i)
            CHECK_EQUAL(i, IndexOf(Bind(*rect, paths[i])));

        // The attribute is the CRC-32 of the path text.
        GenericBinding binding;
        CHECK(gRectTransformBinding->GenerateBinding(core::string("m_AnchorMin.x"), false, binding));
        CHECK_EQUAL(0x7C856FE3u, binding.attribute);
        CHECK_EQUAL(0, binding.isDiscreteInt);
    }

    TEST_FIXTURE(RectTransformBindingFixture, ObjectReferenceCurves_AndUnknownPaths_DoNotBind)
    {
        UI::RectTransform* rect = MakeRect("rect");
        GenericBinding binding;
        binding.attribute = 12345;
        CHECK(!gRectTransformBinding->GenerateBinding(core::string("m_AnchorMin.x"), true, binding));
        CHECK_EQUAL(12345u, binding.attribute);
        CHECK(!gRectTransformBinding->GenerateBinding(core::string("m_Position.x"), false, binding));
        CHECK(!gRectTransformBinding->GenerateBinding(core::string("m_AnchorMin"), false, binding));
        CHECK_EQUAL(12345u, binding.attribute);

        BoundCurve curve;
        CHECK(gRectTransformBinding->BindValue(*rect, binding, curve) == nullptr);
        CHECK(gRectTransformBinding->GenerateBinding(core::string("m_AnchorMin.x"), false, binding));
        binding.isPPtrCurve = 1;
        CHECK(gRectTransformBinding->BindValue(*rect, binding, curve) == nullptr);
        CHECK(curve.targetPtr == nullptr);
        CHECK_EQUAL(0, gRectTransformBinding->GetPPtrValue(curve));
        CHECK(gRectTransformBinding->CurveAttributeToSerializedPath(curve).empty());
    }

    TEST_FIXTURE(RectTransformBindingFixture, ReadsAndWrites_GoThroughTheRectTransformsValues)
    {
        UI::RectTransform* rect = MakeRect("rect");
        gRectTransformBinding->SetFloatValue(Bind(*rect, "m_AnchorMin.x"), 0.25f);
        gRectTransformBinding->SetFloatValue(Bind(*rect, "m_Pivot.y"), 0.75f);
        gRectTransformBinding->SetFloatValue(Bind(*rect, "m_LocalPosition.z"), -4.0f);
        CHECK_EQUAL(0.25f, rect->GetAnchorMin().x);
        CHECK_EQUAL(0.5f, rect->GetAnchorMin().y);
        CHECK_EQUAL(0.75f, rect->GetPivot().y);
        CHECK_EQUAL(-4.0f, rect->GetLocalPosition().z);
        CHECK_EQUAL(0.25f, gRectTransformBinding->GetFloatValue(Bind(*rect, "m_AnchorMin.x")));
        CHECK_EQUAL(100.0f, gRectTransformBinding->GetFloatValue(Bind(*rect, "m_SizeDelta.y")));
        CHECK_EQUAL(-4.0f, gRectTransformBinding->GetFloatValue(Bind(*rect, "m_LocalPosition.z")));
    }

    TEST_FIXTURE(RectTransformBindingFixture, WritingWithinTenUnitsInTheLastPlace_ChangesNothing_AndSendsNoMessage)
    {
        UI::RectTransform* rect = MakeRect("rect");
        DimensionsCounter* counter = NewTestObject<DimensionsCounter>();
        rect->GetGameObject().AddComponentInternal(counter);
        const BoundCurve width = Bind(*rect, "m_SizeDelta.x");
        const float base = rect->GetSizeDelta().x;

        gRectTransformBinding->SetFloatValue(width, base);
        gRectTransformBinding->SetFloatValue(width, FloatWithBits(BitsOfFloat(base) + 10));
        CHECK_EQUAL(0, counter->changes);
        CHECK_EQUAL(BitsOfFloat(base), BitsOfFloat(rect->GetSizeDelta().x));

        gRectTransformBinding->SetFloatValue(width, FloatWithBits(BitsOfFloat(base) + 11));
        CHECK_EQUAL(1, counter->changes);
        CHECK_EQUAL(BitsOfFloat(base) + 11, BitsOfFloat(rect->GetSizeDelta().x));
    }

    TEST_FIXTURE(RectTransformBindingFixture, AnchoredPositionAfterAMove_FirstCatchesUp_ThenKeepsTheUpdatedY)
    {
        UI::RectTransform* rect = MakeRect("rect");
        rect->SetLocalPosition(Vector3f(12.0f, -3.0f, 0.0f));
        CHECK_EQUAL(0.0f, rect->GetAnchoredPositionInternal().y);

        gRectTransformBinding->SetFloatValue(Bind(*rect, "m_AnchoredPosition.x"), 5.0f);
        CHECK_EQUAL(5.0f, rect->GetAnchoredPositionInternal().x);
        CHECK_EQUAL(-3.0f, rect->GetAnchoredPositionInternal().y);
        CHECK(CompareApproximately(Vector3f(5.0f, -3.0f, 0.0f), rect->GetLocalPosition()));

        rect->SetLocalPosition(Vector3f(1.0f, 2.0f, 0.0f));
        CHECK_EQUAL(2.0f, gRectTransformBinding->GetFloatValue(Bind(*rect, "m_AnchoredPosition.y")));
    }
}
