#include "Modules/TLS/TLSX509TestSupport.h"

#include "Runtime/Logging/LogTestSupport.h"

std::string ReadTestCertificate(const char* name)
{
    return ReadTextFile(std::string(TLS_TEST_CERTIFICATES "/") + name);
}

ScopedX509List::ScopedX509List(const std::string& pem)
{
    ozmartls_errorstate state = ozmartls_errorstate_create();
    m_List = ozmartls_x509list_create(&state);
    ozmartls_x509list_append_pem(m_List, pem.data(), pem.size(), &state);
}

ScopedX509List::~ScopedX509List()
{
    ozmartls_x509list_free(m_List);
}

ozmartls_x509list_ref ScopedX509List::Ref() const
{
    ozmartls_errorstate state = ozmartls_errorstate_create();
    return ozmartls_x509list_get_ref(m_List, &state);
}
