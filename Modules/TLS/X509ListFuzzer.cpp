// Certificate lists parsed from outside PEM text (a system bundle, a
// caller's trusted certificates). Whatever the bytes say, the parse ends
// with a list or with an error, never both, and a list gives a reference.

#include "Modules/TLS/TLSInterface.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"

#include <stdint.h>
#include <string.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly the input's bytes, no terminating zero: the parser is bounded
    // by the length it is given.
    std::vector<char> text(data, data + size);
    ozmartls_errorstate state = ozmartls_errorstate_create();
    ozmartls_x509list* list = ozmartls_x509list_parse_pem(text.data(), text.size(), &state);
    FuzzCheck((list == nullptr) == (state.code != 0), "a list exactly when no error was raised");
    if (list != nullptr)
    {
        ozmartls_errorstate refState = ozmartls_errorstate_create();
        ozmartls_x509list_get_ref(list, &refState);
        FuzzCheck(refState.code == 0, "a parsed list gives a reference");
    }
    ozmartls_x509list_free(list);
    return 0;
}
