#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"

#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferencesRegistry.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/Scripting/ScopedThreadAttach.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingGC.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"

#include <stdlib.h>

#include <thread>

namespace SerializationTesting
{
    namespace
    {
        using namespace StreamedBinaryTestSupport;

        struct Assembly
        {
            const char* name;
            const char* path;
            int32_t kind;
        };

        const Assembly kAssemblies[] = {
            { "OzmarEngine.CoreModule.dll", ENGINE_MANAGED_FOLDER "/OzmarEngine.CoreModule.dll", 2 },
            { "OzmarEngine.dll", ENGINE_MANAGED_FOLDER "/OzmarEngine.dll", 2 },
            { kFixtureAssembly, SERIALIZATION_FIXTURE_ASSEMBLY, 16 },
            { "OzmarEngine.IMGUIModule.dll", ENGINE_MANAGED_FOLDER "/OzmarEngine.IMGUIModule.dll", 2 },
        };
        const size_t kFixtureIndex = 2;

        struct StoredAssemblyList : LaidOutBytesBase<StoredAssemblyList>
        {
        };

        // A run over a moving collector asks for a full collection after
        // every reference entry a reader creates, so that an entry the
        // registry keeps where the collector cannot see it is lost or moved.
        bool CollectAtEveryReferenceEntry()
        {
            const char* asked = getenv("OZMAR_TEST_COLLECT_AT_REFERENCE_ENTRIES");
            return asked != nullptr && asked[0] == '1';
        }
    }

