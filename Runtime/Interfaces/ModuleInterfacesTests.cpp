#include "Modules/Animation/BoundCurve.h"
#include "Runtime/Interfaces/Analytics.h"
#include "Runtime/Modules/ModuleRegistrations.h"
#include "Runtime/Interfaces/IAnalytics.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Interfaces/IAnimationBinding.h"
#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Interfaces/IApplication.h"
#include "Runtime/Interfaces/IAssetBundle.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Interfaces/ICaptureScreenshot.h"
#include "Runtime/Interfaces/ICloth.h"
#include "Runtime/Interfaces/IClusterRenderer.h"
#include "Runtime/Interfaces/IDSPGraph.h"
#include "Runtime/Interfaces/IEnlighten.h"
#include "Runtime/Interfaces/IIMGUI.h"
#include "Runtime/Interfaces/IInput.h"
#include "Runtime/Interfaces/INetwork.h"
#include "Runtime/Interfaces/IParticleSystem.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Interfaces/ITerrainPhysics.h"
#include "Runtime/Interfaces/ITextRendering.h"
#include "Runtime/Interfaces/IUISystem.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Interfaces/IVRDeviceInitialization.h"
#include "Runtime/Interfaces/IVehicles.h"
#include "Runtime/Interfaces/IVideo.h"
#include "Runtime/Interfaces/IWind.h"
#include "Runtime/Interfaces/IXRPreInit.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Testing/Testing.h"

namespace
{
    // Installs a module of its own, checks the getter sees it, removes it
    // and checks the getter is null again; leaves whatever was installed.
    template<class Interface, class Module = Interface>
    bool InstallAndRemoveRoundTrips(Interface* (*get)(), void (*set)(Interface*))
    {
        Interface* const previous = get();
        Module module;
        set(&module);
        const bool installed = get() == &module;
        set(nullptr);
        const bool removed = get() == nullptr;
        set(previous);
        return installed && removed;
    }

    class BindinglessAnimation : public IAnimation
    {
    public:
        void RegisterIAnimationBinding(const Ozmar::Type*, int, IAnimationBinding*) override {}
    };

    // Only the path conversions are the interface's own.
    class PathlessBinding : public IAnimationBinding
    {
    public:
        float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
        void SetFloatValue(const BoundCurve&, float) const override {}
        void SetPPtrValue(const BoundCurve&, int) const override {}
        int GetPPtrValue(const BoundCurve&) const override { return 0; }
        bool GenerateBinding(const core::string&, bool, GenericBinding&) const override { return false; }
        const Ozmar::Type* BindValue(Object&, const GenericBinding&, BoundCurve&) const override { return nullptr; }
    };

    class RecordingAnalytics : public IAnalytics
    {
    public:
        int TrackAPIUsage(const core::string& apiName) override
        {
            lastApi = apiName;
            return 11;
        }

        int QueueEvent(const core::string& eventName, JSONWrite& parameters) override
        {
            lastEvent = eventName;
            lastParameters = &parameters;
            return 7;
        }

        core::string lastApi;
        core::string lastEvent;
        JSONWrite* lastParameters = nullptr;
    };

    // The writer is only passed through, never looked into.
    JSONWrite& OpaqueWriter(void* storage)
    {
        return *static_cast<JSONWrite*>(storage);
    }

    math::floatNx3 Lanes(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d)
    {
        return math::floatNx3(math::floatN(a.x, b.x, c.x, d.x), math::floatN(a.y, b.y, c.y, d.y), math::floatN(a.z, b.z, c.z, d.z));
    }
}

