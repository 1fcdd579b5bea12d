#pragma once
// String marshallers of the generated bindings, one per argument on the
// binding's stack. An in-string is converted to UTF-8 only when the native
// function asks for it, and at most once; an out-string is made from what
// the native function wrote and stored into the caller's holder when the
// binding ends (not at all without a holder). On the internal call's
// thread; never shared.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

namespace Marshalling
{
    class StringMarshaller
    {
    public:
        StringMarshaller() : m_String(kMemString), m_Converted(false) {}

        // Frees what an earlier string left and stores the new one, not yet converted.
        StringMarshaller& operator=(ScriptingStringPtr managed);

        void EnsureMarshalled();
        // The UTF-8 form, converted now when not yet; empty for a null string.
        const core::string& GetString()
        {
            EnsureMarshalled();
            return m_String;
        }
        bool IsNull() const { return m_Managed.IsNull(); }
        bool IsConverted() const { return m_Converted; }

    private:
        core::string m_String;
        bool m_Converted;
        ScriptingStringPtr m_Managed;
    };

    class StringOutMarshaller
    {
    public:
        explicit StringOutMarshaller(ScriptingStringPtr* target)
            : m_String(kMemString)
            , m_Target(target)
            , m_NoTarget(target == nullptr)
        {
        }
        ~StringOutMarshaller();

        // Where the native function writes the result.
        core::string& GetString() { return m_String; }

        StringOutMarshaller(const StringOutMarshaller&) = delete;
        StringOutMarshaller& operator=(const StringOutMarshaller&) = delete;

    private:
        core::string m_String;
        ScriptingStringPtr* m_Target;
        bool m_NoTarget;
    };
}
