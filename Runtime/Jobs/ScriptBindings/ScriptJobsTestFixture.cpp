#include "Runtime/Jobs/ScriptBindings/ScriptJobsTestFixture.h"

#include "Runtime/Jobs/ScriptBindings/JobReflectionData.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

namespace ScriptJobsTesting
{
    namespace
    {
        const char* const kFixtureNamespace = "ScriptJobsFixture";

        std::string TextOf(MonoObject* text)
        {
            return text != nullptr ? std::string(scripting_cpp_string_for(ScriptingStringPtr(reinterpret_cast<MonoString*>(text))).c_str())
                                   : std::string();
        }
    }

    ScriptJobsFixture::ScriptJobsFixture()
        : classes(*scope.manager)
        , image(LoadTestAssembly(SCRIPT_JOBS_FIXTURE_ASSEMBLY))
    {
    }

    ScriptJobsFixture::~ScriptJobsFixture()
    {
        CleanupAllJobReflectionData();
    }

    MonoClass* ScriptJobsFixture::Class(const char* nameSpace, const char* name) const
    {
        return image != nullptr ? mono_class_from_name(image, nameSpace, name) : nullptr;
    }

    MonoObject* ScriptJobsFixture::Call(const char* className, const char* method, std::vector<void*> arguments, std::string* thrown) const
    {
        MonoClass* const klass = Class(kFixtureNamespace, className);
        MonoMethod* const target = klass != nullptr ? mono_class_get_method_from_name(klass, method, int(arguments.size())) : nullptr;
        if (target == nullptr)
        {
            if (thrown != nullptr)
                *thrown = std::string("no method ") + className + "." + method;
            return nullptr;
        }
        MonoObject* exception = nullptr;
        MonoObject* const result = mono_runtime_invoke(target, nullptr, arguments.data(), &exception);
        if (thrown != nullptr)
        {
            thrown->clear();
            if (exception != nullptr)
            {
                MonoClass* const exceptionClass = mono_object_get_class(exception);
                MonoMethod* const message = mono_class_get_method_from_name(mono_get_exception_class(), "get_Message", 0);
                MonoObject* ignored = nullptr;
                MonoObject* const text = message != nullptr ? mono_runtime_invoke(message, exception, nullptr, &ignored) : nullptr;
                *thrown = std::string(mono_class_get_name(exceptionClass)) + ": " + TextOf(text);
            }
        }
        return result;
    }

    std::string ScriptJobsFixture::CallForText(const char* className, const char* method, std::vector<void*> arguments) const
    {
        return TextOf(Call(className, method, arguments));
    }

    JobFence ScriptJobsFixture::CallForFence(
        const char* className, const char* method, std::vector<void*> arguments, std::string* thrown) const
    {
        JobFence fence;
        MonoObject* const boxed = Call(className, method, arguments, thrown);
        if (boxed != nullptr)
            memcpy(&fence, mono_object_unbox(boxed), sizeof(fence));
        return fence;
    }

    JobReflectionData* ScriptJobsFixture::CallForRecord(const char* className, const char* method, std::vector<void*> arguments) const
    {
        std::string thrown;
        MonoObject* const boxed = Call(className, method, arguments, &thrown);
        CHECK_EQUAL("", thrown.c_str());
        void* record = nullptr;
        if (boxed != nullptr)
            memcpy(&record, mono_object_unbox(boxed), sizeof(record));
        return static_cast<JobReflectionData*>(record);
    }

    void* ScriptJobsFixture::TypeObject(const char* nameSpace, const char* name) const
    {
        MonoClass* const klass = Class(nameSpace, name);
        return klass != nullptr ? scripting_class_get_object(klass).GetBackendPointer() : nullptr;
    }
}
