#include "Runtime/Testing/TestAttributes.h"

#include "External/UnitTest++/src/Test.h"
#include "External/UnitTest++/src/TestDetails.h"

namespace TestAttributes
{
    BaseAttribute const* BaseAttribute::GetAttribute(Type kind, UnitTest::TestDetails const& details)
    {
        if (details.attributes == nullptr)
            return nullptr;
        for (UnitTest::TestAttribute const* attribute : *details.attributes)
        {
            BaseAttribute const* const baseAttribute = static_cast<BaseAttribute const*>(attribute);
            if (baseAttribute != nullptr && baseAttribute->kind == kind)
                return baseAttribute;
        }
        return nullptr;
    }

    BaseAttribute const* BaseAttribute::GetAttribute(Type kind, UnitTest::Test const& test)
    {
        return GetAttribute(kind, test.m_details);
    }

    bool BaseAttribute::HasAttribute(Type kind, UnitTest::TestDetails const& details)
    {
        return GetAttribute(kind, details) != nullptr;
    }

    bool BaseAttribute::HasAttribute(Type kind, UnitTest::Test const& test)
    {
        return GetAttribute(kind, test.m_details) != nullptr;
    }

    KnownFailure* KnownFailure::Clone() const
    {
        return new KnownFailure(issueNumber, reason);
    }

    NotYetImplemented* NotYetImplemented::Clone() const
    {
        return new NotYetImplemented(reason);
    }

    ConditionalIgnore* ConditionalIgnore::Clone() const
    {
        return new ConditionalIgnore(reason, predicate);
    }

    IgnoreLogMessages* IgnoreLogMessages::Clone() const
    {
        return new IgnoreLogMessages();
    }

    IgnoreWarnings* IgnoreWarnings::Clone() const
    {
        return new IgnoreWarnings();
    }

    ExternalCSharpResource* ExternalCSharpResource::Clone() const
    {
        return new ExternalCSharpResource(path);
    }
}
