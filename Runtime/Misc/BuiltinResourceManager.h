#pragma once
// BuiltinResourceManager: the engine's own assets (error and clear shaders,
// skinning compute shaders, the default font, primitive meshes, GUI skin
// textures), all kept in one file under fixed identifiers and found by name
// and type. The table is data: a row joins when its class is registered at
// InitializeResources, so rows arrive as the classes land. Objects load on
// first request and may be unloaded and loaded again.

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

#include <stdint.h>
#include <vector>

class BuiltinResourceManager
{
public:
    struct Resource
    {
        const char* name; // static text
        const Ozmar::Type* type;
        int64_t fileID;
        int instanceID;
    };

    // One row of the built-in table; scripts carry their managed namespace.
    struct TableRow
    {
        int64_t fileID;
        const char* name;
        const char* className;
        const char* scriptNamespace;
    };

    BuiltinResourceManager();

    static void StaticInitialize();
    static void StaticDestroy();
    static bool AreResourcesInitialized();

    // InitializeResources, once, at engine start with graphics.
    void InitializeAllResources();
    // Sets the file path, allows every name, registers the table's rows whose
    // classes exist and sorts the entries.
    void InitializeResources();

    // The instance identifier of (the built-in file, fileID); nothing loads.
    int RegisterResource(int64_t fileID, const char* name, const Ozmar::Type* type);
    int RegisterShader(int64_t fileID, const char* name, const char* shaderName);
    int RegisterBuiltinScript(int64_t fileID, const char* className, const char* scriptNamespace);

    // 0 unless an entry has exactly that name and that type.
    int GetResourceInstanceID(const Ozmar::Type* type, const char* name) const;
    // The object of that type or one derived from it, loaded if needed;
    // otherwise the error "The resource <name> could not be loaded from the
    // resource file!" and null.
    Object* GetResource(const Ozmar::Type* type, const char* name);
    template<typename T>
    T* GetBuiltinResource(const char* name) { return static_cast<T*>(GetResource(TypeOf<T>(), name)); }
    // For scripts: the resource of the managed type's engine type, as its
    // managed object when that is of the type or derived from it, else null.
    // An empty path answers the argument exception "Invalid path".
    ScriptingObjectPtr GetScriptingBuiltinResource(ScriptingSystemTypeObjectPtr systemType, const core::string& path, ScriptingExceptionPtr* exception);
    // Unloads a live object; the entry stays.
    void UnloadResource(const Ozmar::Type* type, const char* name);
    // Destroys every live built-in object and forgets the entries.
    void DestroyAllResources();

    const core::string& GetBuiltinFilePath() const { return m_BuiltinFilePath; }
    const std::vector<Resource>& GetEntries() const { return m_Entries; }
    static const TableRow* GetTable(size_t& count);

    BuiltinResourceManager(const BuiltinResourceManager&) = delete;
    BuiltinResourceManager& operator=(const BuiltinResourceManager&) = delete;

private:
    int RegisterResourceInternal(int64_t fileID, const char* name, const Ozmar::Type* type);
    void SortEntries();

    std::vector<Resource> m_Entries;
    core::string m_BuiltinFilePath;
    bool m_AllNamesAllowed;
};

BuiltinResourceManager& GetBuiltinResourceManager();
// The process's manager's GetScriptingBuiltinResource.
ScriptingObjectPtr GetScriptingBuiltinResource(ScriptingSystemTypeObjectPtr systemType, const core::string& path, ScriptingExceptionPtr* exception);
