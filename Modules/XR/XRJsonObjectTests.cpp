#include "Modules/XR/XRJsonObject.h"

#include "Modules/XR/Subsystems/Camera/XRCameraSubsystemDescriptor.h"
#include "Modules/XR/Subsystems/Depth/XRDepthSubsystemDescriptor.h"
#include "Modules/XR/Subsystems/Display/XRDisplaySubsystemDescriptor.h"
#include "Modules/XR/Subsystems/Example/XRExampleSubsystemDescriptor.h"
#include "Modules/XR/Subsystems/Experience/XRExperienceSubsystemDescriptor.h"
#include "Modules/XR/Subsystems/Gestures/XRGestureSubsystemDescriptor.h"
#include "Modules/XR/Subsystems/Input/XRInputSubsystemDescriptor.h"
#include "Modules/XR/Subsystems/Meshing/MeshSubsystemDescriptor.h"
#include "Modules/XR/Subsystems/Planes/XRPlaneSubsystemDescriptor.h"
#include "Modules/XR/Subsystems/Raycast/XRRaycastSubsystemDescriptor.h"
#include "Modules/XR/Subsystems/ReferencePoints/XRReferencePointSubsystemDescriptor.h"
#include "Modules/XR/Subsystems/Session/XRSessionSubsystemDescriptor.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Testing/Testing.h"

namespace XRJsonObjectTestsDetail
{
    struct KindCase
    {
        const XRSubsystemDescriptor* prototype;
        const char* key;
    };

    template<class Descriptor>
    const XRSubsystemDescriptor* Prototype()
    {
        static const Descriptor prototype;
        return &prototype;
    }

    void Kinds(Testing::TestCaseEmitter<KindCase>& emitter)
    {
        emitter.WithName("Camera").WithValues(KindCase{ Prototype<XRCameraSubsystemDescriptor>(), "cameras" });
        emitter.WithName("Depth").WithValues(KindCase{ Prototype<XRDepthSubsystemDescriptor>(), "depths" });
        emitter.WithName("Display").WithValues(KindCase{ Prototype<XRDisplaySubsystemDescriptor>(), "displays" });
        emitter.WithName("Example").WithValues(KindCase{ Prototype<XRExampleSubsystemDescriptor>(), "examples" });
        emitter.WithName("Experience").WithValues(KindCase{ Prototype<XRExperienceSubsystemDescriptor>(), "experience" });
        emitter.WithName("Gesture").WithValues(KindCase{ Prototype<XRGestureSubsystemDescriptor>(), "gestures" });
        emitter.WithName("Input").WithValues(KindCase{ Prototype<XRInputSubsystemDescriptor>(), "inputs" });
        emitter.WithName("Mesh").WithValues(KindCase{ Prototype<MeshSubsystemDescriptor>(), "meshings" });
        emitter.WithName("Plane").WithValues(KindCase{ Prototype<XRPlaneSubsystemDescriptor>(), "planes" });
        emitter.WithName("Raycast").WithValues(KindCase{ Prototype<XRRaycastSubsystemDescriptor>(), "raycasts" });
        emitter.WithName("ReferencePoint").WithValues(KindCase{ Prototype<XRReferencePointSubsystemDescriptor>(), "referencePoints" });
        emitter.WithName("Session").WithValues(KindCase{ Prototype<XRSessionSubsystemDescriptor>(), "sessions" });
    }

    // The number of descriptors the prototype reads from text.
    size_t CountRead(const XRSubsystemDescriptor& prototype, const char* text)
    {
        XRJsonObject* object = prototype.AllocateJsonObject(core::string(text));
        const size_t count = object->GetDescriptorCount();
        DeleteXRJsonObject(object);
        return count;
    }

    template<class Descriptor>
    struct ReadDescriptors
    {
        explicit ReadDescriptors(const char* text) : object(Descriptor().AllocateJsonObject(core::string(text))) {}
        ~ReadDescriptors() { DeleteXRJsonObject(object); }

        size_t Count() const { return object->GetDescriptorCount(); }
        Descriptor& operator[](size_t index) { return *static_cast<Descriptor*>(object->GetDescriptor(index)); }

        XRJsonObject* object;
    };
}

using namespace XRJsonObjectTestsDetail;

