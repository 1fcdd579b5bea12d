#include "Runtime/Testing/Testing.h"

#include "Modules/Streaming/StreamingController.h"
#include "Modules/Streaming/StreamingManager.h"
#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/TextureStreamingManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Transform/Transform.h"

#include <string>
#include <vector>

namespace
{
    using StreamedBinaryTestSupport::BytesFromHex;
    using StreamedBinaryTestSupport::WriteObjectAsHex;

    // The delta time each frame of a test sees.
    float gDeltaTime = 0.0f;
    float TestDeltaTime() { return gDeltaTime; }

    // Puts back every switch a test turns: the clock, the world's playing
    // state, the device and feature flags and the player-loop slot.
    struct StreamingFixture : TestFixtureBase
    {
        StreamingFixture()
            : previousWorldPlaying(IsWorldPlaying())
            , previousMipStreaming(GetGraphicsCaps().hasMipStreaming)
            , previousFeature(TextureStreamingManager::GetIsFeatureEnabled())
            , previousAddAll(TextureStreamingManager::GetAddAllGameCameras())
            , previousSlot(gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdateUpdateStreamingManager])
        {
            gDeltaTime = 0.0f;
            SetStreamingDeltaTimeSource(&TestDeltaTime);
            SetIsWorldPlaying(true);
        }

        ~StreamingFixture()
        {
            for (int id : createdIDs)
            {
                if (Object* object = Object::LookUpInstanceID(id))
                    DestroyObjectHighLevel(object);
            }
            if (manager != nullptr)
                DestroySingleObject(manager);
            TextureStreamingManager::Update();
            gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdateUpdateStreamingManager] = previousSlot;
            TextureStreamingManager::SetAddAllGameCameras(previousAddAll);
            TextureStreamingManager::SetIsFeatureEnabled(previousFeature);
            GetGraphicsCaps().hasMipStreaming = previousMipStreaming;
            SetIsWorldPlaying(previousWorldPlaying);
            SetStreamingDeltaTimeSource(nullptr);
            std::vector<int>().swap(createdIDs);
        }

        GameObject* Create(const char* name, bool withCamera)
        {
            GameObject* gameObject = withCamera ? CreateGameObject(name, "Transform", "Camera", "StreamingController", NULL)
                                                : CreateGameObject(name, "Transform", "StreamingController", NULL);
            createdIDs.push_back(gameObject->GetInstanceID());
            return gameObject;
        }

        GameObject* CreateCameraOnly(const char* name)
        {
            GameObject* gameObject = CreateGameObject(name, "Transform", "Camera", NULL);
            createdIDs.push_back(gameObject->GetInstanceID());
            return gameObject;
        }

        static StreamingController& ControllerOf(GameObject* gameObject) { return *gameObject->QueryComponent<StreamingController>(); }
        static Camera& CameraOf(GameObject* gameObject) { return *gameObject->QueryComponent<Camera>(); }

        // One behaviour update pass with the given delta time.
        static void Frame(float deltaTime)
        {
            gDeltaTime = deltaTime;
            GetBehaviourManager().Update();
        }

        std::vector<int> IDs() const
        {
            const dynamic_array<int>& ids = manager->GetControllerIDs();
            return std::vector<int>(ids.begin(), ids.end());
        }

        void CreateManager()
        {
            manager = NewTestObject<StreamingManager>(false);
            SetManagerPtrInContext(ManagerContext::kStreamingManager, manager);
        }

        // What the player loop's early step does, with the device and the
        // feature allowing it.
        static void RunStreamingStep()
        {
            GetGraphicsCaps().hasMipStreaming = true;
            TextureStreamingManager::SetIsFeatureEnabled(true);
            gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdateUpdateStreamingManager]();
        }

        bool previousWorldPlaying;
        bool previousMipStreaming;
        bool previousFeature;
        bool previousAddAll;
        PlayerLoopCallbacks::UpdateFunction previousSlot;
        std::vector<int> createdIDs;
        StreamingManager* manager = nullptr;
    };
}

