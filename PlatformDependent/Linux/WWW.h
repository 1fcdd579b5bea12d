#pragma once
// Proxy settings of the web requests on Linux, from the environment.

#include "Runtime/Core/Containers/String.h"

// The proxy the environment names for the address: "HTTP_PROXY" (else
// "http_proxy") for "http://" addresses, "HTTPS_PROXY" (else "https_proxy")
// for "https://" ones; split by ParseProxyString. False for other addresses
// and when no variable is set.
bool GetProxyForURL(const core::string& url, core::string& proxy, core::string& credentials);

// Splits "scheme://[credentials@]host[:port]": the proxy without the
// credentials and the '@', and the credentials ("user" or "user:password").
// False, the outputs untouched, without "://"; credentials stay untouched when
// there are none.
bool ParseProxyString(const core::string& text, core::string& proxy, core::string& credentials);
