#include "Runtime/Mono/MonoTestSupport.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Modules/LoadDynamicLibrary.h"
#include "Runtime/Mono/LoadMono.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <sstream>

std::string MonoLines(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    std::string result;
    while (std::getline(lines, line))
    {
        if (line.compare(0, 6, "mono: ") == 0)
            result += line + "\n";
    }
    return result;
}

std::string ManagedText(MonoObject* text)
{
    if (text == nullptr)
        return "(null)";
    char* const utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(text));
    const std::string result = utf8 != nullptr ? utf8 : "";
    mono_ozmar_g_free(utf8);
    return result;
}

std::string TakeFixtureCalls(MonoImage* image)
{
    ScriptingClassPtr calls = image != nullptr ? scripting_class_from_name(image, "FixtureCalls", "Calls") : nullptr;
    ScriptingMethodPtr take = calls != nullptr ? scripting_class_get_method_from_name(calls, "Take", 0) : nullptr;
    if (take == nullptr)
        return "(no fixture)";
    return ManagedText(ScriptingInvocation(take).Invoke().GetBackendPointer());
}

size_t CountBoundMonoFunctions()
{
    size_t bound = 0;
    for (size_t i = 0; i < GetMonoFunctionCount(); ++i)
        bound += GetMonoFunctionTable()[i].get() != nullptr ? 1 : 0;
    return bound;
}

ScopedMonoDataFolder::ScopedMonoDataFolder()
    : m_SavedContentsPath(GetApplicationContentsPath().c_str())
{
    SetApplicationContentsPath(core::string(m_Folder.Path().c_str()));
}

ScopedMonoDataFolder::~ScopedMonoDataFolder()
{
    UnloadMono();
    ScriptingManager::SetScriptingRuntimeVersion(kScriptingRuntimeVersionLatest);
    SetApplicationContentsPath(core::string(m_SavedContentsPath.c_str()));
}

bool ScopedMonoDataFolder::Place(const char* library, const std::string& relativePath) const
{
    std::ifstream input(library, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    return !bytes.empty() && WriteTextFile(m_Folder.Join(relativePath), bytes);
}

namespace
{
    const char kFreshTestProcessVariable[] = "OZMAR_FRESH_TEST_PROCESS";
}

bool IsFreshTestProcess()
{
    return getenv(kFreshTestProcessVariable) != nullptr;
}

std::string RunAloneInFreshTestProcess(const char* testName)
{
    return ChildOutputOrFailure(RunExecutable("/proc/self/exe", { "-runNativeTests", testName }, { { kFreshTestProcessVariable, "1" } }));
}

void RunAloneInFreshTestProcessAndCheck(const char* testName)
{
    const std::string output = RunAloneInFreshTestProcess(testName);
    CHECK_EQUAL(std::string::npos, output.find("child failed"));
    if (output.find("child failed") != std::string::npos)
        printf("%s\n", output.c_str());
}

RecordedProfilerSelection gRecordedProfilerSelection = { -1, nullptr };

void RecordProfilerEvents(int events)
{
    gRecordedProfilerSelection.events = events;
}

void RecordProfilerCallFilter(MonoProfilerHandle, MonoProfilerCallInstrumentationFilterCallback filter)
{
    gRecordedProfilerSelection.filter = filter;
}
