#pragma once
// OzmarVersion: the value form of an engine version text such as
// "2018.2.0a8": major, minor, revision, release type and build, totally
// ordered field by field. Release types a < b < f < p < x; a text that ends
// before its release letter is a final release.

#include <stdint.h>

class OzmarVersion
{
public:
    enum ReleaseType
    {
        kAlpha = 0,
        kBeta = 1,
        kFinal = 2,
        kPatch = 3,
        kExperimental = 4,
    };

    OzmarVersion() : m_Major(0), m_Minor(0), m_Revision(0), m_ReleaseType(0), m_Build(0) {}
    // An unexpected character stops the parse with one logged error; the
    // fields read so far stay and the rest are 0. Numbers past the int range
    // saturate.
    explicit OzmarVersion(const char* text);

    int GetMajor() const { return m_Major; }
    int GetMinor() const { return m_Minor; }
    int GetRevision() const { return m_Revision; }
    int GetReleaseType() const { return m_ReleaseType; }
    int GetBuild() const { return m_Build; }

    friend bool operator==(const OzmarVersion& a, const OzmarVersion& b) { return Compare(a, b) == 0; }
    friend bool operator!=(const OzmarVersion& a, const OzmarVersion& b) { return Compare(a, b) != 0; }
    friend bool operator<(const OzmarVersion& a, const OzmarVersion& b) { return Compare(a, b) < 0; }
    friend bool operator>(const OzmarVersion& a, const OzmarVersion& b) { return Compare(a, b) > 0; }
    friend bool operator<=(const OzmarVersion& a, const OzmarVersion& b) { return Compare(a, b) <= 0; }
    friend bool operator>=(const OzmarVersion& a, const OzmarVersion& b) { return Compare(a, b) >= 0; }

    // The running engine's version, from the build identity.
    static const OzmarVersion kCurrentVersion;

private:
    void Parse(const char* text);
    static int Compare(const OzmarVersion& a, const OzmarVersion& b);

    int32_t m_Major;
    int32_t m_Minor;
    int32_t m_Revision;
    int32_t m_ReleaseType;
    int32_t m_Build;
};
