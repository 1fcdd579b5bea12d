#pragma once
// Test support: the fixture certificates of Modules/TLS/TestCertificates, a
// root authority, a "localhost" certificate it signed and an unrelated root.

#include "Modules/TLS/TLSInterface.h"

#include <string>

// The fixture's text ("<missing>" when it cannot be read).
std::string ReadTestCertificate(const char* name);

// A list parsed from the text, freed with the holder.
class ScopedX509List
{
public:
    explicit ScopedX509List(const std::string& pem);
    ~ScopedX509List();

    ozmartls_x509list* Get() const { return m_List; }
    ozmartls_x509list_ref Ref() const;

    ScopedX509List(const ScopedX509List&) = delete;
    ScopedX509List& operator=(const ScopedX509List&) = delete;

private:
    ozmartls_x509list* m_List;
};
