#include "Runtime/Utilities/XmlOptions.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Utilities/Base64.h"
#include "Runtime/Utilities/XmlNestingDepth.h"

#include <double-conversion/double-conversion.h>
#include <limits.h>
#include <stdio.h>
#include <strings.h>
#include <tinyxml.h>

namespace
{
    const char* const kPrefTypeNames[] = { "invalid", "int", "float", "string" };

    bool IsXmlDigit(char c) { return c >= '0' && c <= '9'; }

    // What the XML library's own file loading does before parsing: the whole
    // file, with CR LF and lone CR made LF.
    bool ReadFileNormalizingNewlines(const std::string& path, std::string& text)
    {
        FILE* file = fopen(path.c_str(), "rb");
        if (file == nullptr)
            return false;
        std::string raw;
        char chunk[4096];
        size_t count;
        while ((count = fread(chunk, 1, sizeof(chunk), file)) > 0)
            raw.append(chunk, count);
        const bool failed = ferror(file) != 0;
        fclose(file);
        if (failed || raw.empty())
            return false;
        text.clear();
        text.reserve(raw.size());
        for (size_t i = 0; i < raw.size(); ++i)
        {
            if (raw[i] != '\r')
                text += raw[i];
            else
            {
                text += '\n';
                if (i + 1 < raw.size() && raw[i + 1] == '\n')
                    ++i;
            }
        }
        return true;
    }
}

std::string base64_encode(const std::string& bytes)
{
    const core::string encoded = Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return std::string(encoded.data(), encoded.size());
}

std::string base64_decode(const char* text)
{
    std::string bytes;
    uint32_t group = 0;
    int inGroup = 0;
    for (const char* p = text; *p != '\0'; ++p)
    {
        const int value = Base64CharacterValue(*p);
        if (value < 0)
            break;
        group = (group << 6) | uint32_t(value);
        if (++inGroup == 4)
        {
            bytes += char(group >> 16);
            bytes += char(group >> 8);
            bytes += char(group);
            group = 0;
            inGroup = 0;
        }
    }
    if (inGroup == 2)
        bytes += char(group >> 4);
    else if (inGroup == 3)
    {
        bytes += char(group >> 10);
        bytes += char(group >> 2);
    }
    return bytes;
}

int32_t ParsePrefInt(const char* text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    // Accumulated as a magnitude that stops growing once past every int32.
    const int64_t limit = int64_t(INT32_MAX) + 1;
    int64_t magnitude = 0;
    for (; IsXmlDigit(*p); ++p)
    {
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (*p - '0');
    }
    if (negative)
        return magnitude >= limit ? INT32_MIN : int32_t(-magnitude);
    return magnitude > INT32_MAX ? INT32_MAX : int32_t(magnitude);
}

float ParsePrefFloat(const char* text)
{
    const char* p = text;
    if (*p == '+' || *p == '-')
        ++p;
    bool anyDigit = false;
    for (; IsXmlDigit(*p); ++p)
        anyDigit = true;
    if (*p == '.')
    {
        for (++p; IsXmlDigit(*p); ++p)
            anyDigit = true;
    }
    if (!anyDigit)
        return 0.0f;
    // The exponent counts only with at least one digit.
    if (*p == 'e' || *p == 'E')
    {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (IsXmlDigit(*exponent))
        {
            for (p = exponent; IsXmlDigit(*p); ++p)
            {
            }
        }
    }
    // The prefix is exactly the grammar above, which the converter reads
    // without hexadecimal, infinity or "nan" forms and whatever the locale.
    const double_conversion::StringToDoubleConverter converter(double_conversion::StringToDoubleConverter::NO_FLAGS, 0.0, 0.0, nullptr, nullptr);
    int processed = 0;
    const size_t length = size_t(p - text);
    if (length > size_t(INT_MAX))
        return 0.0f;
    return converter.StringToFloat(text, int(length), &processed);
}

