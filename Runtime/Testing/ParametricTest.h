#pragma once
// Parametric tests: one body of up to four arguments and a case source that
// lists argument cases. When a run starts, every case becomes a test of its
// own, named "Test(Case)": the case's name when it has one, else its values
// joined with ", ".
//
//     void DivisionCases(Testing::TestCaseEmitter<int, int>& emitter)
//     {
//         emitter.WithName("Exact").WithValues(6, 3);
//         emitter.WithValues(7, 2);                      // "Divide(7, 2)"
//     }
//
//     PARAMETRIC_TEST(Divide, DivisionCases, int dividend, int divisor)
//     {
//         CHECK(divisor != 0);
//     }
//
// PARAMETRIC_TEST_FIXTURE(Fixture, Name, Source, parameters...) runs each case
// on a fresh fixture; the body can also reach its case as m_TestCase.
// PARAMETRIC_TEST_WITH_ATTRIBUTES(Name, Source, (attributes...), parameters...)
// gives every instance the attributes.

#include "External/UnitTest++/src/CurrentTest.h"
#include "External/UnitTest++/src/Stringifier.h"
#include "External/UnitTest++/src/Test.h"
#include "External/UnitTest++/src/TestAttribute.h"
#include "External/UnitTest++/src/TestMacros.h"
#include "External/UnitTest++/src/TestSuite.h"
#include "Runtime/Core/Containers/String.h"

