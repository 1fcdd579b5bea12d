// Nothing here logs: a proxy setting may hold a password.
#include "PlatformDependent/Linux/WWW.h"

#include <stdlib.h>
#include <string.h>

namespace
{
    const char* FirstSetVariable(const char* preferred, const char* fallback)
    {
        const char* value = getenv(preferred);
        return value != nullptr ? value : getenv(fallback);
    }
}

bool GetProxyForURL(const core::string& url, core::string& proxy, core::string& credentials)
{
    if (url.size() <= 6)
        return false;
    const char* setting = nullptr;
    if (strncmp(url.c_str(), "http://", 7) == 0)
        setting = FirstSetVariable("HTTP_PROXY", "http_proxy");
    else if (url.size() >= 8 && strncmp(url.c_str(), "https://", 8) == 0)
        setting = FirstSetVariable("HTTPS_PROXY", "https_proxy");
    if (setting == nullptr)
        return false;
    return ParseProxyString(core::string(setting), proxy, credentials);
}

bool ParseProxyString(const core::string& text, core::string& proxy, core::string& credentials)
{
    if (text.size() <= 2)
        return false;
    const size_t separator = text.find("://");
    if (separator == core::string::npos)
        return false;
    const size_t hostStart = separator + 3;
    const size_t at = text.find('@', hostStart);
    if (at == core::string::npos)
    {
        proxy = text;
        return true;
    }
    credentials.assign(text.c_str() + hostStart, at - hostStart);
    proxy.assign(text.c_str(), hostStart);
    proxy.append(text.c_str() + at + 1, text.size() - at - 1);
    return true;
}
