// A script component's hooks into rendering (OnRenderObject, the image
// filter of OnRenderImage), the immediate-mode GUI (OnGUI) and audio
// (OnAudioFilterRead). Main thread.
#include "Runtime/Mono/MonoBehaviour.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Interfaces/IIMGUI.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace
{
    bool MethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attribute)
    {
        // An attribute class the runtime does not provide counts as absent.
        return attribute != nullptr && scripting_method_has_attribute(method, attribute);
    }

    Camera* CameraOf(const MonoBehaviour& behaviour)
    {
        const GameObject* gameObject = behaviour.GetGameObjectPtr();
        return gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
    }

    ImageFilter ImageFilterOf(MonoBehaviour& behaviour)
    {
        ImageFilter filter;
        filter.component = &behaviour;
        filter.function = &MonoBehaviour::RenderImageFilter;
        return filter;
    }
}

void MonoBehaviour::InvokeOnRenderObject()
{
    if (!HasInstance())
        return;
    CallStartIfNeeded();
    if (IsInstanceValid())
        CallMethodIfAvailable(kScriptMethodRenderObject);
}

void MonoBehaviour::AddImageEffectCallbacksToManagers()
{
    ScriptingMethodPtr method = m_ManagedReference.GetMethod(kScriptMethodRenderImageFilter);
    if (method == nullptr)
        return;
    Camera* camera = CameraOf(*this);
    if (camera == nullptr)
        return;
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    ImageFilter filter = ImageFilterOf(*this);
    if (MethodHasAttribute(method, core.ImageEffectOpaque))
        filter.point = kImageFilterPointOpaque;
    else if (MethodHasAttribute(method, core.ImageEffectAfterScale))
        filter.point = kImageFilterPointAfterScale;
    filter.transformsToLDR = MethodHasAttribute(method, core.ImageEffectTransformsToLDR);
    filter.usesCommandBuffer = MethodHasAttribute(method, core.ImageEffectUsesCommandBuffer);
    camera->AddImageFilter(filter);
}

void MonoBehaviour::RemoveImageEffectCallbacksFromManagers()
{
    if (m_ManagedReference.GetMethod(kScriptMethodRenderImageFilter) == nullptr)
        return;
    if (Camera* camera = CameraOf(*this))
        camera->RemoveImageFilter(ImageFilterOf(*this));
}

void MonoBehaviour::RenderImageFilter(Ozmar::Component* component, RenderTexture* source, RenderTexture* destination)
{
    (void)source;
    (void)destination;
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(component);
    if (!behaviour.ShouldRunBehaviour() || !behaviour.HasInstance())
        return;
    behaviour.CallStartIfNeeded();
    ScriptingMethodPtr method = behaviour.m_ManagedReference.GetMethod(kScriptMethodRenderImageFilter);
    if (method == nullptr || !behaviour.IsInstanceValid())
        return;

    profiling::ProfilerManager* profiler = profiling::GetProfilerManagerPtr();
    profiling::Marker* marker =
        profiler != nullptr ? profiler->GetOrCreateMarker(profiling::kScripts, behaviour.m_ManagedReference.GetScriptClassName(), profiling::Marker::kFlagDefault)
                            : nullptr;
    GfxDevice* device = GetGfxDevicePtr();
    if (marker != nullptr)
        profiler_begin_object(marker, &behaviour);
    if (device != nullptr)
        device->BeginProfileEvent(marker != nullptr ? marker->GetName() : "OnRenderImage");

    // Render textures have no managed wrappers yet, so the script sees null
    // for both.
    ScriptingInvocation invocation(behaviour.GetInstance(), method);
    invocation.exceptionContextInstanceID = behaviour.GetInstanceID();
    invocation.AddObject(ScriptingObjectPtr());
    invocation.AddObject(ScriptingObjectPtr());
    invocation.Invoke();

    if (device != nullptr)
        device->EndProfileEvent();
    if (marker != nullptr)
        profiler_end(marker);
}

bool MonoBehaviour::DoGUI(GUILayoutType layout, int skinMode, int displayIndex)
{
    ScriptingMethodPtr method = m_ManagedReference.GetMethod(kScriptMethodGUI);
    if (!HasInstance() || method == nullptr)
        return false;
    IIMGUI* gui = GetIIMGUI();
    if (gui == nullptr)
        return false;
    CallStartIfNeeded();
    if (!IsInstanceValid())
        return false;
    return gui->MonoBehaviourDoGUI(displayIndex, GetObjectGUIState(), int(layout), skinMode, method, PPtr<MonoBehaviour>(this));
}

ObjectGUIState& MonoBehaviour::GetObjectGUIState()
{
    if (m_GUIState == nullptr)
        m_GUIState = OZMAR_NEW(ObjectGUIState, kMemDefault)();
    return *m_GUIState;
}

AudioDSP* MonoBehaviour::GetOrCreateDSP()
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    if (m_AudioCustomFilter == nullptr)
    {
        const GameObject* gameObject = GetGameObjectPtr();
        if (m_ManagedReference.GetMethod(kScriptMethodAudioFilterRead) == nullptr || gameObject == nullptr || !gameObject->IsActive())
            return nullptr;
        m_AudioCustomFilter = audio->CreateAudioCustomFilter(this);
        if (m_AudioCustomFilter == nullptr)
            return nullptr;
    }
    return audio->GetOrCreateDSPFromCustomFilter(m_AudioCustomFilter);
}

AudioDSP* MonoBehaviour::GetDSP()
{
    IAudio* audio = GetIAudio();
    return audio != nullptr && m_AudioCustomFilter != nullptr ? audio->GetDSPFromAudioCustomFilter(m_AudioCustomFilter) : nullptr;
}

void MonoBehaviour::SetByPassOnDSP(bool bypass)
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return;
    if (AudioDSP* dsp = GetOrCreateDSP())
        audio->SetBypassOnDSP(dsp, bypass);
}

void MonoBehaviour::ReleaseHookResources()
{
    if (m_AudioCustomFilter != nullptr)
    {
        if (IAudio* audio = GetIAudio())
            audio->DeleteAudioCustomFilter(m_AudioCustomFilter);
        m_AudioCustomFilter = nullptr;
    }
    if (m_GUIState != nullptr)
        OZMAR_DELETE(m_GUIState, kMemDefault);
}
