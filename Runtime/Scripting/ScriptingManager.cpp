#include "Runtime/Scripting/ScriptingManager.h"

#include "External/MonoLayer/MonoLayerAssemblyName.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/BaseClasses/TypeContainer.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"

#include <string.h>

#include <algorithm>

class Collision;
class Collision2D;

namespace
{
    // Set on the main thread during start-up, before other threads read it.
    ScriptingRuntimeVersion s_ScriptingRuntimeVersion = kScriptingRuntimeVersionLatest;

    const char* const kEngineAssemblyName = "OzmarEngine.dll";
    const char* const kEngineNameSpace = "OzmarEngine";
    const char* const kCoreLibraryAssemblyName = "mscorlib.dll";
    const int kUnknownAssemblyType = 32;

    // Where a native class's managed class is looked for in its module's
    // assembly, first hit wins.
    const char* const kNativeClassNamespaces[] = {
        "OzmarEngine",
        "OzmarEngine.Audio",
        "OzmarEngine.Playables",
        "OzmarEngine.Playables.Audio",
        "OzmarEngine.O2D",
        "OzmarEngine.AI",
        "OzmarEngine.Profiling",
        "OzmarEngine.XR",
        "OzmarEngine.Rendering",
        "OzmarEngine.Animations",
        "OzmarEngine.Tilemaps",
        "OzmarEngine.Experimental.O2D",
        "OzmarEngine.Video",
        "OzmarEngine.Experimental.VFX",
    };

    bool IsEngineAssemblyType(int32_t kind)
    {
        return (kind & 6) != 0;
    }

    ScriptingClassPtr FindScriptingClassForClassName(const char* className, const char* moduleName)
    {
        const core::string assembly = Format("OzmarEngine.%sModule.dll", moduleName);
        for (const char* nameSpace : kNativeClassNamespaces)
        {
            if (ScriptingClassPtr klass = scripting_class_from_fullname(assembly.c_str(), nameSpace, className))
                return klass;
        }
        return nullptr;
    }

    // A class of the native name that is no engine object does not count.
    ScriptingClassPtr FindScriptingClassForNativeType(const Ozmar::Type& type, ScriptingClassPtr engineObjectClass)
    {
        ScriptingClassPtr klass = FindScriptingClassForClassName(type.GetName(), type.GetModule());
        if (klass == nullptr || engineObjectClass == nullptr)
            return nullptr;
        if (klass != engineObjectClass && !scripting_class_is_subclass_of(klass, engineObjectClass))
            return nullptr;
        return klass;
    }

    // The image of a name that is not in the lists, from the runtime's loaded assemblies.
    ScriptingImagePtr FindLoadedAssemblyImage(const core::string& assemblyName)
    {
        const char* const text = assemblyName.c_str();
        const char* const dot = strrchr(text, '.');
        const bool dll = dot != nullptr && strcmp(dot + 1, "dll") == 0;
        const core::string name(text, dll ? size_t(dot - text) : assemblyName.size(), kMemTempAlloc);
        MonoLayerAssemblyNameRecord record;
        memset(&record, 0, sizeof(record));
        MonoAssemblyName* const parsed = reinterpret_cast<MonoAssemblyName*>(&record);
        if (!mono_assembly_name_parse(name.c_str(), parsed))
            return nullptr;
        MonoAssembly* const assembly = mono_assembly_loaded(parsed);
        mono_assembly_name_free(parsed);
        return assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }

    bool ClassLess(const std::pair<ScriptingClassPtr, const Ozmar::Type*>& a, const std::pair<ScriptingClassPtr, const Ozmar::Type*>& b)
    {
        return reinterpret_cast<uintptr_t>(a.first) < reinterpret_cast<uintptr_t>(b.first);
    }
}

ScriptingManager::ScriptingManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_AssemblyNames(kMemScriptManager)
    , m_AssemblyTypes(kMemScriptManager)
    , m_ScriptImages(kMemScriptManager)
    , m_MonoScriptManager(kMemScriptManager)
    , m_CommonScriptingClasses()
    , m_NativeTypeToScriptingClass(kMemScriptManager)
    , m_ScriptCaches(kMemScriptManager)
    , m_ScriptingClassToNativeType(kMemScriptManager)
{
    SetManagerPtrInContext(ManagerContext::kMonoManager, this);
}

