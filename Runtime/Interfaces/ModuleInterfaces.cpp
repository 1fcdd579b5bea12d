// The one global pointer per module interface. Plain loads and stores: modules
// install on the main thread while they initialise and must not be removed
// while other threads still call them.
#include "Runtime/Interfaces/IAnalytics.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Interfaces/IApplication.h"
#include "Runtime/Interfaces/IAssetBundle.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Interfaces/ICaptureScreenshot.h"
#include "Runtime/Interfaces/ICloth.h"
#include "Runtime/Interfaces/IClusterRenderer.h"
#include "Runtime/Interfaces/IDSPGraph.h"
#include "Runtime/Interfaces/IDirector.h"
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

namespace
{
    IAnalytics* s_Analytics;
    IAnimation* s_Animation;
    IAnimationStateNetworkProvider* s_AnimationStateNetworkProvider;
    IAssetBundle* s_AssetBundle;
    IAudio* s_Audio;
    ICaptureScreenshot* s_CaptureScreenshot;
    ICloth* s_Cloth;
    IClusterRenderer* s_ClusterRenderer;
    IDSPGraph* s_DSPGraph;
    IDirector* s_Director;
    IEnlighten* s_Enlighten;
    IIMGUI* s_IMGUI;
    IInput* s_Input;
    INetwork* s_Network;
    IParticleSystem* s_ParticleSystem;
    IPhysics* s_Physics;
    IPhysics2D* s_Physics2D;
    IRaycast* s_Raycast;
    ITerrainManager* s_TerrainManager;
    ITerrainPhysics* s_TerrainPhysics;
    TextRendering::ITextRendering* s_TextRendering;
    IUISystem* s_UISystem;
    IUmbra* s_Umbra;
    IVRDevice* s_VRDevice;
    IVRDeviceInitialization* s_VRDeviceInitialization;
    IVehicles* s_Vehicles;
    IVideo* s_Video;
    IWind* s_Wind;
    IXRPreInit* s_XRPreInit;
}

IAnalytics* GetIAnalytics() { return s_Analytics; }
void SetIAnalytics(IAnalytics* implementation) { s_Analytics = implementation; }

IAnimation* GetIAnimation() { return s_Animation; }
void SetIAnimation(IAnimation* implementation) { s_Animation = implementation; }

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider() { return s_AnimationStateNetworkProvider; }
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* implementation) { s_AnimationStateNetworkProvider = implementation; }

IApplication* GetIApplication() { return nullptr; }

IAssetBundle* GetIAssetBundle() { return s_AssetBundle; }
void SetIAssetBundle(IAssetBundle* implementation) { s_AssetBundle = implementation; }

IAudio* GetIAudio() { return s_Audio; }
void SetIAudio(IAudio* implementation) { s_Audio = implementation; }

ICaptureScreenshot* GetICaptureScreenshot() { return s_CaptureScreenshot; }
void SetICaptureScreenshot(ICaptureScreenshot* implementation) { s_CaptureScreenshot = implementation; }

ICloth* GetICloth() { return s_Cloth; }
void SetICloth(ICloth* implementation) { s_Cloth = implementation; }

IClusterRenderer* GetIClusterRenderer() { return s_ClusterRenderer; }
void SetIClusterRenderer(IClusterRenderer* implementation) { s_ClusterRenderer = implementation; }

IDSPGraph* GetIDSPGraph() { return s_DSPGraph; }
void SetIDSPGraph(IDSPGraph* implementation) { s_DSPGraph = implementation; }

IDirector* GetIDirector() { return s_Director; }
void SetIDirector(IDirector* implementation) { s_Director = implementation; }

IEnlighten* GetIEnlighten() { return s_Enlighten; }
void SetIEnlighten(IEnlighten* implementation) { s_Enlighten = implementation; }

IIMGUI* GetIIMGUI() { return s_IMGUI; }
void SetIIMGUI(IIMGUI* implementation) { s_IMGUI = implementation; }

IInput* GetIInput() { return s_Input; }
void SetIInput(IInput* implementation) { s_Input = implementation; }

INetwork* GetINetwork() { return s_Network; }
void SetINetwork(INetwork* implementation) { s_Network = implementation; }

IParticleSystem* GetIParticleSystem() { return s_ParticleSystem; }
void SetIParticleSystem(IParticleSystem* implementation) { s_ParticleSystem = implementation; }

IPhysics* GetIPhysics() { return s_Physics; }
void SetIPhysics(IPhysics* implementation) { s_Physics = implementation; }

IPhysics2D* GetIPhysics2D() { return s_Physics2D; }
void SetIPhysics2D(IPhysics2D* implementation) { s_Physics2D = implementation; }

IRaycast* GetRaycastInterface() { return s_Raycast; }
void SetRaycastInterface(IRaycast* implementation) { s_Raycast = implementation; }

ITerrainManager* GetITerrainManager() { return s_TerrainManager; }
void SetITerrainManager(ITerrainManager* implementation) { s_TerrainManager = implementation; }

ITerrainPhysics* GetITerrainPhysics() { return s_TerrainPhysics; }
void SetITerrainPhysics(ITerrainPhysics* implementation) { s_TerrainPhysics = implementation; }

namespace TextRendering
{
    ITextRendering* GetITextRendering() { return s_TextRendering; }
    void SetITextRendering(ITextRendering* implementation) { s_TextRendering = implementation; }
}

IUISystem* GetIUISystem() { return s_UISystem; }
void SetIUISystem(IUISystem* implementation) { s_UISystem = implementation; }

IUmbra* GetIUmbra() { return s_Umbra; }
void SetIUmbra(IUmbra* implementation) { s_Umbra = implementation; }

IVRDevice* GetIVRDevice() { return s_VRDevice; }
void SetIVRDevice(IVRDevice* implementation) { s_VRDevice = implementation; }

IVRDeviceInitialization* GetIVRDeviceInitialization() { return s_VRDeviceInitialization; }
void SetIVRDeviceInitialization(IVRDeviceInitialization* implementation) { s_VRDeviceInitialization = implementation; }

IVehicles* GetIVehicles() { return s_Vehicles; }
void SetIVehicles(IVehicles* implementation) { s_Vehicles = implementation; }

IVideo* GetIVideo() { return s_Video; }
void SetIVideo(IVideo* implementation) { s_Video = implementation; }

IWind* GetIWind() { return s_Wind; }
void SetIWind(IWind* implementation) { s_Wind = implementation; }

IXRPreInit* GetIXRPreInit() { return s_XRPreInit; }
void SetIXRPreInit(IXRPreInit* implementation) { s_XRPreInit = implementation; }