UNIT_TEST_SUITE(ModuleInterfaces)
{
    TEST(Getters_WithNoModuleInstalled_ReturnNull)
    {
        CHECK(GetIAnalytics() == nullptr);
        CHECK(GetIAnimation() == nullptr);
        CHECK(GetIAnimationStateNetworkProvider() == nullptr);
        CHECK(GetIApplication() == nullptr);
        CHECK(GetIAssetBundle() == nullptr);
        CHECK(GetIAudio() == nullptr);
        CHECK(GetICaptureScreenshot() == nullptr);
        CHECK(GetICloth() == nullptr);
        CHECK(GetIClusterRenderer() == nullptr);
        CHECK(GetIDSPGraph() == nullptr);
        CHECK(GetIEnlighten() == nullptr);
        CHECK(GetIIMGUI() == nullptr);
        CHECK(GetIInput() == nullptr);
        CHECK(GetINetwork() == nullptr);
        CHECK(GetIParticleSystem() == nullptr);
        CHECK(GetIPhysics() == nullptr);
        CHECK(GetIPhysics2D() == nullptr);
        CHECK(GetRaycastInterface() == nullptr);
        CHECK(GetITerrainManager() == nullptr);
        CHECK(GetITerrainPhysics() == nullptr);
        CHECK(TextRendering::GetITextRendering() == nullptr);
        CHECK(GetIUISystem() == nullptr);
        CHECK(GetIUmbra() == nullptr);
        CHECK(GetIVRDevice() == nullptr);
        CHECK(GetIVRDeviceInitialization() == nullptr);
        CHECK(GetIVehicles() == nullptr);
        CHECK(GetIVideo() == nullptr);
        CHECK(GetIWind() == nullptr);
        CHECK(GetIXRPreInit() == nullptr);
    }

    TEST(Setters_InstallTheGivenModule_AndNullRemovesIt)
    {
        CHECK((InstallAndRemoveRoundTrips<IAnimation, BindinglessAnimation>(&GetIAnimation, &SetIAnimation)));
        CHECK(InstallAndRemoveRoundTrips(&GetIAnimationStateNetworkProvider, &SetIAnimationStateNetworkProvider));
        CHECK(InstallAndRemoveRoundTrips(&GetIAssetBundle, &SetIAssetBundle));
        CHECK(InstallAndRemoveRoundTrips(&GetIAudio, &SetIAudio));
        CHECK(InstallAndRemoveRoundTrips(&GetICaptureScreenshot, &SetICaptureScreenshot));
        CHECK(InstallAndRemoveRoundTrips(&GetICloth, &SetICloth));
        CHECK(InstallAndRemoveRoundTrips(&GetIClusterRenderer, &SetIClusterRenderer));
        CHECK(InstallAndRemoveRoundTrips(&GetIDSPGraph, &SetIDSPGraph));
        CHECK(InstallAndRemoveRoundTrips(&GetIEnlighten, &SetIEnlighten));
        CHECK(InstallAndRemoveRoundTrips(&GetIIMGUI, &SetIIMGUI));
        CHECK(InstallAndRemoveRoundTrips(&GetIInput, &SetIInput));
        CHECK(InstallAndRemoveRoundTrips(&GetINetwork, &SetINetwork));
        CHECK(InstallAndRemoveRoundTrips(&GetIParticleSystem, &SetIParticleSystem));
        CHECK(InstallAndRemoveRoundTrips(&GetIPhysics, &SetIPhysics));
        CHECK(InstallAndRemoveRoundTrips(&GetIPhysics2D, &SetIPhysics2D));
        CHECK(InstallAndRemoveRoundTrips(&GetRaycastInterface, &SetRaycastInterface));
        CHECK(InstallAndRemoveRoundTrips(&GetITerrainManager, &SetITerrainManager));
        CHECK(InstallAndRemoveRoundTrips(&GetITerrainPhysics, &SetITerrainPhysics));
        CHECK(InstallAndRemoveRoundTrips(&TextRendering::GetITextRendering, &TextRendering::SetITextRendering));
        CHECK(InstallAndRemoveRoundTrips(&GetIUISystem, &SetIUISystem));
        CHECK(InstallAndRemoveRoundTrips(&GetIUmbra, &SetIUmbra));
        CHECK(InstallAndRemoveRoundTrips(&GetIVRDevice, &SetIVRDevice));
        CHECK(InstallAndRemoveRoundTrips(&GetIVRDeviceInitialization, &SetIVRDeviceInitialization));
        CHECK(InstallAndRemoveRoundTrips(&GetIVehicles, &SetIVehicles));
        CHECK(InstallAndRemoveRoundTrips(&GetIVideo, &SetIVideo));
        CHECK(InstallAndRemoveRoundTrips(&GetIWind, &SetIWind));
        CHECK(InstallAndRemoveRoundTrips(&GetIXRPreInit, &SetIXRPreInit));
    }

    TEST(Analytics_WithNoImplementationInstalled_ReturnsZero)
    {
        int storage = 0;
        CHECK_EQUAL(0, OzmarEngine::Analytics::QueueEvent(core::string("levelStart"), OpaqueWriter(&storage)));
        CHECK_EQUAL(0, OzmarEngine::Analytics::TrackAPIUsage(core::string("Physics.Raycast")));
    }

    TEST(Analytics_WithImplementationInstalled_ForwardsAndReturnsItsResult)
    {
        RecordingAnalytics analytics;
        SetIAnalytics(&analytics);
        int storage = 0;
        const int queued = OzmarEngine::Analytics::QueueEvent(core::string("levelStart"), OpaqueWriter(&storage));
        const int tracked = OzmarEngine::Analytics::TrackAPIUsage(core::string("Physics.Raycast"));
        SetIAnalytics(nullptr);

        CHECK_EQUAL(7, queued);
        CHECK_EQUAL("levelStart", analytics.lastEvent);
        CHECK(analytics.lastParameters == &OpaqueWriter(&storage));
        CHECK_EQUAL(11, tracked);
        CHECK_EQUAL("Physics.Raycast", analytics.lastApi);
        CHECK_EQUAL(0, OzmarEngine::Analytics::TrackAPIUsage(core::string("Physics.Raycast")));
    }

    TEST(CoreModule_InitializeAndCleanup_SetAndClearTheFlagOnce)
    {
        const bool wasInitialized = IsModuleInitialized_Core();
        CleanupModule_Core();
        CHECK(!IsModuleInitialized_Core());
        CleanupModule_Core();
        CHECK(!IsModuleInitialized_Core());
        InitializeModule_Core();
        CHECK(IsModuleInitialized_Core());
        InitializeModule_Core();
        CHECK(IsModuleInitialized_Core());
        CleanupModule_Core();
        CHECK(!IsModuleInitialized_Core());
        if (wasInitialized)
            InitializeModule_Core();
    }

    TEST(AnimationBinding_DefaultConversions_ReturnEmptyStringsUnderTheStringLabel)
    {
        PathlessBinding binding;
        int storage = 0;
        const core::string attribute = binding.SerializedPropertyPathToCurveAttribute(*reinterpret_cast<Object*>(&storage), core::string("m_LocalPosition.x"));
        const core::string path = binding.CurveAttributeToSerializedPath(BoundCurve());
        CHECK(attribute.empty());
        CHECK(path.empty());
        CHECK_EQUAL(kMemString.identifier, attribute.get_memory_label().identifier);
        CHECK_EQUAL(kMemString.identifier, path.get_memory_label().identifier);
    }
}