    ScopedSerializationScripts::ScopedSerializationScripts()
    {
        if (MonoLayerRuntime().domain == nullptr)
            return;
        manager = static_cast<MonoManager*>(BaseObjectInternal::NewObject<MonoManager>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(manager);
        manager->Reset();

        // The manager's stored form: no scripts, then the names and kinds.
        StoredAssemblyList stored;
        stored.Int(0).Int(int32_t(sizeof(kAssemblies) / sizeof(kAssemblies[0])));
        for (const Assembly& assembly : kAssemblies)
            stored.String(assembly.name);
        stored.Int(int32_t(sizeof(kAssemblies) / sizeof(kAssemblies[0])));
        for (const Assembly& assembly : kAssemblies)
            stored.Int(assembly.kind);
        ObjectAsValue<MonoManager> of { *manager };
        ReadTypeFromBytes(of, stored.bytes);

        loaded = true;
        for (size_t i = 0; i < sizeof(kAssemblies) / sizeof(kAssemblies[0]); ++i)
            loaded = manager->LoadAssembly(core::string(kAssemblies[i].path), i) && loaded;
        if (loaded)
            manager->RebuildCommonMonoClasses();
        if (CollectAtEveryReferenceEntry())
            SetManagedReferenceEntryCreatedHook(&CollectAllGarbage);
    }

    ScopedSerializationScripts::~ScopedSerializationScripts()
    {
        if (CollectAtEveryReferenceEntry())
            SetManagedReferenceEntryCreatedHook(nullptr);
        if (manager != nullptr)
            DestroySingleObject(manager);
    }

    ScriptingImagePtr FixtureImage()
    {
        MonoManager* manager = GetMonoManagerPtr();
        return manager != nullptr ? manager->GetAssemblyImage(int(kFixtureIndex)) : nullptr;
    }

    ScriptingClassPtr FixtureClass(const char* name)
    {
        ScriptingImagePtr image = FixtureImage();
        if (image == nullptr)
            return nullptr;
        const char* slash = strchr(name, '/');
        if (slash == nullptr)
            return scripting_class_from_name(image, kFixtureNamespace, name);
        const std::string outerName(name, slash);
        ScriptingClassPtr outer = scripting_class_from_name(image, kFixtureNamespace, outerName.c_str());
        if (outer == nullptr)
            return nullptr;
        dynamic_array<ScriptingClassPtr> nested(kMemTempAlloc);
        scripting_class_get_nested_types(outer, nested);
        for (ScriptingClassPtr klass : nested)
        {
            if (strcmp(scripting_class_get_name(klass), slash + 1) == 0)
                return klass;
        }
        return nullptr;
    }

    ScriptingClassPtr GlobalFixtureClass(const char* name)
    {
        ScriptingImagePtr image = FixtureImage();
        return image != nullptr ? scripting_class_from_name(image, "", name) : nullptr;
    }

    ScriptingClassPtr CoreLibraryClass(const char* nameSpace, const char* name)
    {
        ScriptingImagePtr corlib = scripting_get_corlib();
        return corlib != nullptr ? scripting_class_from_name(corlib, nameSpace, name) : nullptr;
    }

    ScriptingClassPtr EngineClass(const char* nameSpace, const char* name)
    {
        MonoManager* manager = GetMonoManagerPtr();
        ScriptingImagePtr image = manager != nullptr ? manager->GetAssemblyImage(0) : nullptr;
        return image != nullptr ? scripting_class_from_name(image, nameSpace, name) : nullptr;
    }

    ScriptingObjectPtr NewInstance(ScriptingClassPtr klass)
    {
        if (klass == nullptr)
            return nullptr;
        if (scripting_class_is_valuetype(klass))
            return scripting_object_new(klass);
        ScriptingExceptionPtr exception;
        ScriptingObjectPtr object = scripting_object_new_and_invoke_default_constructor(klass, &exception);
        return exception.IsNull() ? object : ScriptingObjectPtr();
    }

    ScriptingObjectPtr InvokeStaticMethod(ScriptingClassPtr klass, const char* name)
    {
        ScriptingMethodPtr method = klass != nullptr ? scripting_class_get_method_from_name(klass, name, 0) : nullptr;
        if (method == nullptr)
            return ScriptingObjectPtr();
        ScriptingInvocation invocation(method);
        ScriptingExceptionPtr exception;
        ScriptingObjectPtr result = invocation.Invoke(&exception);
        return exception.IsNull() ? result : ScriptingObjectPtr();
    }

    ScriptingFieldPtr FieldNamed(ScriptingObjectPtr object, const char* name)
    {
        for (ScriptingClassPtr klass = object.IsNull() ? nullptr : scripting_object_get_class(object); klass != nullptr;
             klass = scripting_class_get_parent(klass))
        {
            if (ScriptingFieldPtr field = scripting_class_get_field_from_name(klass, name))
                return field;
        }
        return nullptr;
    }

    void* FieldAddress(ScriptingObjectPtr object, const char* name)
    {
        ScriptingFieldPtr field = FieldNamed(object, name);
        if (field == nullptr)
            return nullptr;
        return reinterpret_cast<char*>(object.GetBackendPointer()) + scripting_field_get_offset(field);
    }

    ScriptingObjectPtr ReadReferenceField(ScriptingObjectPtr object, const char* name)
    {
        return ReadField<MonoObject*>(object, name);
    }

    bool WriteReferenceField(ScriptingObjectPtr object, const char* name, ScriptingObjectPtr value)
    {
        void* address = FieldAddress(object, name);
        if (address == nullptr)
            return false;
        mono_gc_wbarrier_set_field(nullptr, address, value.GetBackendPointer());
        return true;
    }

    bool WriteStringField(ScriptingObjectPtr object, const char* name, const char* utf8)
    {
        return WriteReferenceField(object, name, scripting_string_new(utf8).ToScriptingObject());
    }

    std::string ReadStringField(ScriptingObjectPtr object, const char* name)
    {
        MonoString* text = ReadField<MonoString*>(object, name);
        return scripting_cpp_string_for(ScriptingStringPtr(text)).c_str();
    }

    bool SameReference(ScriptingObjectPtr a, ScriptingObjectPtr b)
    {
        return a.GetBackendPointer() == b.GetBackendPointer();
    }

    ScopedHandle::ScopedHandle(ScriptingObjectPtr object, bool weak)
        : handle(weak ? mono_gchandle_new_weakref(object.GetBackendPointer(), false) : mono_gchandle_new(object.GetBackendPointer(), false))
    {
    }

    ScopedHandle::~ScopedHandle()
    {
        mono_gchandle_free(handle);
    }

    ScriptingObjectPtr ScopedHandle::Target() const
    {
        return mono_gchandle_get_target(handle);
    }

    void CollectAllGarbage()
    {
        scripting_gc_collect(scripting_gc_maxgeneration());
    }

    void RunOnAttachedWorker(const std::function<void()>& block)
    {
        MonoDomain* domain = mono_domain_get();
        std::thread worker([&block, domain] {
            ScopedThreadAttach attach(domain);
            block();
        });
        worker.join();
    }

    bool FuzzSerializationScriptsLoaded(void (*afterLoading)())
    {
        static ScopedSerializationScripts* scripts = nullptr;
        if (scripts == nullptr)
        {
            scripts = new ScopedSerializationScripts();
            if (scripts->loaded)
            {
                ClearTransferFunctionScriptingTraitsCache();
                AddCommonTransferFunctionsToScriptingTraitsCache();
                if (afterLoading != nullptr)
                    afterLoading();
            }
        }
        return scripts->loaded;
    }
}