std::string FormatPrefFloat(float value)
{
    char buffer[64];
    FormatBuffer(buffer, sizeof(buffer), "%g", double(value));
    return buffer;
}

bool XmlOptions::HasValue(const std::string& key) const
{
    return m_Values.find(key) != m_Values.end();
}

int XmlOptions::GetInt(const std::string& key, int defaultValue) const
{
    const auto found = m_Values.find(key);
    return found != m_Values.end() && found->second.kind == PrefValue::kInt ? found->second.intValue : defaultValue;
}

float XmlOptions::GetFloat(const std::string& key, float defaultValue) const
{
    const auto found = m_Values.find(key);
    return found != m_Values.end() && found->second.kind == PrefValue::kFloat ? found->second.floatValue : defaultValue;
}

std::string XmlOptions::GetString(const std::string& key, const std::string& defaultValue) const
{
    const auto found = m_Values.find(key);
    return found != m_Values.end() && found->second.kind == PrefValue::kString ? found->second.stringValue : defaultValue;
}

void XmlOptions::SetInt(const std::string& key, int value)
{
    m_Values[key] = PrefValue(value);
    m_Modified = true;
}

void XmlOptions::SetFloat(const std::string& key, float value)
{
    m_Values[key] = PrefValue(value);
    m_Modified = true;
}

void XmlOptions::SetString(const std::string& key, const std::string& value)
{
    m_Values[key] = PrefValue(value);
    m_Modified = true;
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

bool XmlOptions::Load(const std::string& path)
{
    std::string text;
    if (!ReadFileNormalizingNewlines(path, text))
        return false;
    if (!IsXmlNestingWithin(text.c_str(), kMaxElementDepth))
        return false;
    TiXmlDocument document;
    document.Parse(text.c_str());
    if (document.Error())
        return false;
    const TiXmlElement* root = document.FirstChildElement();
    if (root == nullptr)
        return false;
    int major = 0;
    int minor = 0;
    root->QueryIntAttribute("version_major", &major);
    root->QueryIntAttribute("version_minor", &minor);
    // Files older than version 1.1 hold strings as plain text.
    const bool base64Strings = major > 0 && minor > 0;

    for (const TiXmlElement* pref = root->FirstChildElement("pref"); pref != nullptr; pref = pref->NextSiblingElement("pref"))
    {
        const char* name = pref->Attribute("name");
        const char* type = pref->Attribute("type");
        const char* valueText = pref->GetText();
        if (name == nullptr || type == nullptr || valueText == nullptr)
            continue;
        PrefValue value;
        if (strcasecmp(type, "int") == 0)
            value = PrefValue(int(ParsePrefInt(valueText)));
        else if (strcasecmp(type, "float") == 0)
            value = PrefValue(ParsePrefFloat(valueText));
        else if (strcasecmp(type, "string") == 0)
            value = PrefValue(base64Strings ? base64_decode(valueText) : std::string(valueText));
        else
            continue;
        m_Values[name] = value;
    }
    return true;
}

std::string XmlOptions::GetAsString() const
{
    std::string text = "<ozmar_prefs version_major=\"1\" version_minor=\"1\">\n";
    for (const auto& entry : m_Values)
    {
        const PrefValue& value = entry.second;
        if (value.kind == PrefValue::kInvalid)
            continue;
        std::string escapedKey;
        TiXmlBase::EncodeString(entry.first, &escapedKey);
        text += "\t<pref name=\"";
        text += escapedKey;
        text += "\" type=\"";
        text += kPrefTypeNames[value.kind];
        text += "\">";
        if (value.kind == PrefValue::kInt)
            text += std::to_string(value.intValue);
        else if (value.kind == PrefValue::kFloat)
            text += FormatPrefFloat(value.floatValue);
        else
            text += base64_encode(value.stringValue);
        text += "</pref>\n";
    }
    text += "</ozmar_prefs>";
    return text;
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
