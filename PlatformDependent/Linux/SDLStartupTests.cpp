#include "PlatformDependent/Linux/SDLStartup.h"

#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

#include <SDL.h>

#include <stdlib.h>

namespace
{
    // A file mapping counts only for its platform; SDL2 reports each mapping with
    // its platform appended.
    const char kFileMapping[] = "03000000aa110000bb22000001000000,File Pad,a:b0,b:b1,platform:Linux,";
    const char kFirstVariableMapping[] = "03000000cc330000dd44000001000000,First Pad,a:b0,b:b1,";
    const char kSecondVariableMapping[] = "03000000ee550000ff66000001000000,Second Pad,a:b0,b:b1,";

    void ReportMappingsAfterStart(const std::string& folder, bool withFile)
    {
        if (withFile)
            WriteTextFile(folder + "/gamecontrollerdb.txt", std::string(kFileMapping) + "\n");
        SetApplicationPath(core::string((folder + "/Player").c_str()));
        const std::string variable = std::string(kFirstVariableMapping) + "\r\n\n" + kSecondVariableMapping;
        setenv("SDL_GAMECONTROLLERCONFIG", variable.c_str(), 1);

        ReportLine("started %d", InitializeSDL() ? 1 : 0);
        const int count = SDL_GameControllerNumMappings();
        for (int index = count - 3; index < count; ++index)
        {
            char* mapping = SDL_GameControllerMappingForIndex(index);
            ReportLine("%s", mapping ? mapping : "<none>");
            SDL_free(mapping);
        }
        ShutdownSDL();
    }

    void StartWithMappingFile(const std::string& folder) { ReportMappingsAfterStart(folder, true); }
    void StartWithoutMappingFile(const std::string& folder) { ReportMappingsAfterStart(folder, false); }
}

INTEGRATION_TEST_SUITE(SDLStartup)
{
    TEST(InitializeSDL_WithTheMappingFile_AddsTheFileThenEachVariableLineInOrder)
    {
        const std::string output = RunSDLScenario(&StartWithMappingFile);
        CHECK_EQUAL(std::string("started 1\n") + kFileMapping + "\n" + kFirstVariableMapping + "platform:Linux\n" + kSecondVariableMapping + "platform:Linux\n", output);
    }

    TEST(InitializeSDL_WithoutTheMappingFile_LeavesTheVariableUnread)
    {
        const std::string output = RunSDLScenario(&StartWithoutMappingFile);
        CHECK_EQUAL(std::string::npos, output.find("First Pad"));
        CHECK_EQUAL(std::string::npos, output.find("Second Pad"));
        CHECK_EQUAL(0u, output.find("started 1\n"));
    }
}