#include <stddef.h>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Testing
{
    typedef std::vector<UnitTest::TestAttribute const*> TestAttributeList;
    typedef void (*TestAttributeFunction)(TestAttributeList& attributes);

    // One registered parametric test: a static object of the test's source.
    // Destroyed only at exit, never through a base pointer.
    class ParametricTestBase
    {
    public:
        ParametricTestBase(char const* testName, char const* suiteName, char const* category, char const* fileName, int line);

        // Head of the process-wide list of parametric tests, newest first.
        static ParametricTestBase*& GetFirstParametricTest();
        // Asks every parametric test, newest first, to create its instances.
        static void CreateAllTestInstances();

        virtual void CreateTestInstances() = 0;

        // The process-wide test list takes the instance over as a generated test.
        void AddTestInstance(UnitTest::Test* test);
        // Test name + "(" + case name + ")", valid as long as this object.
        char const* BuildAndStoreTestName(core::string const& caseName);

        ParametricTestBase* GetNext() const { return m_Next; }
        char const* GetTestName() const { return m_TestName; }
        char const* GetSuiteName() const { return m_SuiteName; }
        char const* GetCategory() const { return m_Category; }
        char const* GetFileName() const { return m_FileName; }
        int GetLine() const { return m_Line; }

    protected:
        // For registrators that are constant-initialised and enter the list
        // later, in definition order, through Register.
        struct DeferRegistration
        {
        };
        constexpr explicit ParametricTestBase(DeferRegistration)
            : m_Next(nullptr)
            , m_StoredNames(nullptr)
            , m_TestName(nullptr)
            , m_SuiteName(nullptr)
            , m_Category(nullptr)
            , m_FileName(nullptr)
            , m_Line(0)
        {
        }
        void Register(char const* testName, char const* suiteName, char const* category, char const* fileName, int line);

        // Frees the stored names, which the generated tests no longer use by then.
        ~ParametricTestBase();

    private:
        struct StoredName
        {
            StoredName* next;
            char text[1];
        };

        ParametricTestBase* m_Next;
        StoredName* m_StoredNames;
        char const* m_TestName;
        char const* m_SuiteName;
        char const* m_Category;
        char const* m_FileName;
        int m_Line;

        ParametricTestBase(ParametricTestBase const&) = delete;
        ParametricTestBase& operator=(ParametricTestBase const&) = delete;
    };

    template<typename Function>
    class ParametricTestBaseTyped;

    // The case being built: a name and attributes that apply to the next
    // WithValues only.
    class TestCaseEmitterBase
    {
    public:
        struct TestCaseBase
        {
            core::string name;
            // Not owned here: the instance made from the case takes them over.
            TestAttributeList attributes;
        };

        TestCaseEmitterBase();
        ~TestCaseEmitterBase();

        // Forgets the pending name and deletes the pending attributes.
        void Reset();

    protected:
        void SetPendingName(char const* name) { m_Name.assign(name); }
        void AddPendingAttribute(UnitTest::TestAttribute const* attribute) { m_Attributes.push_back(attribute); }
        // Copies the name into the case and moves the attributes there.
        void TakePendingCase(TestCaseBase& testCase);

    private:
        core::string m_Name;
        TestAttributeList m_Attributes;

        TestCaseEmitterBase(TestCaseEmitterBase const&) = delete;
        TestCaseEmitterBase& operator=(TestCaseEmitterBase const&) = delete;
    };

    namespace detail
    {
        template<typename T>
        std::string CaseValueText(T const& value)
        {
            return UnitTest::detail::Stringifier<UnitTest::detail::CanStringify<T>::value, T>::Stringify(value, "<cannot display value>");
        }

        // The emitter of a list of stored value types.
        template<typename... Values>
        class TestCaseEmitterOf : public TestCaseEmitterBase
        {
        public:
            struct TestCase : TestCaseBase
            {
                template<typename... Arguments>
                explicit TestCase(Arguments&&... arguments)
                    : values(std::forward<Arguments>(arguments)...)
                {
                }

                // The values, each printed on its own, joined with ", ".
                core::string ToString() const { return ToString(std::index_sequence_for<Values...>()); }

                std::tuple<Values...> values;

            private:
                template<size_t... Indices>
                core::string ToString(std::index_sequence<Indices...>) const
                {
                    core::string text;
                    char const* separator = "";
                    ((text.append(separator), text.append(CaseValueText(std::get<Indices>(values)).c_str()), separator = ", "), ...);
                    (void)separator;
                    return text;
                }
            };

            typedef ParametricTestBaseTyped<void (*)(Values...)> Owner;

            explicit TestCaseEmitterOf(Owner* owner)
                : m_Owner(owner)
            {
            }

            TestCaseEmitterOf& WithName(char const* name)
            {
                SetPendingName(name);
                return *this;
            }

            TestCaseEmitterOf& WithName(core::string const& name) { return WithName(name.c_str()); }

            // Constructor expressions of attribute classes; the case's test
            // gets heap copies, after the attributes every instance carries.
            template<typename... Attributes>
            TestCaseEmitterOf& WithAttributes(Attributes const&... attributes)
            {
                (AddPendingAttribute(new Attributes(attributes)), ...);
                return *this;
            }

            // Emits one case: its test is created and registered at once.
            void WithValues(Values... values)
            {
                TestCase testCase(std::move(values)...);
                TakePendingCase(testCase);
                m_Owner->AddTestInstance(m_Owner->CreateTestInstance(testCase));
                Reset();
            }

        private:
            Owner* m_Owner;
        };

        template<typename A1, typename A2, typename A3, typename A4>
        struct EmitterBaseOf
        {
            typedef TestCaseEmitterOf<A1, A2, A3, A4> type;
        };
        template<typename A1, typename A2, typename A3>
        struct EmitterBaseOf<A1, A2, A3, void>
        {
            typedef TestCaseEmitterOf<A1, A2, A3> type;
        };
        template<typename A1, typename A2>
        struct EmitterBaseOf<A1, A2, void, void>
        {
            typedef TestCaseEmitterOf<A1, A2> type;
        };
        template<typename A1>
        struct EmitterBaseOf<A1, void, void, void>
        {
            typedef TestCaseEmitterOf<A1> type;
        };
        template<>
        struct EmitterBaseOf<void, void, void, void>
        {
            typedef TestCaseEmitterOf<> type;
        };
    }

    // What a case source fills: the arguments of the body as stored by a
    // case (references and const removed); unused positions are void.
    template<typename A1 = void, typename A2 = void, typename A3 = void, typename A4 = void>
    class TestCaseEmitter : public detail::EmitterBaseOf<A1, A2, A3, A4>::type
    {
    public:
        typedef typename detail::EmitterBaseOf<A1, A2, A3, A4>::type Base;
        typedef typename Base::TestCase TestCase;

        explicit TestCaseEmitter(typename Base::Owner* owner)
            : Base(owner)
        {
        }
    };

    namespace detail
    {
        template<typename... Values>
        struct EmitterOfValues;
        template<>
        struct EmitterOfValues<>
        {
            typedef TestCaseEmitter<> type;
        };
        template<typename A1>
        struct EmitterOfValues<A1>
        {
            typedef TestCaseEmitter<A1> type;
        };
        template<typename A1, typename A2>
        struct EmitterOfValues<A1, A2>
        {
            typedef TestCaseEmitter<A1, A2> type;
        };
        template<typename A1, typename A2, typename A3>
        struct EmitterOfValues<A1, A2, A3>
        {
            typedef TestCaseEmitter<A1, A2, A3> type;
        };
        template<typename A1, typename A2, typename A3, typename A4>
        struct EmitterOfValues<A1, A2, A3, A4>
        {
            typedef TestCaseEmitter<A1, A2, A3, A4> type;
        };
    }

    // What a body function type implies: the stored values, the emitter its
    // case source takes and the canonical function type of its typed base.
    template<typename Function>
    struct ParametricTestTraits;

    template<typename... Arguments>
    struct ParametricTestTraits<void (*)(Arguments...)>
    {
        static_assert(sizeof...(Arguments) <= 4, "a parametric test takes at most four arguments");
        typedef void (*Canonical)(typename std::decay<Arguments>::type...);
        typedef typename detail::EmitterOfValues<typename std::decay<Arguments>::type...>::type Emitter;
        typedef typename Emitter::TestCase TestCase;
    };

    template<typename... Values>
    class ParametricTestBaseTyped<void (*)(Values...)> : public ParametricTestBase
    {
    public:
        typedef typename detail::EmitterOfValues<Values...>::type Emitter;
        typedef typename Emitter::TestCase TestCase;
        typedef void (*Generator)(Emitter& emitter);

        ParametricTestBaseTyped(char const* testName, char const* suiteName, char const* category, char const* fileName, int line,
            Generator generator)
            : ParametricTestBase(testName, suiteName, category, fileName, line)
            , m_Generator(generator)
        {
        }

        void CreateTestInstances() override
        {
            Emitter emitter(this);
            m_Generator(emitter);
        }

        // Turns one case into a new test; the caller registers it.
        virtual UnitTest::Test* CreateTestInstance(TestCase const& testCase) = 0;

    protected:
        constexpr ParametricTestBaseTyped(DeferRegistration defer, Generator generator)
            : ParametricTestBase(defer)
            , m_Generator(generator)
        {
        }
        ~ParametricTestBaseTyped() = default;

        // The case's name, else its printed values.
        static core::string CaseLabel(TestCase const& testCase) { return testCase.name.empty() ? testCase.ToString() : testCase.name; }

    private:
        Generator m_Generator;
    };

    // One case of a parametric test as a test of the run.
    template<typename Function>
    class ParametricTestInstance : public UnitTest::Test
    {
    public:
        typedef typename ParametricTestTraits<Function>::TestCase TestCase;

        ParametricTestInstance(char const* testName, ParametricTestBase const& owner, TestCase const& testCase, Function function,
            TestAttributeFunction attributeFunction)
            : UnitTest::Test(testName, owner.GetSuiteName(), owner.GetCategory(), owner.GetFileName(), owner.GetLine())
            , m_TestCase(testCase)
            , m_Function(function)
            , m_AttributeFunction(attributeFunction)
        {
            m_AttributeFunction(m_attributes);
            m_attributes.insert(m_attributes.end(), m_TestCase.attributes.begin(), m_TestCase.attributes.end());
        }

    private:
        void RunImpl() const override
        {
            // A body may change its arguments; every run starts from the case.
            auto values = m_TestCase.values;
            std::apply(m_Function, values);
        }

        // Its attribute pointers are the test's; the test deletes them.
        TestCase m_TestCase;
        Function m_Function;
        TestAttributeFunction m_AttributeFunction;
    };

    template<typename Function>
    class ParametricTest : public ParametricTestBaseTyped<typename ParametricTestTraits<Function>::Canonical>
    {
    public:
        typedef ParametricTestBaseTyped<typename ParametricTestTraits<Function>::Canonical> Base;
        typedef typename Base::Generator Generator;
        typedef typename Base::TestCase TestCase;

        ParametricTest(char const* testName, char const* suiteName, char const* category, char const* fileName, int line,
            Generator generator, Function function, TestAttributeFunction attributeFunction)
            : Base(testName, suiteName, category, fileName, line, generator)
            , m_Function(function)
            , m_AttributeFunction(attributeFunction)
        {
        }

        UnitTest::Test* CreateTestInstance(TestCase const& testCase) override
        {
            char const* const name = this->BuildAndStoreTestName(Base::CaseLabel(testCase));
            return new ParametricTestInstance<Function>(name, *this, testCase, m_Function, m_AttributeFunction);
        }

    protected:
        constexpr ParametricTest(typename Base::DeferRegistration defer, Generator generator, Function function,
            TestAttributeFunction attributeFunction)
            : Base(defer, generator)
            , m_Function(function)
            , m_AttributeFunction(attributeFunction)
        {
        }

    private:
        Function m_Function;
        TestAttributeFunction m_AttributeFunction;
    };

    // One case of a parametric fixture test. Body is the fixture-derived
    // class the test macro writes: constructed from the case, with a member
    // RunImpl taking the case's values and static GenerateTestCases and
    // CreateAttributes.
    template<typename Body>
    class ParametricTestWithFixtureInstance : public UnitTest::Test
    {
    public:
        typedef typename ParametricTestTraits<typename Body::Function>::TestCase TestCase;

        ParametricTestWithFixtureInstance(char const* testName, ParametricTestBase const& owner, TestCase const& testCase,
            char const* fixtureName)
            : UnitTest::Test(testName, owner.GetSuiteName(), owner.GetCategory(), owner.GetFileName(), owner.GetLine())
            , m_TestCase(testCase)
            , m_FixtureName(fixtureName)
        {
            Body::CreateAttributes(m_attributes);
            m_attributes.insert(m_attributes.end(), m_TestCase.attributes.begin(), m_TestCase.attributes.end());
        }

        char const* GetFixtureName() const { return m_FixtureName; }

    private:
        void RunImpl() const override
        {
            Body body(m_TestCase);
            // The fixture's construction may have run checks of its own.
            *UnitTest::CurrentTest::Details() = &m_details;
            auto values = m_TestCase.values;
            std::apply([&body](auto&... arguments) { body.RunImpl(arguments...); }, values);
        }

        TestCase m_TestCase;
        char const* m_FixtureName;
    };

    template<typename Body>
    class ParametricTestWithFixture : public ParametricTestBaseTyped<typename ParametricTestTraits<typename Body::Function>::Canonical>
    {
    public:
        typedef ParametricTestBaseTyped<typename ParametricTestTraits<typename Body::Function>::Canonical> Base;
        typedef typename Base::TestCase TestCase;

        ParametricTestWithFixture(char const* testName, char const* suiteName, char const* category, char const* fileName, int line,
            char const* fixtureName)
            : Base(testName, suiteName, category, fileName, line, &Body::GenerateTestCases)
            , m_FixtureName(fixtureName)
        {
        }

        UnitTest::Test* CreateTestInstance(TestCase const& testCase) override
        {
            char const* const name = this->BuildAndStoreTestName(Base::CaseLabel(testCase));
            return new ParametricTestWithFixtureInstance<Body>(name, *this, testCase, m_FixtureName);
        }

        char const* GetFixtureName() const { return m_FixtureName; }

    protected:
        constexpr ParametricTestWithFixture(typename Base::DeferRegistration defer, char const* fixtureName)
            : Base(defer, &Body::GenerateTestCases)
            , m_FixtureName(fixtureName)
        {
        }

    private:
        // As written in the source, template parameters included.
        char const* m_FixtureName;
    };
}

