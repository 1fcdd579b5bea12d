#include "PlatformDependent/Linux/WWW.h"

#include "Runtime/Testing/Testing.h"

#include <stdlib.h>

#include <string>

UNIT_TEST_SUITE(ProxyParser)
{
    TEST(ParseProxyString)
    {
        core::string input(kMemString);
        core::string proxy(kMemString);
        core::string credentials(kMemString);

        input = "http://abc.def";
        CHECK_EQUAL(true, ParseProxyString(input, proxy, credentials));
        CHECK_EQUAL(input, proxy);
        CHECK_EQUAL("", credentials);

        input = "https://a.b.c.d.e:12345";
        CHECK_EQUAL(true, ParseProxyString(input, proxy, credentials));
        CHECK_EQUAL(input, proxy);
        CHECK_EQUAL("", credentials);

        input = "http://usr@a.b.c.d.e:12345";
        CHECK_EQUAL(true, ParseProxyString(input, proxy, credentials));
        CHECK_EQUAL("http://a.b.c.d.e:12345", proxy);
        CHECK_EQUAL("usr", credentials);

        input = "https://usr:pwd@a.b.c.d.e:12345";
        CHECK_EQUAL(true, ParseProxyString(input, proxy, credentials));
        CHECK_EQUAL("https://a.b.c.d.e:12345", proxy);
        CHECK_EQUAL("usr:pwd", credentials);

        input = "gopher://usr:pwd@a.b.c.d.e:12345";
        CHECK_EQUAL(false, GetProxyForURL(input, proxy, credentials));

        input = "http:/usr:pwd@a.b.c.d.e:12345";
        CHECK_EQUAL(false, ParseProxyString(input, proxy, credentials));

        input = "https//usr:pwd@a.b.c.d.e:12345";
        CHECK_EQUAL(false, ParseProxyString(input, proxy, credentials));
    }
}

namespace LinuxProxyLookupTestsDetail
{
    const char* const kProxyVariables[] = { "HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy" };

    // Sets the four proxy variables for its lifetime (null unsets one) and
    // restores what they held.
    class ScopedProxyVariables
    {
    public:
        explicit ScopedProxyVariables(const char* const (&values)[4])
        {
            for (int index = 0; index < 4; ++index)
            {
                const char* saved = getenv(kProxyVariables[index]);
                m_Had[index] = saved != nullptr;
                m_Saved[index] = saved != nullptr ? saved : "";
                if (values[index] != nullptr)
                    setenv(kProxyVariables[index], values[index], 1);
                else
                    unsetenv(kProxyVariables[index]);
            }
        }

        ~ScopedProxyVariables()
        {
            for (int index = 0; index < 4; ++index)
            {
                if (m_Had[index])
                    setenv(kProxyVariables[index], m_Saved[index].c_str(), 1);
                else
                    unsetenv(kProxyVariables[index]);
            }
        }

    private:
        bool m_Had[4];
        std::string m_Saved[4];
    };
}

using namespace LinuxProxyLookupTestsDetail;

UNIT_TEST_SUITE(LinuxProxyLookup)
{
    TEST(GetProxyForURL_PicksTheVariableOfTheScheme)
    {
        struct Case
        {
            const char* url;
            const char* variables[4]; // HTTP_PROXY, http_proxy, HTTPS_PROXY, https_proxy
            bool expected;
            const char* proxy;
            const char* credentials;
        };
        const Case cases[] = {
            { "http://example.org/", { "http://upper:1", "http://lower:2", nullptr, nullptr }, true, "http://upper:1", "old" },
            { "http://example.org/", { nullptr, "http://lower:2", nullptr, nullptr }, true, "http://lower:2", "old" },
            { "http://example.org/", { "", "http://lower:2", nullptr, nullptr }, false, "before", "old" },
            { "http://example.org/", { nullptr, nullptr, "http://secure:3", "http://secure:4" }, false, "before", "old" },
            { "https://example.org/", { "http://plain:1", nullptr, "http://u:p@secure:3", "http://secure:4" }, true, "http://secure:3", "u:p" },
            { "https://example.org/", { nullptr, nullptr, nullptr, "http://secure:4" }, true, "http://secure:4", "old" },
            { "ftp://example.org/", { "http://a:1", "http://b:2", "http://c:3", "http://d:4" }, false, "before", "old" },
            { "HTTP://example.org/", { "http://a:1", "http://b:2", "http://c:3", "http://d:4" }, false, "before", "old" },
            { "http:/", { "http://a:1", "http://b:2", "http://c:3", "http://d:4" }, false, "before", "old" },
            { "https:/x", { "http://a:1", "http://b:2", "http://c:3", "http://d:4" }, false, "before", "old" },
            { "http://", { "http://a:1", "http://b:2", "http://c:3", "http://d:4" }, true, "http://a:1", "old" },
        };
        for (const Case& entry : cases)
        {
            ScopedProxyVariables variables(entry.variables);
            core::string proxy("before");
            core::string credentials("old");
            CHECK_EQUAL(entry.expected, GetProxyForURL(core::string(entry.url), proxy, credentials));
            CHECK_EQUAL(entry.proxy, proxy.c_str());
            CHECK_EQUAL(entry.credentials, credentials.c_str());
        }
    }

    TEST(ParseProxyString_MalformedTexts_LeaveTheOutputsUntouched)
    {
        const char* const texts[] = { "", "a:", "://", "host:8080", "http:/host", "http//host" };
        for (const char* text : texts)
        {
            core::string proxy("before");
            core::string credentials("old");
            const bool parsed = ParseProxyString(core::string(text), proxy, credentials);
            CHECK_EQUAL(std::string(text) == "://", parsed);
            if (!parsed)
            {
                CHECK_EQUAL("before", proxy.c_str());
                CHECK_EQUAL("old", credentials.c_str());
            }
        }
    }
}
