#pragma once
// Test support of the script job suites: the real runtime with the engine's
// assemblies, their class tables and the job structs' fixture assembly;
// calls of the fixture's static methods; every job record is freed at the
// end.

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Mono/MonoTypes.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"

#include <string>
#include <vector>

struct JobReflectionData;

namespace ScriptJobsTesting
{
    struct ScriptJobsFixture
    {
        ScriptJobsFixture();
        ~ScriptJobsFixture();

        MonoClass* Class(const char* nameSpace, const char* name) const;
        // The static method's result; the name and message of what it
        // threw in thrown ("" when nothing).
        MonoObject* Call(const char* className, const char* method, std::vector<void*> arguments, std::string* thrown = nullptr) const;
        std::string CallForText(const char* className, const char* method, std::vector<void*> arguments) const;
        JobFence CallForFence(const char* className, const char* method, std::vector<void*> arguments, std::string* thrown = nullptr) const;
        JobReflectionData* CallForRecord(const char* className, const char* method, std::vector<void*> arguments) const;
        // The type object of a class of the fixture.
        void* TypeObject(const char* nameSpace, const char* name) const;

        ScriptingManagerTesting::ScopedMonoHandles handles;
        ScriptingManagerTesting::ScopedScriptingManager scope;
        ScriptingManagerTesting::ScopedEngineScriptingClasses classes;
        MonoImage* image;
    };
}