ScriptingManager::~ScriptingManager()
{
}

bool ScriptingManager::IsTrustedToken(const core::string&)
{
    return false;
}

void ScriptingManager::RebuildNativeTypeToScriptingClass()
{
    RebuildNativeTypeToScriptingClass(TypeManager::Get(), *TypeOf<Object>(), RTTI::GetRuntimeTypes().count);
}

void ScriptingManager::RebuildNativeTypeToScriptingClass(const TypeManager& registry, const Ozmar::Type& objectType, uint32_t runtimeTypeCount)
{
    dynamic_array<const Ozmar::Type*> objectTypes(kMemTempAlloc);
    registry.FindAllRTTIDerivedTypes(&objectType, objectTypes, false);

    m_NativeTypeToScriptingClass.clear_dealloc();
    m_NativeTypeToScriptingClass.resize_initialized(runtimeTypeCount);
    m_ScriptingClassToNativeType.resize_uninitialized(0);

    ScriptingClassPtr engineObjectClass = scripting_class_from_fullname(kEngineAssemblyName, kEngineNameSpace, "Object");

    // Index order visits a base before the types derived from it, so a type
    // without a class of its own takes its base's nearest class, already set.
    for (const Ozmar::Type* type : objectTypes)
    {
        ScriptingClassPtr klass = FindScriptingClassForNativeType(*type, engineObjectClass);
        if (klass != nullptr)
            m_ScriptingClassToNativeType.push_back(ClassAndType(klass, type));
        const uint32_t index = type->GetRuntimeTypeIndex();
        if (index >= runtimeTypeCount)
            continue;
        if (klass == nullptr && type != &objectType && type->GetBaseClass() != nullptr)
        {
            const uint32_t baseIndex = type->GetBaseClass()->GetRuntimeTypeIndex();
            klass = baseIndex < runtimeTypeCount ? m_NativeTypeToScriptingClass[baseIndex] : nullptr;
        }
        m_NativeTypeToScriptingClass[index] = klass;
    }
    const size_t objectPairCount = m_ScriptingClassToNativeType.size();

    AddOutOfHierarchyNativeTypeToScriptingClass(TypeOf<Collision>(), FindScriptingClassForClassName("Collision", "Physics"));
    AddOutOfHierarchyNativeTypeToScriptingClass(TypeOf<Collision2D>(), FindScriptingClassForClassName("Collision2D", "Physics2D"));
    const CommonScriptingClasses& common = m_CommonScriptingClasses;
    AddOutOfHierarchyNativeTypeToScriptingClass(TypeOf<bool>(), common.boolean);
    AddOutOfHierarchyNativeTypeToScriptingClass(TypeOf<int>(), common.int32);
    AddOutOfHierarchyNativeTypeToScriptingClass(TypeOf<float>(), common.single);

    // For a class several types claim, the first pair (lowest runtime type
    // index, then the order above) stays. Object pairs are marked by their
    // position before sorting.
    dynamic_array<std::pair<ClassAndType, bool> > marked(kMemTempAlloc);
    marked.reserve(m_ScriptingClassToNativeType.size());
    for (size_t i = 0; i < m_ScriptingClassToNativeType.size(); ++i)
        marked.push_back(std::make_pair(m_ScriptingClassToNativeType[i], i < objectPairCount));
    std::stable_sort(marked.begin(), marked.end(),
        [](const std::pair<ClassAndType, bool>& a, const std::pair<ClassAndType, bool>& b) { return ClassLess(a.first, b.first); });
    m_ScriptingClassToNativeType.resize_uninitialized(0);
    for (const std::pair<ClassAndType, bool>& entry : marked)
    {
        if (!m_ScriptingClassToNativeType.empty() && m_ScriptingClassToNativeType.back().first == entry.first.first)
            continue;
        m_ScriptingClassToNativeType.push_back(entry.first);
        // Only the kept type goes into the class's user data, so the
        // component search and the reverse map agree.
        if (entry.second)
            scripting_class_set_ozmarclassinformation(entry.first.first, entry.first.second);
    }
}

