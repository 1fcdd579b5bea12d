#pragma once
// Attributes that change how the runner treats a test. Every attribute a test
// carries is a BaseAttribute, so lookups can read its kind.

#include "External/UnitTest++/src/TestAttribute.h"

namespace UnitTest
{
    class Test;
    class TestDetails;
}

namespace TestAttributes
{
    class BaseAttribute : public UnitTest::TestAttribute
    {
    public:
        // Fixed to int: a suite may define attribute kinds of its own.
        enum Type : int
        {
            kKnownFailure = 0,
            kNotYetImplemented = 1,
            kConditionalIgnore = 2,
            kIgnoreLogMessages = 3,
            kCompiledCSharpResource = 4,
            kExternalCSharpResource = 5,
            kPerformanceThreshold = 6,
            kIgnoreWarnings = 7
        };

        // A new copy; the caller owns it.
        virtual BaseAttribute* Clone() const = 0;

        // The first attribute of the given kind in list order, or null.
        static BaseAttribute const* GetAttribute(Type kind, UnitTest::TestDetails const& details);
        static BaseAttribute const* GetAttribute(Type kind, UnitTest::Test const& test);
        static bool HasAttribute(Type kind, UnitTest::TestDetails const& details);
        static bool HasAttribute(Type kind, UnitTest::Test const& test);

        // A Type, stored as an int.
        int const kind;

    protected:
        explicit BaseAttribute(Type kind_)
            : kind(kind_)
        {
        }
    };

    // The texts below are static literals: never copied, never freed.

    class KnownFailure : public BaseAttribute
    {
    public:
        KnownFailure(int issueNumber_, char const* reason_)
            : BaseAttribute(kKnownFailure)
            , issueNumber(issueNumber_)
            , reason(reason_)
        {
        }

        KnownFailure* Clone() const override;

        int const issueNumber;
        char const* const reason;
    };

    class NotYetImplemented : public BaseAttribute
    {
    public:
        explicit NotYetImplemented(char const* reason_)
            : BaseAttribute(kNotYetImplemented)
            , reason(reason_)
        {
        }

        NotYetImplemented* Clone() const override;

        char const* const reason;
    };

    // Skips the test when the predicate, asked each time the runner selects
    // tests, says so; a missing predicate never skips.
    class ConditionalIgnore : public BaseAttribute
    {
    public:
        typedef bool (*Predicate)();

        ConditionalIgnore(char const* reason_, Predicate predicate_)
            : BaseAttribute(kConditionalIgnore)
            , reason(reason_)
            , predicate(predicate_)
        {
        }

        ConditionalIgnore* Clone() const override;

        bool ShouldIgnore() const { return predicate != nullptr && predicate(); }

        char const* const reason;
        Predicate const predicate;
    };

    // Plain log messages of the test do not fail it.
    class IgnoreLogMessages : public BaseAttribute
    {
    public:
        IgnoreLogMessages()
            : BaseAttribute(kIgnoreLogMessages)
        {
        }

        IgnoreLogMessages* Clone() const override;
    };

    // Warnings of the test do not fail it.
    class IgnoreWarnings : public BaseAttribute
    {
    public:
        IgnoreWarnings()
            : BaseAttribute(kIgnoreWarnings)
        {
        }

        IgnoreWarnings* Clone() const override;
    };

    // A script source beside the test's source that must be compiled for it.
    class ExternalCSharpResource : public BaseAttribute
    {
    public:
        explicit ExternalCSharpResource(char const* path_)
            : BaseAttribute(kExternalCSharpResource)
            , path(path_)
        {
        }

        ExternalCSharpResource* Clone() const override;

        char const* const path;
    };
}