UNIT_TEST_SUITE(StreamingController)
{
    TEST_FIXTURE(StreamingFixture, SetPreloading_WithoutActivation_EndsOnceTheDeltasReachTheTimeout_CameraStaysOff)
    {
        // Deltas that hit the timeout exactly, and ones that pass it.
        struct Case
        {
            float delta;
            int framesStillPreloading;
        };
        const Case cases[] = { { 0.5f, 3 }, { 0.7f, 2 }, { 3.0f, 0 } };
        for (const Case& c : cases)
        {
            GameObject* gameObject = Create("viewpoint", true);
            CameraOf(gameObject).SetEnabled(false);
            StreamingController& controller = ControllerOf(gameObject);
            controller.SetPreloading(2.0f, false, nullptr);
            CHECK(controller.IsPreloading());
            for (int frame = 0; frame < c.framesStillPreloading; ++frame)
            {
                Frame(c.delta);
                CHECK(controller.IsPreloading());
                CHECK(controller.GetStreamingActive());
            }
            Frame(c.delta);
            CHECK(!controller.IsPreloading());
            CHECK(!controller.GetStreamingActive());
            CHECK(!CameraOf(gameObject).GetEnabled());
            DestroyObjectHighLevel(gameObject);
        }
    }

    TEST_FIXTURE(StreamingFixture, SetPreloading_WithActivation_SwitchesItsCameraOnAndTheOtherOffAtTheTimeout)
    {
        GameObject* gameObject = Create("next", true);
        GameObject* other = CreateCameraOnly("current");
        CameraOf(gameObject).SetEnabled(false);
        StreamingController& controller = ControllerOf(gameObject);
        controller.SetPreloading(2.0f, true, &CameraOf(other));
        Frame(1.5f);
        CHECK(controller.IsPreloading());
        CHECK(!CameraOf(gameObject).GetEnabled());
        CHECK(CameraOf(other).GetEnabled());
        Frame(1.0f);
        CHECK(!controller.IsPreloading());
        CHECK(CameraOf(gameObject).GetEnabled());
        CHECK(!CameraOf(other).GetEnabled());
    }

    TEST_FIXTURE(StreamingFixture, SetPreloading_WithActivationAndNoCameraToDisable_OnlySwitchesItsOwnOn)
    {
        GameObject* gameObject = Create("next", true);
        GameObject* other = CreateCameraOnly("current");
        CameraOf(gameObject).SetEnabled(false);
        ControllerOf(gameObject).SetPreloading(1.0f, true, nullptr);
        Frame(2.0f);
        CHECK(CameraOf(gameObject).GetEnabled());
        CHECK(CameraOf(other).GetEnabled());
    }

    TEST_FIXTURE(StreamingFixture, SetPreloading_ZeroTimeout_LastsUntilCancelledOrTheCameraIsOn)
    {
        GameObject* gameObject = Create("viewpoint", true);
        CameraOf(gameObject).SetEnabled(false);
        StreamingController& controller = ControllerOf(gameObject);
        controller.SetPreloading(0.0f, true, nullptr);
        for (int frame = 0; frame < 10; ++frame)
            Frame(1000.0f);
        CHECK(controller.IsPreloading());
        CHECK(!CameraOf(gameObject).GetEnabled());
        controller.CancelPreloading();
        CHECK(!controller.IsPreloading());
        CHECK_EQUAL(0.0f, controller.GetPreloadTimeout());
        CHECK(!controller.GetStreamingActive());

        controller.SetPreloading(0.0f, false, nullptr);
        CameraOf(gameObject).SetEnabled(true);
        Frame(0.1f);
        CHECK(!controller.IsPreloading());
        // Active through its camera now.
        CHECK(controller.GetStreamingActive());
    }

    TEST_FIXTURE(StreamingFixture, SetPreloading_WithTheCameraOn_ChangesNothing)
    {
        GameObject* gameObject = Create("viewpoint", true);
        StreamingController& controller = ControllerOf(gameObject);
        controller.SetPreloading(2.0f, true, nullptr);
        CHECK(!controller.IsPreloading());
        CHECK_EQUAL(0.0f, controller.GetPreloadTimeout());
    }

    TEST_FIXTURE(StreamingFixture, Countdown_StandsStillWhileTheWorldIsNotPlaying)
    {
        GameObject* gameObject = Create("viewpoint", true);
        CameraOf(gameObject).SetEnabled(false);
        StreamingController& controller = ControllerOf(gameObject);
        controller.SetPreloading(2.0f, false, nullptr);
        SetIsWorldPlaying(false);
        Frame(5.0f);
        CHECK(controller.IsPreloading());
        CHECK_EQUAL(2.0f, controller.GetPreloadTimeout());
        SetIsWorldPlaying(true);
        Frame(0.5f);
        CHECK_EQUAL(1.5f, controller.GetPreloadTimeout());
    }

    TEST_FIXTURE(StreamingFixture, StreamingActive_WithoutCameraAlways_WithACameraWhileItIsOnOrPreloading)
    {
        GameObject* bare = Create("bare", false);
        CHECK(ControllerOf(bare).GetStreamingActive());
        // Without a camera there is nothing to wait for, and still it preloads.
        ControllerOf(bare).SetPreloading(1.0f, false, nullptr);
        CHECK(ControllerOf(bare).IsPreloading());

        GameObject* withCamera = Create("camera", true);
        StreamingController& controller = ControllerOf(withCamera);
        CHECK(controller.GetStreamingActive());
        CameraOf(withCamera).SetEnabled(false);
        CHECK(!controller.GetStreamingActive());
        controller.SetPreloading(1.0f, false, nullptr);
        CHECK(controller.GetStreamingActive());
    }

    TEST_FIXTURE(StreamingFixture, CameraLodParams_WithoutACamera_TransformPositionFieldOfView60AspectOne)
    {
        GameObject* gameObject = Create("bare", false);
        gameObject->QueryComponent<Transform>()->SetPosition(Vector3f(1.0f, -2.0f, 3.5f));
        TextureStreamingVirtualCamera params;
        CHECK(ControllerOf(gameObject).GetCameraLodParams(params));
        CHECK_EQUAL(0, params.isOrthographic);
        CHECK_EQUAL(1.0f, params.cameraPosition.x);
        CHECK_EQUAL(-2.0f, params.cameraPosition.y);
        CHECK_EQUAL(3.5f, params.cameraPosition.z);
        CHECK_EQUAL(60.0f, params.fieldOfView);
        CHECK_EQUAL(1.0f, params.orthographicSize);
        const ScreenManager* screen = GetScreenManagerPtr();
        CHECK_EQUAL(screen != nullptr ? screen->GetHeight() : 0, params.cameraPixelHeight);
        CHECK_EQUAL(1.0f, ControllerOf(gameObject).GetAspect());
    }

    TEST_FIXTURE(StreamingFixture, Reset_ClearsPreloadingTheFlagTheBiasAndTheTimeout)
    {
        GameObject* gameObject = Create("viewpoint", true);
        CameraOf(gameObject).SetEnabled(false);
        StreamingController& controller = ControllerOf(gameObject);
        controller.SetStreamingMipmapBias(1.5f);
        controller.SetPreloading(3.0f, true, nullptr);
        controller.Reset();
        CHECK(!controller.IsPreloading());
        CHECK_EQUAL(0.0f, controller.GetPreloadTimeout());
        CHECK_EQUAL(0.0f, controller.GetStreamingMipmapBias());
        Frame(5.0f);
        CHECK(!CameraOf(gameObject).GetEnabled());
    }

    TEST_FIXTURE(StreamingFixture, StoredForm_IsTheBehavioursFieldsThenTheMipBias)
    {
        StreamingController* controller = NewTestObject<StreamingController>();
        controller->SetStreamingMipmapBias(1.0f);
        CHECK_EQUAL(std::string("00000000") + "0000000000000000" + "01000000" + "0000803F",
            WriteObjectAsHex(*controller, kReadWriteFromSerializedFile));
        CHECK_EQUAL(std::string("01000000") + "0000803F", WriteObjectAsHex(*controller, kIsCloningObject));

        dynamic_array<uint8_t> bytes = BytesFromHex("000000000000c0bf");
        StreamedBinaryTestSupport::ObjectAsValue<StreamingController> asValue{ *controller };
        CHECK_EQUAL(8u, StreamedBinaryTestSupport::ReadTypeFromBytes(asValue, bytes, SIZE_MAX, kIsCloningObject));
        CHECK(!controller->GetEnabled());
        CHECK_EQUAL(-1.5f, controller->GetStreamingMipmapBias());
        // Nothing else is stored: the preloading state stays out of the bytes.
        CHECK(!controller->IsPreloading());
    }
}

