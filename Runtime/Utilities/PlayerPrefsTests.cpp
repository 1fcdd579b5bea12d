#include "Runtime/Utilities/PlayerPrefs.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

// The front loads once per process and caches its path, so every scenario
// runs in a child process whose home folder is a fresh temporary folder.
namespace
{
    const char kPrefsFile[] = "/home/.config/ozmar3d/unknown/unknown/prefs";

    struct Scenario
    {
        std::string folder;
        void (*body)(const std::string& prefsPath);
    };

    void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
    void Report(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        vprintf(format, arguments);
        va_end(arguments);
        fflush(stdout);
    }

    void RunScenarioInChild(void* userData)
    {
        const Scenario& scenario = *static_cast<const Scenario*>(userData);
        // Console text goes to standard output, not to the test reporter.
        SetLogEntryHandler(nullptr);
        CloseConsole();
        setenv("HOME", (scenario.folder + "/home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        scenario.body(scenario.folder + kPrefsFile);
    }

    std::string RunScenario(const ScopedTemporaryFolder& folder, void (*body)(const std::string& prefsPath))
    {
        Scenario scenario = { folder.Path(), body };
        const ChildProcessResult result = RunInChildProcess(&RunScenarioInChild, &scenario);
        if (!result.exited || result.exitCode != 0)
            return "child failed: " + result.output;
        return result.output;
    }

    size_t CountOccurrences(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    const char kStoredPrefs[] =
        "<ozmar_prefs version_major=\"1\" version_minor=\"1\">\n"
        "\t<pref name=\"Screenmanager Resolution Width\" type=\"int\">1280</pref>\n"
        "\t<pref name=\"OzmarGraphicsQuality\" type=\"float\">2.5</pref>\n"
        "\t<pref name=\"player\" type=\"string\">aGk=</pref>\n"
        "</ozmar_prefs>";
}

UNIT_TEST_SUITE(PlayerPrefs)
{
    TEST(GetInt_WithNoPreferenceFile_ReturnsTheDefaultAndReportsOnce)
    {
        ScopedTemporaryFolder folder;
        const std::string output = RunScenario(folder, [](const std::string&) {
            Report("first=%d\n", PlayerPrefs::GetInt(core::string("Screenmanager Resolution Width"), 800));
            Report("second=%d\n", PlayerPrefs::GetInt(core::string("Screenmanager Resolution Width"), 800));
            Report("string=%s\n", PlayerPrefs::GetString(core::string("name"), core::string("none")).c_str());
            Report("has=%d\n", PlayerPrefs::HasKey(core::string("Screenmanager Resolution Width")) ? 1 : 0);
        });
        CHECK_EQUAL(1u, CountOccurrences(output, "Unable to load player prefs\n"));
        CHECK_EQUAL(1u, CountOccurrences(output, "PlayerPrefs - Creating folder: " + folder.Path() + "/home/.config/ozmar3d/unknown/unknown\n"));
        CHECK(output.find("first=800\nsecond=800\nstring=none\nhas=0\n") != std::string::npos);
        CHECK(!PathExists(folder.Path() + kPrefsFile));
    }

    TEST(Sync_AfterSetInt_WritesTheFileOnce)
    {
        ScopedTemporaryFolder folder;
        const std::string output = RunScenario(folder, [](const std::string& prefsPath) {
            PlayerPrefs::SetInt(core::string("k"), 5);
            PlayerPrefs::Sync();
            Report("written=%d\n", access(prefsPath.c_str(), F_OK) == 0 ? 1 : 0);
            unlink(prefsPath.c_str());
            PlayerPrefs::Sync();
            Report("rewritten=%d\n", access(prefsPath.c_str(), F_OK) == 0 ? 1 : 0);
            PlayerPrefs::SetInt(core::string("k"), 6);
            PlayerPrefs::Sync();
        });
        CHECK(output.find("written=1\nrewritten=0\n") != std::string::npos);
        CHECK_EQUAL("<ozmar_prefs version_major=\"1\" version_minor=\"1\">\n\t<pref name=\"k\" type=\"int\">6</pref>\n</ozmar_prefs>",
            ReadTextFile(folder.Path() + kPrefsFile));
    }

    TEST(Sync_AsTheFirstCall_LoadsAndWritesNothing)
    {
        ScopedTemporaryFolder folder;
        const std::string output = RunScenario(folder, [](const std::string&) {
            PlayerPrefs::Sync();
            Report("synced\n");
        });
        CHECK(output.find("synced\n") != std::string::npos);
        CHECK_EQUAL(0u, CountOccurrences(output, "Unable to load player prefs"));
        CHECK(!PathExists(folder.Path() + kPrefsFile));
    }

    TEST(Getters_ReadThePreviousRunsFile_AndMismatchedTypesGiveTheDefault)
    {
        ScopedTemporaryFolder folder;
        CHECK(WriteTextFile(folder.Path() + kPrefsFile, kStoredPrefs));
        const std::string output = RunScenario(folder, [](const std::string&) {
            Report("width=%d\n", PlayerPrefs::GetInt(core::string("Screenmanager Resolution Width"), 800));
            Report("quality=%g\n", PlayerPrefs::GetFloat(core::string("OzmarGraphicsQuality"), 1.0f));
            Report("player=%s\n", PlayerPrefs::GetString(core::string("player"), core::string("none")).c_str());
            Report("widthAsFloat=%g\n", PlayerPrefs::GetFloat(core::string("Screenmanager Resolution Width"), -1.0f));
            Report("playerAsInt=%d\n", PlayerPrefs::GetInt(core::string("player"), 9));
            PlayerPrefs::SetFloat(core::string("k"), 1.5f);
            Report("floatAsInt=%d\n", PlayerPrefs::GetInt(core::string("k"), 7));
        });
        CHECK_EQUAL(0u, CountOccurrences(output, "Unable to load player prefs"));
        CHECK(output.find("width=1280\nquality=2.5\nplayer=hi\nwidthAsFloat=-1\nplayerAsInt=9\nfloatAsInt=7\n") != std::string::npos);
    }

    TEST(DeleteAll_RemovesEveryKey_AndSyncWritesTheEmptyStore)
    {
        ScopedTemporaryFolder folder;
        CHECK(WriteTextFile(folder.Path() + kPrefsFile, kStoredPrefs));
        const std::string output = RunScenario(folder, [](const std::string&) {
            Report("before=%d\n", PlayerPrefs::HasKey(core::string("player")) ? 1 : 0);
            PlayerPrefs::DeleteAll();
            Report("after=%d,%d\n", PlayerPrefs::HasKey(core::string("player")) ? 1 : 0, PlayerPrefs::HasKey(core::string("any")) ? 1 : 0);
            PlayerPrefs::Sync();
        });
        CHECK(output.find("before=1\nafter=0,0\n") != std::string::npos);
        CHECK_EQUAL("<ozmar_prefs version_major=\"1\" version_minor=\"1\">\n</ozmar_prefs>", ReadTextFile(folder.Path() + kPrefsFile));
    }

    TEST(DeleteKey_OfOneKey_KeepsTheOthersThroughTheNextRun)
    {
        ScopedTemporaryFolder folder;
        CHECK(WriteTextFile(folder.Path() + kPrefsFile, kStoredPrefs));
        RunScenario(folder, [](const std::string&) {
            PlayerPrefs::DeleteKey(core::string("OzmarGraphicsQuality"));
            PlayerPrefs::SetString(core::string("a<&\tb"), core::string("text with \"quotes\""));
            PlayerPrefs::Sync();
        });
        const std::string output = RunScenario(folder, [](const std::string&) {
            Report("quality=%d\n", PlayerPrefs::HasKey(core::string("OzmarGraphicsQuality")) ? 1 : 0);
            Report("width=%d\n", PlayerPrefs::GetInt(core::string("Screenmanager Resolution Width"), 0));
            Report("escaped=%s\n", PlayerPrefs::GetString(core::string("a<&\tb"), core::string()).c_str());
        });
        CHECK(output.find("quality=0\nwidth=1280\nescaped=text with \"quotes\"\n") != std::string::npos);
    }
}