#define UNITTEST_IMPL_EXPAND(...) __VA_ARGS__

// The pieces a parametric test expands to: the class "ParametricTest" + Name
// with the static GenerateTestCases, RunImpl and CreateAttributes (which runs
// AddAttributes on its list `attributes`), and the static registration
// object "parametricTest" + Name.
#define UNITTEST_IMPL_PARAMETRIC_TEST(Name, Source, AddAttributes, ...)                                                                \
    class ParametricTest##Name                                                                                                        \
    {                                                                                                                                 \
    public:                                                                                                                           \
        typedef void (*Function)(__VA_ARGS__);                                                                                        \
        static void RunImpl(__VA_ARGS__);                                                                                             \
        static void GenerateTestCases(::Testing::ParametricTestTraits<Function>::Emitter& emitter) { Source(emitter); }              \
        static void CreateAttributes(::Testing::TestAttributeList& attributes)                                                        \
        {                                                                                                                             \
            AddAttributes;                                                                                                            \
        }                                                                                                                             \
    };                                                                                                                                \
    static ::Testing::ParametricTest<ParametricTest##Name::Function> parametricTest##Name(#Name, UnitTestSuite::GetSuiteName(),      \
        UnitTestSuite::GetSuiteCategory(), __FILE__, __LINE__, &ParametricTest##Name::GenerateTestCases, &ParametricTest##Name::RunImpl, \
        &ParametricTest##Name::CreateAttributes);                                                                                     \
    void ParametricTest##Name::RunImpl(__VA_ARGS__)