UNIT_TEST_SUITE(RaycastInterface)
{
    // Lane boxes: unit boxes at x = 0, 10, 20, 30 (extent 1 on every axis).
    void IntersectAnyCases(Testing::TestCaseEmitter<AABB, bool>& emitter)
    {
        emitter.WithName("InsideLane0").WithValues(AABB(Vector3f(0.5f, 0.0f, 0.0f), Vector3f(0.1f, 0.1f, 0.1f)), true);
        emitter.WithName("TouchingLane2OnItsPlusXFace").WithValues(AABB(Vector3f(22.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)), true);
        emitter.WithName("TouchingLane3OnItsMinusYFace").WithValues(AABB(Vector3f(30.0f, -1.5f, 0.0f), Vector3f(0.2f, 0.5f, 0.2f)), true);
        emitter.WithName("BetweenLanes0And1").WithValues(AABB(Vector3f(5.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)), false);
        emitter.WithName("AboveLane1OnZOnly").WithValues(AABB(Vector3f(10.0f, 0.0f, 2.5f), Vector3f(1.0f, 1.0f, 0.4f)), false);
        emitter.WithName("JustPastLane3PlusXFace").WithValues(AABB(Vector3f(32.01f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)), false);
    }

    math::floatNx3 LaneCentres()
    {
        return Lanes(Vector3f(0, 0, 0), Vector3f(10, 0, 0), Vector3f(20, 0, 0), Vector3f(30, 0, 0));
    }

    math::floatNx3 LaneExtents()
    {
        return Lanes(Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 1, 1));
    }

    PARAMETRIC_TEST(IntersectAny_WithOneBox_MatchesTheOverlapOfAnyLane, IntersectAnyCases, AABB box, bool expected)
    {
        IRaycast raycast;
        CHECK_EQUAL(expected, raycast.IntersectAny(LaneCentres(), LaneExtents(), &box, 1));
    }

    TEST(IntersectAny_WithZeroBoxes_ReturnsFalse)
    {
        IRaycast raycast;
        const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
        CHECK(!raycast.IntersectAny(LaneCentres(), LaneExtents(), &box, 0));
    }

    TEST(IntersectAny_WithOnlyTheLastBoxOverlapping_ReturnsTrue)
    {
        IRaycast raycast;
        const AABB boxes[] =
        {
            AABB(Vector3f(5, 0, 0), Vector3f(1, 1, 1)),
            AABB(Vector3f(15, 0, 0), Vector3f(1, 1, 1)),
            AABB(Vector3f(25, 0, 0), Vector3f(1, 1, 1)),
            AABB(Vector3f(-2, 2, 2), Vector3f(1, 1, 1)),
        };
        CHECK(raycast.IntersectAny(LaneCentres(), LaneExtents(), boxes, 4));
        CHECK(!raycast.IntersectAny(LaneCentres(), LaneExtents(), boxes, 3));
    }
}
