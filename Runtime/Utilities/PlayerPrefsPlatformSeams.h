#pragma once
// Internal to the player preferences front. Stand-ins for the preference
// store and folder of the Linux platform layer, until that layer exists; each
// behaves as the platform's operation of the same name, and the front
// switches to the real ones by dropping the namespace.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/RuntimeStatic.h"

#include <map>
#include <string>

namespace PlayerPrefsPlatformSeams
{
    // The typed key and value store, kept in memory and read from and
    // written to one XML file.
    class XmlOptions
    {
    public:
        // False when the file is missing or cannot be parsed; the store is
        // then unchanged. Entries of the file replace those of the store.
        bool Load(const std::string& path);
        // False when the file cannot be written.
        bool Save(const std::string& path) const;
        // Set by every setter and every deletion that removed something;
        // never cleared.
        bool GetModified() const { return m_Modified; }

        void SetInt(const std::string& key, int value);
        void SetFloat(const std::string& key, float value);
        void SetString(const std::string& key, const std::string& value);
        // The stored value when the key holds one of that type, else the default.
        int GetInt(const std::string& key, int defaultValue) const;
        float GetFloat(const std::string& key, float defaultValue) const;
        std::string GetString(const std::string& key, const std::string& defaultValue) const;
        bool HasValue(const std::string& key) const;
        void DeleteValue(const std::string& key);
        void DeleteAll();

        std::string GetAsString() const;

    private:
        enum Kind { kInvalid = 0, kInt = 1, kFloat = 2, kString = 3 };
        struct PrefValue
        {
            Kind kind = kInvalid;
            std::string text;
            int intValue = 0;
            float floatValue = 0.0f;
        };

        // Keys in plain byte order.
        std::map<std::string, PrefValue> m_Values;
        bool m_Modified = false;
    };

    extern RuntimeStatic<XmlOptions> gOptions;

    // The folder of the preferences file: company and product folders under
    // the user configuration folder, each created when missing. Company and
    // product are "unknown" until the player settings exist. "" when there is
    // no configuration folder or a folder cannot be created.
    core::string GetPath();
}
