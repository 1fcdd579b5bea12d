#include "Runtime/Utilities/PlayerPrefs.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Utilities/RuntimeStatic.h"
#include "Runtime/Utilities/XmlOptions.h"

namespace
{
    // The single store of the process.
    RuntimeStatic<XmlOptions> gOptions(kMemDefault, "PlayerPrefs", "gOptions");

    const char* const kPrefsName = "/prefs";
    // A plain std::string: it outlives the engine's memory manager at exit.
    std::string g_prefsName;

    std::string ToStd(const core::string& text)
    {
        return std::string(text.data(), text.size());
    }
}

bool PlayerPrefs::s_Initialized = false;
bool PlayerPrefs::s_ChangedSinceSync = false;

core::string PlayerPrefs::GetPrefsName()
{
    if (g_prefsName.empty())
    {
        const core::string folder = GetPath();
        if (!folder.empty())
            g_prefsName = ToStd(folder) + kPrefsName;
    }
    return core::string(g_prefsName.data(), g_prefsName.size(), kMemString);
}

void PlayerPrefs::InitializeIfNeccessary()
{
    if (s_Initialized)
        return;
    const core::string path = GetPrefsName();
    if (path.empty() || !gOptions->Load(ToStd(path)))
        printf_console("Unable to load player prefs\n");
    // Even after a failure: the message comes once and later calls use the
    // empty store, which the first save writes out.
    s_Initialized = true;
}

bool PlayerPrefs::SetInt(const core::string& key, int value)
{
    InitializeIfNeccessary();
    gOptions->SetInt(ToStd(key), value);
    s_ChangedSinceSync = true;
    return true;
}

bool PlayerPrefs::SetFloat(const core::string& key, float value)
{
    InitializeIfNeccessary();
    gOptions->SetFloat(ToStd(key), value);
    s_ChangedSinceSync = true;
    return true;
}

bool PlayerPrefs::SetString(const core::string& key, const core::string& value)
{
    InitializeIfNeccessary();
    gOptions->SetString(ToStd(key), ToStd(value));
    s_ChangedSinceSync = true;
    return true;
}

int PlayerPrefs::GetInt(const core::string& key, int defaultValue)
{
    InitializeIfNeccessary();
    return gOptions->GetInt(ToStd(key), defaultValue);
}

float PlayerPrefs::GetFloat(const core::string& key, float defaultValue)
{
    InitializeIfNeccessary();
    return gOptions->GetFloat(ToStd(key), defaultValue);
}

core::string PlayerPrefs::GetString(const core::string& key, const core::string& defaultValue)
{
    InitializeIfNeccessary();
    const std::string value = gOptions->GetString(ToStd(key), ToStd(defaultValue));
    return core::string(value.data(), value.size(), kMemString);
}

bool PlayerPrefs::HasKey(const core::string& key)
{
    InitializeIfNeccessary();
    return gOptions->HasValue(ToStd(key));
}

void PlayerPrefs::DeleteKey(const core::string& key)
{
    InitializeIfNeccessary();
    if (gOptions->HasValue(ToStd(key)))
        s_ChangedSinceSync = true;
    gOptions->DeleteValue(ToStd(key));
}

void PlayerPrefs::DeleteAll()
{
    InitializeIfNeccessary();
    gOptions->DeleteAll();
    s_ChangedSinceSync = true;
}

void PlayerPrefs::Sync()
{
    const core::string path = GetPrefsName();
    if (path.empty())
    {
        printf_console("Unable to synchronize player prefs\n");
        return;
    }
    if (!gOptions->GetModified() || !s_ChangedSinceSync)
        return;
    // A failed write leaves the change pending for the next Sync.
    if (gOptions->Save(ToStd(path)))
        s_ChangedSinceSync = false;
}

void PlayerPrefs::ResetForTests()
{
    *gOptions = XmlOptions();
    std::string().swap(g_prefsName);
    ForgetPath();
    s_Initialized = false;
    s_ChangedSinceSync = false;
}