UNIT_TEST_SUITE(StreamingManager)
{
    TEST_FIXTURE(StreamingFixture, Registration_ThroughTheModule_NumbersBothClassesUnderStreaming_AndFillsTheManagerSlot)
    {
        CHECK(ModuleManager::Get().IsLoaded());
        for (const char* name : { "StreamingController", "StreamingManager" })
        {
            const Ozmar::Type* type = Ozmar::Type::FindTypeByName(name);
            CHECK(type != nullptr);
            if (type == nullptr)
                continue;
            CHECK_EQUAL("Streaming", std::string(type->GetModule()));
            CHECK(type->GetRuntimeTypeIndex() < RTTI::GetRuntimeTypes().count);
        }
        CHECK(TypeOf<StreamingController>()->IsDerivedFrom(TypeOf<Behaviour>()));
        CHECK(TypeOf<StreamingManager>()->IsDerivedFrom(TypeOf<GlobalGameManager>()));
        CHECK(GetManagerContext().m_ManagerClasses[ManagerContext::kStreamingManager] == TypeOf<StreamingManager>());
    }

    TEST_FIXTURE(StreamingFixture, Construction_TakesOverAddingTheCameras_AndFillsTheEarlyUpdateSlot)
    {
        TextureStreamingManager::SetAddAllGameCameras(true);
        gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdateUpdateStreamingManager] = nullptr;
        CreateManager();
        CHECK(!TextureStreamingManager::GetAddAllGameCameras());
        CHECK(gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdateUpdateStreamingManager] != nullptr);
        CHECK_EQUAL(manager, GetStreamingManagerPtr());
        // Its stored form is the global manager's: nothing.
        CHECK_EQUAL("", WriteObjectAsHex(*manager, kReadWriteFromSerializedFile));
    }

    TEST_FIXTURE(StreamingFixture, Step_AControllerWithoutCamera_AddsItsPositionWithFieldOfView60AndItsBias)
    {
        CreateManager();
        GameObject* gameObject = Create("bare", false);
        gameObject->QueryComponent<Transform>()->SetPosition(Vector3f(4.0f, 5.0f, 6.0f));
        ControllerOf(gameObject).SetStreamingMipmapBias(0.25f);
        RunStreamingStep();
        const dynamic_array<TextureStreamingVirtualCamera>& cameras = TextureStreamingManager::GetVirtualCameras();
        CHECK_EQUAL(1u, cameras.size());
        if (cameras.size() != 1)
            return;
        CHECK_EQUAL(0, cameras[0].isOrthographic);
        CHECK_EQUAL(4.0f, cameras[0].cameraPosition.x);
        CHECK_EQUAL(5.0f, cameras[0].cameraPosition.y);
        CHECK_EQUAL(6.0f, cameras[0].cameraPosition.z);
        CHECK_EQUAL(60.0f, cameras[0].fieldOfView);
        CHECK_EQUAL(1.0f, cameras[0].orthographicSize);
        CHECK_EQUAL(0.25f, cameras[0].mipBias);
        CHECK_EQUAL(1.0f, cameras[0].aspect);
        // The texture streaming's step ends the frame's viewpoints.
        TextureStreamingManager::Update();
        CHECK_EQUAL(0u, TextureStreamingManager::GetVirtualCameras().size());
    }

    TEST_FIXTURE(StreamingFixture, Step_WithoutMipStreamingOnTheDeviceOrTheFeatureOff_AddsNothing)
    {
        CreateManager();
        Create("bare", false);
        struct Case
        {
            bool device;
            bool feature;
        };
        const Case cases[] = { { false, true }, { true, false }, { false, false } };
        for (const Case& c : cases)
        {
            GetGraphicsCaps().hasMipStreaming = c.device;
            TextureStreamingManager::SetIsFeatureEnabled(c.feature);
            StreamingManager::PlayerLoopHandlerStatic();
            CHECK_EQUAL(0u, TextureStreamingManager::GetVirtualCameras().size());
        }
    }

    TEST_FIXTURE(StreamingFixture, Controllers_JoinWhenEnabledAndLeaveWhenDisabled_OnlyActiveOnesAddViewpoints)
    {
        CreateManager();
        GameObject* first = Create("first", false);
        GameObject* second = Create("second", false);
        StreamingController& firstController = ControllerOf(first);
        StreamingController& secondController = ControllerOf(second);
        CHECK(IDs() == (std::vector<int>{ firstController.GetInstanceID(), secondController.GetInstanceID() }));
        firstController.SetEnabled(false);
        CHECK(IDs() == (std::vector<int>{ secondController.GetInstanceID() }));
        RunStreamingStep();
        CHECK_EQUAL(1u, TextureStreamingManager::GetVirtualCameras().size());
        firstController.SetEnabled(true);
        CHECK_EQUAL(2u, manager->GetControllerIDs().size());
    }

    TEST_FIXTURE(StreamingFixture, Lists_NullIsIdentifierZero_RemoveTakesEveryEntry_AGoneControllerIsSkipped)
    {
        CreateManager();
        StreamingController* loose = NewTestObject<StreamingController>(false);
        const int looseID = loose->GetInstanceID();
        manager->AddStreamingController(nullptr);
        manager->AddStreamingController(loose);
        manager->AddStreamingController(loose);
        CHECK(IDs() == (std::vector<int>{ 0, looseID, looseID }));
        manager->RemoveStreamingController(loose);
        CHECK(IDs() == (std::vector<int>{ 0 }));

        manager->AddStreamingController(loose);
        DestroySingleObject(loose);
        RunStreamingStep();
        CHECK_EQUAL(0u, TextureStreamingManager::GetVirtualCameras().size());
    }

    TEST_FIXTURE(StreamingFixture, Slot_HoldingAnObjectOfAnotherClass_GivesNoManager)
    {
        GameObject* stranger = NewTestObject<GameObject>();
        SetManagerPtrInContext(ManagerContext::kStreamingManager, stranger);
        CHECK_NULL(GetStreamingManagerPtr());
        StreamingManager::PlayerLoopHandlerStatic();
        SetManagerPtrInContext(ManagerContext::kStreamingManager, nullptr);
    }
}