UNIT_TEST_SUITE(XRJsonObject)
{
    PARAMETRIC_TEST(AllocateJsonObject_ReadsTheKindsArray, Kinds, KindCase kind)
    {
        CHECK_EQUAL(kind.key, kind.prototype->GetSubsystemJsonId());
        const core::string text = Format("{\"%s\":[{\"id\":\"c\"}]}", kind.key);
        XRJsonObject* object = kind.prototype->AllocateJsonObject(text);
        CHECK_EQUAL(1u, object->GetDescriptorCount());
        if (object->GetDescriptorCount() == 1)
        {
            CHECK_EQUAL("c", object->GetDescriptor(0)->m_ID);
            CHECK(!object->GetDescriptor(0)->HasManagedInfo());
        }
        CHECK(object->GetDescriptor(1) == nullptr);
        DeleteXRJsonObject(object);
    }

    PARAMETRIC_TEST(AllocateJsonObject_WithoutTheKeyOrParse_ReadsNoneSilently, Kinds, KindCase kind)
    {
        CHECK_EQUAL(0u, CountRead(*kind.prototype, "{}"));
        CHECK_EQUAL(0u, CountRead(*kind.prototype, "{\"other\":[{\"id\":\"c\"}]}"));
        CHECK_EQUAL(0u, CountRead(*kind.prototype, ""));
        CHECK_EQUAL(0u, CountRead(*kind.prototype, Format("{\"%s\":[{\"id\":\"c\"}]", kind.key).c_str()));
        CHECK_EQUAL(0u, CountRead(*kind.prototype, Format("[{\"%s\":[{\"id\":\"c\"}]}]", kind.key).c_str()));
    }

    TEST(Descriptor_ReadsTheCommonMembersAndItsKinds)
    {
        ReadDescriptors<XRCameraSubsystemDescriptor> cameras(
            "{\"cameras\":[{\"id\":\"a\",\"overrideLegacyVR\":true,\"managedInfo\":{\"supportName\":\"n\",\"supportVersion\":\"1.0\"},"
            "\"providesAverageBrightness\":true,\"providesTimestamp\":true},{\"id\":\"b\",\"providesDisplayMatrix\":true}]}");
        CHECK_EQUAL(2u, cameras.Count());
        if (cameras.Count() != 2)
            return;
        CHECK_EQUAL("a", cameras[0].m_ID);
        CHECK(cameras[0].m_OverrideLegacyVR);
        CHECK(cameras[0].HasManagedInfo());
        CHECK_EQUAL("n", cameras[0].m_ManagedInfo.supportName);
        CHECK_EQUAL("1.0", cameras[0].m_ManagedInfo.supportVersion);
        CHECK(cameras[0].m_ProvidesAverageBrightness);
        CHECK(!cameras[0].m_ProvidesAverageColorTemperature);
        CHECK(cameras[0].m_ProvidesTimestamp);
        CHECK_EQUAL("b", cameras[1].m_ID);
        CHECK(!cameras[1].m_OverrideLegacyVR);
        CHECK(cameras[1].m_ProvidesDisplayMatrix);
        CHECK(!cameras[1].m_ProvidesTimestamp);

        ReadDescriptors<XRGestureSubsystemDescriptor> gestures("{\"gestures\":[{\"id\":\"g\",\"linkedInputSubsystemId\":\"hands\"}]}");
        CHECK_EQUAL(1u, gestures.Count());
        if (gestures.Count() == 1)
            CHECK_EQUAL("hands", gestures[0].m_LinkedInputSubsystemId);

        ReadDescriptors<XRExampleSubsystemDescriptor> examples("{\"examples\":[{\"disableBackbufferMSAA\":true,\"usePBufferEGL\":1}]}");
        CHECK_EQUAL(1u, examples.Count());
        if (examples.Count() == 1)
        {
            CHECK(!examples[0].m_SupportsEditorMode);
            CHECK(examples[0].m_DisableBackbufferMSAA);
            CHECK(examples[0].m_UsePBufferEGL);
        }
    }

    TEST(Descriptor_ArrayGivenAnObject_LogsAndReadsNone)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unexpected node type.");
        CHECK_EQUAL(0u, CountRead(*Prototype<XRInputSubsystemDescriptor>(), "{\"inputs\":{\"id\":\"i\"}}"));
    }
}
