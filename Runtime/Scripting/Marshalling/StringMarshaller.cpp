#include "Runtime/Scripting/Marshalling/StringMarshaller.h"

#include "Runtime/Scripting/ScriptingApiStrings.h"

namespace Marshalling
{
    StringMarshaller& StringMarshaller::operator=(ScriptingStringPtr managed)
    {
        m_String = core::string(kMemString);
        m_Converted = false;
        m_Managed = managed;
        return *this;
    }

    void StringMarshaller::EnsureMarshalled()
    {
        if (m_Managed.IsNull() || m_Converted)
            return;
        m_Converted = true;
        m_String = scripting_icall_string_to_utf8(m_Managed);
    }

    StringOutMarshaller::~StringOutMarshaller()
    {
        if (!m_NoTarget)
            *m_Target = scripting_string_new(m_String.c_str(), int(m_String.size()));
    }
}
