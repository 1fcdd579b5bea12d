#include "Modules/TLS/TLSInterface.h"

ozmartls_errorstate ozmartls_errorstate_create()
{
    return ozmartls_errorstate{ kOzmarTLSErrorStateMagic, OZMARTLS_SUCCESS, 0 };
}

void ozmartls_errorstate_raise_error(ozmartls_errorstate* state, ozmartls_error_code_t code)
{
    OzmarTLSRaiseErrorWithDetail(state, code, 0);
}

bool OzmarTLSNoErrorRaised(const ozmartls_errorstate* state)
{
    return state != nullptr && state->magic == kOzmarTLSErrorStateMagic && state->code == OZMARTLS_SUCCESS;
}

void OzmarTLSRaiseErrorWithDetail(ozmartls_errorstate* state, ozmartls_error_code_t code, uint64_t detail)
{
    // Raising does not look at the magic: a state that was never created
    // still records the error.
    if (state == nullptr || state->code != OZMARTLS_SUCCESS)
        return;
    state->code = code;
    state->reserved = detail;
}
