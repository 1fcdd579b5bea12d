#include "Runtime/Misc/BuiltinResourceManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <algorithm>
#include <string.h>

namespace
{
    BuiltinResourceManager* gBuiltinResourceManager = nullptr;
    bool gAreResourcesInitialized = false;

    profiling::Marker gInitializeMarker(15, "Initialize All BuiltinResources", 0);

    // Made empty at run-time start, freed at its clean-up.
    RegisterRuntimeInitializeAndCleanup gManagerLifetime([](void*) { BuiltinResourceManager::StaticInitialize(); },
        [](void*) { BuiltinResourceManager::StaticDestroy(); }, 0);

    // What may load before InitializeResources has run.
    const char* const kMustLoadBuiltinResources[] = { "Soft.psd", "Default-Material.mat" };

    const BuiltinResourceManager::TableRow kTable[] = {
        { 17, "Internal-ErrorShader.shader", "Shader", nullptr },
        { 68, "Internal-Clear.shader", "Shader", nullptr },
        { 69, "Internal-Colored.shader", "Shader", nullptr },
        { 300, "Internal-Skinning.compute", "ComputeShader", nullptr },
        { 301, "Internal-BlendShape.compute", "ComputeShader", nullptr },
        { 10001, "Soft.psd", "Texture2D", nullptr },
        { 10100, "Arial.ttf", "Material", nullptr },
        { 10101, "Font.shader", "Shader", nullptr },
        { 10102, "Arial.ttf", "Font", nullptr },
        { 10103, "Arial.ttf", "Texture2D", nullptr },
        { 10200, "Sphere.fbx", "Mesh", nullptr },
        { 10202, "Cube.fbx", "Mesh", nullptr },
        { 10203, "Cylinder.fbx", "Mesh", nullptr },
        { 10204, "Plane.fbx", "Mesh", nullptr },
        { 10205, "Capsule.fbx", "Mesh", nullptr },
        { 10206, "New-Cylinder.fbx", "Mesh", nullptr },
        { 10207, "New-Sphere.fbx", "Mesh", nullptr },
        { 10208, "New-Capsule.fbx", "Mesh", nullptr },
        { 10209, "New-Plane.fbx", "Mesh", nullptr },
        { 10210, "Quad.fbx", "Mesh", nullptr },
        { 10211, "icosphere.fbx", "Mesh", nullptr },
        { 10212, "icosahedron.fbx", "Mesh", nullptr },
        { 10213, "pyramid.fbx", "Mesh", nullptr },
        { 10401, "EscToExit_back.png", "Texture2D", nullptr },
        { 10402, "EscToExit_text.png", "Texture2D", nullptr },
        { 10403, "OzmarSplash-cube.png", "Texture2D", nullptr },
        { 10404, "OzmarSplash-cube.png", "Sprite", nullptr },
        { 10411, "WarningSign.psd", "Texture2D", nullptr },
        { 10755, "PerformanceTools/FrameDebuggerRenderTargetDisplay.shader", "Shader", nullptr },
        { 10756, "PerformanceTools/FrameDebuggerRenderTargetDisplay.mat", "Material", nullptr },
        { 11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour", nullptr },
        { 11001, "GameSkin/box.png", "Texture2D", nullptr },
        { 11002, "GameSkin/button active.png", "Texture2D", nullptr },
        { 11003, "GameSkin/button hover.png", "Texture2D", nullptr },
        { 11004, "GameSkin/button on hover.png", "Texture2D", nullptr },
        { 11005, "GameSkin/button on.png", "Texture2D", nullptr },
        { 11006, "GameSkin/button.png", "Texture2D", nullptr },
        { 11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D", nullptr },
        { 11008, "GameSkin/horizontal scrollbar.png", "Texture2D", nullptr },
        { 11009, "GameSkin/horizontalslider.png", "Texture2D", nullptr },
        { 11010, "GameSkin/slider thumb active.png", "Texture2D", nullptr },
        { 11011, "GameSkin/slider thumb.png", "Texture2D", nullptr },
        { 11012, "GameSkin/slidert humb hover.png", "Texture2D", nullptr },
        { 11013, "GameSkin/toggle active.png", "Texture2D", nullptr },
        { 11014, "GameSkin/toggle hover.png", "Texture2D", nullptr },
        { 11015, "GameSkin/toggle on hover.png", "Texture2D", nullptr },
        { 11016, "GameSkin/toggle on.png", "Texture2D", nullptr },
        { 11017, "GameSkin/toggle on active.png", "Texture2D", nullptr },
        { 11018, "GameSkin/toggle.png", "Texture2D", nullptr },
        { 11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D", nullptr },
        { 11020, "GameSkin/vertical scrollbar.png", "Texture2D", nullptr },
        { 11021, "GameSkin/verticalslider.png", "Texture2D", nullptr },
        { 11022, "GameSkin/window on.png", "Texture2D", nullptr },
        { 11023, "GameSkin/window.png", "Texture2D", nullptr },
        { 11024, "GameSkin/textfield.png", "Texture2D", nullptr },
        { 11025, "GameSkin/textfield on.png", "Texture2D", nullptr },
        { 11026, "GameSkin/textfield hover.png", "Texture2D", nullptr },
        { 11993, "TemplateAsset", "MonoScript", "OzmarEngine.Weftpane" },
        { 11995, "VisualTreeAsset", "MonoScript", "OzmarEngine.Weftpane" },
        { 11998, "StyleSheet", "MonoScript", "OzmarEngine.Weftpane" },
        { 12001, "GUISkin", "MonoScript", "OzmarEngine" },
        { 13312, "Tile", "MonoScript", "OzmarEngine.Tilemaps" },
        { 13313, "TileBase", "MonoScript", "OzmarEngine.Tilemaps" },
        { 15000, "VR/OzmarSplash-HolographicTrackingLoss.png", "Texture2D", nullptr },
        { 19000, "TextSettings", "MonoScript", "OzmarEngine.TextCore" },
        { 19001, "FontAsset", "MonoScript", "OzmarEngine.TextCore" },
        { 19002, "TextSpriteAsset", "MonoScript", "OzmarEngine.TextCore" },
        { 19003, "TextGradientPreset", "MonoScript", "OzmarEngine.TextCore" },
        { 19004, "TextStyleSheet", "MonoScript", "OzmarEngine.TextCore" },
    };

    int PersistentTypeIDOf(const Ozmar::Type* type)
    {
        return type != nullptr ? type->GetPersistentTypeID() : -1;
    }

    // Name byte-wise, then the type's persistent identifier.
    bool EntryLess(const BuiltinResourceManager::Resource& a, const BuiltinResourceManager::Resource& b)
    {
        const int byName = strcmp(a.name, b.name);
        if (byName != 0)
            return byName < 0;
        return PersistentTypeIDOf(a.type) < PersistentTypeIDOf(b.type);
    }

    bool IsMustLoadName(const char* name)
    {
        for (const char* allowed : kMustLoadBuiltinResources)
        {
            if (strcmp(allowed, name) == 0)
                return true;
        }
        return false;
    }

    void ReportNotLoadable(const char* name)
    {
        core::string message("The resource ", kMemString);
        message += name;
        message += " could not be loaded from the resource file!";
        DebugStringToFile(message.c_str(), __FILE__, __LINE__, -1, kError);
    }
}

BuiltinResourceManager::BuiltinResourceManager()
    : m_BuiltinFilePath(kMemResource)
    , m_AllNamesAllowed(false)
{
}

void BuiltinResourceManager::StaticInitialize()
{
    if (gBuiltinResourceManager == nullptr)
        gBuiltinResourceManager = OZMAR_NEW(BuiltinResourceManager, kMemResource)();
}

void BuiltinResourceManager::StaticDestroy()
{
    OZMAR_DELETE(gBuiltinResourceManager, kMemResource);
    gBuiltinResourceManager = nullptr;
    gAreResourcesInitialized = false;
}

bool BuiltinResourceManager::AreResourcesInitialized()
{
    return gAreResourcesInitialized;
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    BuiltinResourceManager::StaticInitialize();
    return *gBuiltinResourceManager;
}

const BuiltinResourceManager::TableRow* BuiltinResourceManager::GetTable(size_t& count)
{
    count = sizeof(kTable) / sizeof(kTable[0]);
    return kTable;
}

void BuiltinResourceManager::InitializeAllResources()
{
    profiler_begin(&gInitializeMarker);
    InitializeResources();
    gAreResourcesInitialized = true;
    profiler_end(&gInitializeMarker);
}

void BuiltinResourceManager::InitializeResources()
{
    m_BuiltinFilePath = "Library/ozmar default resources";
    m_AllNamesAllowed = true;
    for (const TableRow& row : kTable)
    {
        const Ozmar::Type* type = Ozmar::Type::FindTypeByName(row.className);
        if (type == nullptr)
            continue;
        if (row.scriptNamespace != nullptr)
            RegisterBuiltinScript(row.fileID, row.name, row.scriptNamespace);
        else
            RegisterResource(row.fileID, row.name, type);
    }
    SortEntries();
}

void BuiltinResourceManager::SortEntries()
{
    std::stable_sort(m_Entries.begin(), m_Entries.end(), EntryLess);
}

int BuiltinResourceManager::RegisterResourceInternal(int64_t fileID, const char* name, const Ozmar::Type* type)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    const int instanceID = manager != nullptr ? manager->GetInstanceIDFromPathAndFileID(m_BuiltinFilePath, fileID) : 0;
    // Kept in lookup order, so registrations after start-up are found too.
    const Resource entry{ name, type, fileID, instanceID };
    m_Entries.insert(std::upper_bound(m_Entries.begin(), m_Entries.end(), entry, EntryLess), entry);
    return instanceID;
}

int BuiltinResourceManager::RegisterResource(int64_t fileID, const char* name, const Ozmar::Type* type)
{
    return RegisterResourceInternal(fileID, name, type);
}

int BuiltinResourceManager::RegisterShader(int64_t fileID, const char* name, const char*)
{
    return RegisterResourceInternal(fileID, name, Ozmar::Type::FindTypeByName("Shader"));
}

int BuiltinResourceManager::RegisterBuiltinScript(int64_t fileID, const char* className, const char*)
{
    return RegisterResourceInternal(fileID, className, Ozmar::Type::FindTypeByName("MonoScript"));
}

int BuiltinResourceManager::GetResourceInstanceID(const Ozmar::Type* type, const char* name) const
{
    const Resource key{ name, type, 0, 0 };
    std::vector<Resource>::const_iterator found = std::lower_bound(m_Entries.begin(), m_Entries.end(), key, EntryLess);
    if (found == m_Entries.end() || strcmp(found->name, name) != 0)
        return 0;
    if (found->type != nullptr && PersistentTypeIDOf(found->type) != PersistentTypeIDOf(type))
        return 0;
    return found->instanceID;
}

Object* BuiltinResourceManager::GetResource(const Ozmar::Type* type, const char* name)
{
    if (!m_AllNamesAllowed && !IsMustLoadName(name))
        return nullptr;
    const int instanceID = GetResourceInstanceID(type, name);
    if (instanceID != 0)
    {
        Object* object = Object::LookUpInstanceID(instanceID);
        if (object == nullptr)
            object = ReadObjectFromPersistentManager(instanceID);
        if (object != nullptr && type != nullptr && object->GetType()->IsDerivedFrom(type))
            return object;
    }
    ReportNotLoadable(name);
    return nullptr;
}

ScriptingObjectPtr BuiltinResourceManager::GetScriptingBuiltinResource(ScriptingSystemTypeObjectPtr systemType, const core::string& path,
    ScriptingExceptionPtr* exception)
{
    ScriptingExceptionPtr unused;
    if (exception == nullptr)
        exception = &unused;
    if (path.empty())
    {
        *exception = Scripting::CreateArgumentException("%s", "Invalid path");
        return nullptr;
    }
    const ScriptingClassPtr requested = scripting_class_from_systemtypeinstance(systemType);
    Object* object = GetResource(Scripting::GetTypeFromScriptingClass(requested), path.c_str());
    const ScriptingObjectPtr managed = Scripting::ScriptingWrapperFor(object);
    if (managed.IsNull())
        return nullptr;
    const ScriptingClassPtr klass = scripting_object_get_class(managed);
    return klass == requested || scripting_class_has_parent(klass, requested) ? managed : ScriptingObjectPtr();
}

ScriptingObjectPtr GetScriptingBuiltinResource(ScriptingSystemTypeObjectPtr systemType, const core::string& path, ScriptingExceptionPtr* exception)
{
    return GetBuiltinResourceManager().GetScriptingBuiltinResource(systemType, path, exception);
}

void BuiltinResourceManager::UnloadResource(const Ozmar::Type* type, const char* name)
{
    const int instanceID = GetResourceInstanceID(type, name);
    Object* object = instanceID != 0 ? Object::LookUpInstanceID(instanceID) : nullptr;
    if (object != nullptr)
        UnloadObject(object);
}

void BuiltinResourceManager::DestroyAllResources()
{
    for (const Resource& entry : m_Entries)
    {
        Object* object = entry.instanceID != 0 ? Object::LookUpInstanceID(entry.instanceID) : nullptr;
        if (object != nullptr)
            DestroySingleObject(object);
    }
    std::vector<Resource>().swap(m_Entries);
    gAreResourcesInitialized = false;
}