const Ozmar::Type* ScriptingManager::NativeTypeForScriptingClass(ScriptingClassPtr klass) const
{
    const ClassAndType key(klass, nullptr);
    const ClassAndType* found = std::lower_bound(m_ScriptingClassToNativeType.begin(), m_ScriptingClassToNativeType.end(), key, ClassLess);
    if (found == m_ScriptingClassToNativeType.end() || found->first != klass)
        return nullptr;
    return found->second;
}

void ScriptingManager::AddOutOfHierarchyNativeTypeToScriptingClass(const Ozmar::Type* type, ScriptingClassPtr klass)
{
    if (klass != nullptr)
        m_ScriptingClassToNativeType.push_back(ClassAndType(klass, type));
}

MonoScriptCache* ScriptingManager::GetMonoScriptCache(int64_t key) const
{
    core::hash_map<int64_t, MonoScriptCache*>::const_iterator found = m_ScriptCaches.find(key);
    return found != m_ScriptCaches.end() ? found->second : nullptr;
}

void ScriptingManager::RegisterScriptCache(MonoScriptCache* cache)
{
    if (cache == nullptr)
        return;
    m_ScriptCaches.insert(cache->GetKey(), cache);
}

void ScriptingManager::NotifyScriptCacheRelease(int64_t key)
{
    core::hash_map<int64_t, MonoScriptCache*>::iterator found = m_ScriptCaches.find(key);
    if (found == m_ScriptCaches.end())
        return;
    MonoScriptCache* const cache = found->second;
    if (cache->RefCount() > 1)
        return;
    m_ScriptCaches.erase(found);
    cache->Release();
}

core::string ScriptingManager::GetAssemblyName(int index) const
{
    if (index < 0 || size_t(index) >= m_ScriptImages.size() || size_t(index) >= m_AssemblyNames.size() || m_ScriptImages[index] == nullptr)
        return core::string(kMemString);
    return m_AssemblyNames[index];
}

int ScriptingManager::GetAssemblyType(int index) const
{
    if (index < 0 || size_t(index) >= m_AssemblyTypes.size())
        return kUnknownAssemblyType;
    return m_AssemblyTypes[index];
}

int ScriptingManager::GetAssemblyIndexFromAssemblyName(const core::string& name) const
{
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (m_AssemblyNames[i] == name)
            return int(i);
    }
    return -1;
}

ScriptingClassPtr ScriptingManager::GetMonoClassWithAssemblyName(const core::string& name, const core::string& nameSpace, const core::string& assemblyName) const
{
    if (mono_class_from_name == nullptr)
        return nullptr;

    int index = -1;
    ScriptingImagePtr image = nullptr;
    if (assemblyName == kCoreLibraryAssemblyName)
        image = scripting_get_corlib();
    else
    {
        index = GetAssemblyIndexFromAssemblyName(assemblyName);
        if (index == -1)
            image = FindLoadedAssemblyImage(assemblyName);
        else if (size_t(index) < m_ScriptImages.size())
            image = m_ScriptImages[index];
    }
    if (image == nullptr)
        return nullptr;
    if (ScriptingClassPtr klass = scripting_class_from_name(image, nameSpace.c_str(), name.c_str()))
        return klass;

    mono_ozmar_loader_get_last_error_and_error_prepare_exception();
    if (index != 0)
        return nullptr;
    for (size_t i = 1; i < m_ScriptImages.size(); ++i)
    {
        if (m_ScriptImages[i] == nullptr || !IsEngineAssemblyType(GetAssemblyType(int(i))))
            continue;
        if (ScriptingClassPtr klass = scripting_class_from_name(m_ScriptImages[i], nameSpace.c_str(), name.c_str()))
            return klass;
    }
    return nullptr;
}

void ScriptingManager::SetScriptingRuntimeVersion(ScriptingRuntimeVersion version)
{
    s_ScriptingRuntimeVersion = version;
}

ScriptingRuntimeVersion ScriptingManager::GetScriptingRuntimeVersion()
{
    return s_ScriptingRuntimeVersion;
}

ScriptingManager& GetScriptingManager()
{
    return *GetScriptingManagerPtr();
}

ScriptingManager* GetScriptingManagerPtr()
{
    return static_cast<ScriptingManager*>(GetManagerPtrFromContext(ManagerContext::kMonoManager));
}