#define PARAMETRIC_TEST(Name, Source, ...) UNITTEST_IMPL_PARAMETRIC_TEST(Name, Source, (void)attributes, __VA_ARGS__)

#define PARAMETRIC_TEST_WITH_ATTRIBUTES(Name, Source, Attributes, ...) \
    UNITTEST_IMPL_PARAMETRIC_TEST(Name, Source, ::UnitTest::detail::AppendAttributes(attributes, UNITTEST_IMPL_EXPAND Attributes), __VA_ARGS__)

// The body class is "ParametricTest" + Fixture + Name, derived from the fixture.
#define UNITTEST_IMPL_PARAMETRIC_TEST_FIXTURE(Fixture, Name, Source, AddAttributes, ...)                                               \
    class ParametricTest##Fixture##Name : public Fixture                                                                              \
    {                                                                                                                                 \
    public:                                                                                                                           \
        typedef void (*Function)(__VA_ARGS__);                                                                                        \
        typedef ::Testing::ParametricTestTraits<Function>::TestCase TestCase;                                                         \
        explicit ParametricTest##Fixture##Name(TestCase const& testCase)                                                              \
            : m_TestCase(testCase)                                                                                                    \
        {                                                                                                                             \
        }                                                                                                                             \
        void RunImpl(__VA_ARGS__);                                                                                                    \
        static void GenerateTestCases(::Testing::ParametricTestTraits<Function>::Emitter& emitter) { Source(emitter); }              \
        static void CreateAttributes(::Testing::TestAttributeList& attributes)                                                        \
        {                                                                                                                             \
            AddAttributes;                                                                                                            \
        }                                                                                                                             \
        TestCase const& m_TestCase;                                                                                                   \
    };                                                                                                                                \
    static ::Testing::ParametricTestWithFixture<ParametricTest##Fixture##Name> parametricTest##Fixture##Name(#Name,                  \
        UnitTestSuite::GetSuiteName(), UnitTestSuite::GetSuiteCategory(), __FILE__, __LINE__, #Fixture);                              \
    void ParametricTest##Fixture##Name::RunImpl(__VA_ARGS__)

#define PARAMETRIC_TEST_FIXTURE(Fixture, Name, Source, ...) \
    UNITTEST_IMPL_PARAMETRIC_TEST_FIXTURE(Fixture, Name, Source, (void)attributes, __VA_ARGS__)

#define PARAMETRIC_TEST_FIXTURE_WITH_ATTRIBUTES(Fixture, Name, Source, Attributes, ...)                                                 \
    UNITTEST_IMPL_PARAMETRIC_TEST_FIXTURE(Fixture, Name, Source, ::UnitTest::detail::AppendAttributes(attributes, UNITTEST_IMPL_EXPAND Attributes), \
        __VA_ARGS__)
