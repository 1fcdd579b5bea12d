// Stand-ins for the Linux platform layer's preference store (over TinyXML)
// and preferences folder.
#include "Runtime/Utilities/PlayerPrefsPlatformSeams.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Utilities/Base64.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <stdio.h>
#include <stdlib.h>
#include <strings.h>
#include <tinyxml.h>

namespace PlayerPrefsPlatformSeams
{
    RuntimeStatic<XmlOptions> gOptions(kMemDefault, "PlayerPrefs", "gOptions");

    namespace
    {
        const char* const kTypeNames[] = { "invalid", "int", "float", "string" };
    }

    bool XmlOptions::Load(const std::string& path)
    {
        TiXmlDocument document;
        if (!document.LoadFile(path.c_str()))
            return false;
        const TiXmlElement* root = document.FirstChildElement();
        if (root == nullptr)
            return false;
        int major = 0;
        int minor = 0;
        root->QueryIntAttribute("version_major", &major);
        root->QueryIntAttribute("version_minor", &minor);
        // Before version 1.1 strings were stored as plain text.
        const bool base64Strings = major > 0 && minor > 0;

        for (const TiXmlElement* pref = root->FirstChildElement("pref"); pref != nullptr; pref = pref->NextSiblingElement("pref"))
        {
            const char* name = pref->Attribute("name");
            const char* type = pref->Attribute("type");
            const char* text = pref->GetText();
            if (name == nullptr || type == nullptr || text == nullptr)
                continue;
            PrefValue value;
            if (strcasecmp(type, "int") == 0)
            {
                value.kind = kInt;
                value.intValue = atoi(text);
            }
            else if (strcasecmp(type, "float") == 0)
            {
                value.kind = kFloat;
                value.floatValue = strtof(text, nullptr);
            }
            else if (strcasecmp(type, "string") == 0)
            {
                value.kind = kString;
                value.text = base64Strings ? Base64Decode(core::string(text)).c_str() : text;
            }
            else
            {
                continue;
            }
            m_Values[name] = value;
        }
        return true;
    }

    bool XmlOptions::Save(const std::string& path) const
    {
        FILE* file = fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        const std::string text = GetAsString();
        const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
        return fclose(file) == 0 && written;
    }

    std::string XmlOptions::GetAsString() const
    {
        std::string text = "<ozmar_prefs version_major=\"1\" version_minor=\"1\">\n";
        for (const auto& entry : m_Values)
        {
            const PrefValue& value = entry.second;
            if (value.kind == kInvalid)
                continue;
            std::string escapedKey;
            TiXmlBase::EncodeString(entry.first, &escapedKey);
            text += "\t<pref name=\"" + escapedKey + "\" type=\"" + kTypeNames[value.kind] + "\">";
            char number[32];
            if (value.kind == kInt)
            {
                snprintf(number, sizeof(number), "%d", value.intValue);
                text += number;
            }
            else if (value.kind == kFloat)
            {
                snprintf(number, sizeof(number), "%g", double(value.floatValue));
                text += number;
            }
            else if (!value.text.empty())
            {
                text += Base64Encode(core::string(value.text.data(), value.text.size())).c_str();
            }
            text += "</pref>\n";
        }
        text += "</ozmar_prefs>";
        return text;
    }

    void XmlOptions::SetInt(const std::string& key, int value)
    {
        PrefValue& stored = m_Values[key] = PrefValue();
        stored.kind = kInt;
        stored.intValue = value;
        m_Modified = true;
    }

    void XmlOptions::SetFloat(const std::string& key, float value)
    {
        PrefValue& stored = m_Values[key] = PrefValue();
        stored.kind = kFloat;
        stored.floatValue = value;
        m_Modified = true;
    }

    void XmlOptions::SetString(const std::string& key, const std::string& value)
    {
        PrefValue& stored = m_Values[key] = PrefValue();
        stored.kind = kString;
        stored.text = value;
        m_Modified = true;
    }

    int XmlOptions::GetInt(const std::string& key, int defaultValue) const
    {
        const auto found = m_Values.find(key);
        return found != m_Values.end() && found->second.kind == kInt ? found->second.intValue : defaultValue;
    }

    float XmlOptions::GetFloat(const std::string& key, float defaultValue) const
    {
        const auto found = m_Values.find(key);
        return found != m_Values.end() && found->second.kind == kFloat ? found->second.floatValue : defaultValue;
    }

    std::string XmlOptions::GetString(const std::string& key, const std::string& defaultValue) const
    {
        const auto found = m_Values.find(key);
        return found != m_Values.end() && found->second.kind == kString ? found->second.text : defaultValue;
    }

    bool XmlOptions::HasValue(const std::string& key) const
    {
        return m_Values.find(key) != m_Values.end();
    }

    void XmlOptions::DeleteValue(const std::string& key)
    {
        if (m_Values.erase(key) != 0)
            m_Modified = true;
    }

    void XmlOptions::DeleteAll()
    {
        if (m_Values.empty())
            return;
        m_Values.clear();
        m_Modified = true;
    }

    core::string GetPath()
    {
        core::string folder = GetUserConfigFolder();
        if (folder.empty())
            return folder;
        // Company and product come from the player settings, which do not
        // exist yet; "unknown" is not kept, so the real names win later.
        const char* const names[] = { "unknown", "unknown" };
        for (const char* name : names)
        {
            folder = AppendPathName(folder, MakeFileNameValid(core::string(name, kMemString)));
            if (!IsDirectoryCreated(folder))
            {
                printf_console("PlayerPrefs - Creating folder: %s\n", folder.c_str());
                if (!CreateDirectoryRecursive(folder))
                    return core::string();
            }
        }
        return folder;
    }
}
