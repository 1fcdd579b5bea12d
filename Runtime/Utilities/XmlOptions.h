#pragma once
// The typed key and value store behind the player preferences: integers,
// floats and strings under byte-string keys, read from and written to one XML
// file. Main thread only; no lock. Never logs: Load reports by its result,
// Save fails silently, getters fall back to the caller's default.

#include <stdint.h>
#include <map>
#include <string>

class XmlOptions
{
public:
    struct PrefValue
    {
        enum Kind : int32_t { kInvalid = 0, kInt = 1, kFloat = 2, kString = 3 };

        PrefValue() = default;
        explicit PrefValue(int value) : kind(kInt), intValue(value) {}
        explicit PrefValue(float value) : kind(kFloat), floatValue(value) {}
        explicit PrefValue(const std::string& value) : kind(kString), stringValue(value) {}

        Kind kind = kInvalid;
        std::string stringValue;
        int32_t intValue = 0;
        float floatValue = 0.0f;
    };

    bool HasValue(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;

    // Store and set the modified flag, also when the value is unchanged.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    // Set the modified flag only when they removed something.
    void DeleteValue(const std::string& key);
    void DeleteAll();

    // Set by every change; nothing clears it again.
    bool GetModified() const { return m_Modified; }

    // Merges the file's entries into the store. False, with the store
    // unchanged, when the file cannot be read or parsed, has no root element
    // or nests its elements too deeply for the parser.
    bool Load(const std::string& path);
    std::string GetAsString() const;
    // False when the file cannot be written; the modified flag is untouched.
    bool Save(const std::string& path) const;

    // Deeper element nesting is refused before parsing: the XML library
    // parses recursively and would run out of stack.
    static const int kMaxElementDepth = 256;

private:
    // std::string orders keys by unsigned bytes, a prefix first.
    std::map<std::string, PrefValue> m_Values;
    bool m_Modified = false;
};

// The string values' Base64 (standard alphabet, "=" padding). Decoding stops
// at the first "=" or other byte outside the alphabet; a last group of two or
// three characters gives one or two bytes, a lone last character nothing.
std::string base64_encode(const std::string& bytes);
std::string base64_decode(const char* text);

// The preference file's numbers. Integers: leading white space, one optional
// sign, digits; no digits give 0, values beyond 32 bits saturate. Floats: an
// optional sign, digits, optionally a point and digits, optionally "e" or "E"
// with an optional sign and digits, rounded once to the nearest float;
// anything after that is ignored and no digits give 0.
int32_t ParsePrefInt(const char* text);
float ParsePrefFloat(const char* text);
// At most 6 significant digits, exponent form below 1e-4 and from 1e6 on.
std::string FormatPrefFloat(float value);
