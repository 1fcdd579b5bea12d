#pragma once
// The front through which the engine and the script bindings read and write
// player preferences. The store is loaded from its file on first use and
// written back by Sync when something changed. Main thread only; no lock.

#include "Runtime/Core/Containers/String.h"

class PlayerPrefs
{
public:
    // The folder of the preferences file: the company and product folders
    // (each created when missing) under the user configuration folder;
    // "unknown" for both, not kept, while no player settings exist. ""
    // without a configuration folder. Defined by the platform layer.
    static core::string GetPath();

    // The preferences folder joined with "/prefs"; cached once known, ""
    // (and tried again next time) while the folder cannot be had.
    static core::string GetPrefsName();

    static void InitializeIfNeccessary();

    // Always true: a setter cannot fail for its caller.
    static bool SetInt(const core::string& key, int value);
    static bool SetFloat(const core::string& key, float value);
    static bool SetString(const core::string& key, const core::string& value);

    // The stored value when the key holds one of the asked type, else the default.
    static int GetInt(const core::string& key, int defaultValue = 0);
    static float GetFloat(const core::string& key, float defaultValue = 0.0f);
    static core::string GetString(const core::string& key, const core::string& defaultValue = core::string());

    static bool HasKey(const core::string& key);
    static void DeleteKey(const core::string& key);
    static void DeleteAll();

    // Writes the store to the file when it changed since it was loaded or
    // last written. Loads nothing.
    static void Sync();

    // Tests only: forgets the store and where its file lives, as in a
    // freshly started process; the next use loads again.
    static void ResetForTests();

private:
    // Defined by the platform layer beside GetPath: forgets the kept folder.
    static void ForgetPath();

    static bool s_Initialized;
    // Whether the store changed since the last successful write; the store's
    // own modified flag is never cleared.
    static bool s_ChangedSinceSync;
};
