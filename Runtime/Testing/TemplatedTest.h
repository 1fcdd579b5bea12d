#pragma once
// Templated tests: one body, one separately registered test per listed type,
// named test name + "<" + the type as written + ">".
//
//     TEMPLATED_TEST(SizeStartsAtZero, dynamic_array<int>, vector_map<int, bool>)
//     {
//         T container;
//         CHECK_EQUAL(0, container.size());
//     }
//
// T names the type under test. The fixture form takes the fixture as written
// with T, usually a class template over it (DummyFixture<T>); its members are
// then reached through this->.
//
// The parametric forms take a case source and the body's parameters in
// parentheses; each case of each type becomes a test "Name<Type>(Case)":
//
//     TEMPLATED_PARAMETRIC_TEST(InsertKeepsValue, KeyCases, (int key), vector_map<int, bool>)
//     TEMPLATED_PARAMETRIC_TEST_FIXTURE(DummyFixture<T>, InsertKeepsValue, KeyCases, (int key), vector_map<int, bool>)

#include "External/UnitTest++/src/CurrentTest.h"
#include "External/UnitTest++/src/Test.h"
#include "External/UnitTest++/src/TestFactory.h"
#include "External/UnitTest++/src/TestList.h"
#include "External/UnitTest++/src/TestSuite.h"
#include "Runtime/Testing/ParametricTest.h"

#include <cstddef>
#include <type_traits>

// The factory record of one per-type test. Constant-initialised, so it is in
// place before any static constructor; it joins the test list when the
// templated test's adder runs, in definition order.
template<typename TestClass>
class TemplatedTestRegistrator : public UnitTest::TestFactory
{
public:
    constexpr TemplatedTestRegistrator()
        : UnitTest::TestFactory{&Create, nullptr, nullptr}
    {
    }

    static UnitTest::Test* Create(void*)
    {
        return new TestClass();
    }

    void Register()
    {
        UnitTest::Test::GetTestList().AddTestFactory(this);
    }
};

// The parametric test of one per-type test class, which provides the static
// GenerateTestCases, RunImpl and CreateAttributes and its identity. Also
// constant-initialised; it joins the parametric tests in definition order.
template<typename TestClass>
class ParametricTestRegistrator : public Testing::ParametricTest<typename TestClass::Function>
{
public:
    typedef Testing::ParametricTest<typename TestClass::Function> Base;

    constexpr ParametricTestRegistrator()
        : Base(typename Base::DeferRegistration(), &TestClass::GenerateTestCases, &TestClass::RunImpl, &TestClass::CreateAttributes)
    {
    }

    void Register()
    {
        Base::Register(TestClass::GetTestName(), TestClass::GetSuiteName(), TestClass::GetCategory(), TestClass::GetFileName(),
            TestClass::GetLine());
    }
};

namespace Testing
{
    namespace detail
    {
        template<typename... Types>
        struct TypeList
        {
        };

        template<typename T, typename... Types>
        struct IndexOfType;

        template<typename T, typename... Others>
        struct IndexOfType<T, T, Others...> : std::integral_constant<size_t, 0>
        {
        };

        template<typename T, typename First, typename... Others>
        struct IndexOfType<T, First, Others...> : std::integral_constant<size_t, 1 + IndexOfType<T, Others...>::value>
        {
        };

        template<typename T, typename List>
        struct IndexInList;

        template<typename T, typename... Types>
        struct IndexInList<T, TypeList<Types...> > : IndexOfType<T, Types...>
        {
        };

        template<typename... Types>
        struct AreTypesDistinct : std::true_type
        {
        };

        template<typename First, typename... Others>
        struct AreTypesDistinct<First, Others...>
            : std::integral_constant<bool, !(std::is_same<First, Others>::value || ...) && AreTypesDistinct<Others...>::value>
        {
        };

        template<typename List>
        struct TypeListSize;

        template<typename... Types>
        struct TypeListSize<TypeList<Types...> > : std::integral_constant<size_t, sizeof...(Types)>
        {
        };

        constexpr bool IsOpeningBracket(char c)
        {
            return c == '<' || c == '(' || c == '[' || c == '{';
        }

        constexpr bool IsClosingBracket(char c)
        {
            return c == '>' || c == ')' || c == ']' || c == '}';
        }

        // The type list as the preprocessor wrote it ("int, vector_map<int, bool>")
        // splits at the commas outside any brackets.
        constexpr size_t CountTypeTexts(char const* typeTexts)
        {
            size_t count = 1;
            int depth = 0;
            for (char const* c = typeTexts; *c != '\0'; ++c)
            {
                if (IsOpeningBracket(*c))
                    ++depth;
                else if (IsClosingBracket(*c))
                    --depth;
                else if (*c == ',' && depth == 0)
                    ++count;
            }
            return count;
        }

        template<size_t Capacity>
        struct TemplatedTestName
        {
            char text[Capacity];
        };

        template<size_t Capacity>
        constexpr TemplatedTestName<Capacity> BuildTemplatedTestName(char const* testName, char const* typeTexts, size_t typeIndex)
        {
            TemplatedTestName<Capacity> name{};
            size_t length = 0;
            for (char const* c = testName; *c != '\0'; ++c)
                name.text[length++] = *c;
            name.text[length++] = '<';

            char const* begin = typeTexts;
            int depth = 0;
            for (size_t index = 0; index < typeIndex; ++begin)
            {
                if (IsOpeningBracket(*begin))
                    ++depth;
                else if (IsClosingBracket(*begin))
                    --depth;
                else if (*begin == ',' && depth == 0)
                    ++index;
            }
            while (*begin == ' ')
                ++begin;

            char const* end = begin;
            for (depth = 0; *end != '\0' && !(*end == ',' && depth == 0); ++end)
            {
                if (IsOpeningBracket(*end))
                    ++depth;
                else if (IsClosingBracket(*end))
                    --depth;
            }
            while (end > begin && end[-1] == ' ')
                --end;

            for (char const* c = begin; c != end; ++c)
                name.text[length++] = *c;
            name.text[length++] = '>';
            name.text[length] = '\0';
            return name;
        }

        // Names holds the test name and the written type list; the per-type
        // name is composed when the program is built.
        template<typename Names, typename T>
        struct TemplatedTestNameOf
        {
            static constexpr TemplatedTestName<sizeof(Names::kTestName) + sizeof(Names::kTypeTexts) + 2> value =
                BuildTemplatedTestName<sizeof(Names::kTestName) + sizeof(Names::kTypeTexts) + 2>(
                    Names::kTestName, Names::kTypeTexts, IndexInList<T, typename Names::Types>::value);
        };

        // Registers the per-type registrators in type-list order.
        // Binder::Get<T>() gives the registrator of the type T.
        template<typename Binder, typename List>
        struct TemplatedTestAdder;

        template<typename Binder, typename... Types>
        struct TemplatedTestAdder<Binder, TypeList<Types...> >
        {
            TemplatedTestAdder()
            {
                (Binder::template Get<Types>()->Register(), ...);
            }
        };
    }
}

// Names, the per-type registrator holder and the adder common to the forms.
// RegistratorOfT is the registrator type of one listed type T.
#define UNITTEST_IMPL_TEMPLATED_REGISTRATION(Name, RegistratorOfT, ...)                                                           \
    struct Test##Name##Names                                                                                                      \
    {                                                                                                                             \
        typedef ::Testing::detail::TypeList<__VA_ARGS__> Types;                                                                   \
        static constexpr char kTestName[] = #Name;                                                                                \
        static constexpr char kTypeTexts[] = #__VA_ARGS__;                                                                        \
        static_assert(::Testing::detail::CountTypeTexts(kTypeTexts) == ::Testing::detail::TypeListSize<Types>::value,             \
                      "the type list of a templated test must split into its types at top-level commas");                       \
    };                                                                                                                            \
    static_assert(::Testing::detail::AreTypesDistinct<__VA_ARGS__>::value, "a templated test lists each type once");             \
    template<typename Registrator, typename T>                                                                                    \
    struct Test##Name##Registrator                                                                                                \
    {                                                                                                                             \
        static Registrator instance;                                                                                              \
    };                                                                                                                            \
    template<typename Registrator, typename T>                                                                                    \
    Registrator Test##Name##Registrator<Registrator, T>::instance;                                                                \
    struct Test##Name##Binder                                                                                                     \
    {                                                                                                                             \
        template<typename T>                                                                                                      \
        static RegistratorOfT* Get()                                                                                              \
        {                                                                                                                         \
            return &Test##Name##Registrator<RegistratorOfT, T>::instance;                                                         \
        }                                                                                                                         \
    };                                                                                                                            \
    static ::Testing::detail::TemplatedTestAdder<Test##Name##Binder, Test##Name##Names::Types> adder##Name;

#define UNITTEST_IMPL_TEMPLATED_TEST_REGISTRATION(Name, ...) \
    UNITTEST_IMPL_TEMPLATED_REGISTRATION(Name, ::TemplatedTestRegistrator<Test##Name<T> >, __VA_ARGS__)

#define UNITTEST_IMPL_TEMPLATED_TEST_CONSTRUCTOR(Name)                                                                            \
    Test##Name()                                                                                                                  \
        : ::UnitTest::Test(::Testing::detail::TemplatedTestNameOf<Test##Name##Names, T>::value.text, UnitTestSuite::GetSuiteName(), \
                           UnitTestSuite::GetSuiteCategory(), __FILE__, __LINE__)                                                 \
    {                                                                                                                             \
    }

#define TEMPLATED_TEST(Name, ...)                                                                                                 \
    struct Test##Name##Names;                                                                                                     \
    template<typename T>                                                                                                          \
    class Test##Name : public ::UnitTest::Test                                                                                    \
    {                                                                                                                             \
    public:                                                                                                                       \
        UNITTEST_IMPL_TEMPLATED_TEST_CONSTRUCTOR(Name)                                                                            \
                                                                                                                                  \
    private:                                                                                                                      \
        void RunImpl() const override;                                                                                            \
    };                                                                                                                            \
    UNITTEST_IMPL_TEMPLATED_TEST_REGISTRATION(Name, __VA_ARGS__)                                                                  \
    template<typename T>                                                                                                          \
    void Test##Name<T>::RunImpl() const

#define TEMPLATED_TEST_FIXTURE(Fixture, Name, ...)                                                                                \
    struct Test##Name##Names;                                                                                                     \
    template<typename T>                                                                                                          \
    class Test##Name##Helper : public Fixture                                                                                     \
    {                                                                                                                             \
    public:                                                                                                                       \
        void RunImpl();                                                                                                           \
    };                                                                                                                            \
    template<typename T>                                                                                                          \
    class Test##Name : public ::UnitTest::Test                                                                                    \
    {                                                                                                                             \
    public:                                                                                                                       \
        UNITTEST_IMPL_TEMPLATED_TEST_CONSTRUCTOR(Name)                                                                            \
                                                                                                                                  \
    private:                                                                                                                      \
        void RunImpl() const override                                                                                             \
        {                                                                                                                         \
            Test##Name##Helper<T> fixtureHelper;                                                                                  \
            *::UnitTest::CurrentTest::Details() = &m_details;                                                                     \
            fixtureHelper.RunImpl();                                                                                              \
        }                                                                                                                         \
    };                                                                                                                            \
    UNITTEST_IMPL_TEMPLATED_TEST_REGISTRATION(Name, __VA_ARGS__)                                                                  \
    template<typename T>                                                                                                          \
    void Test##Name##Helper<T>::RunImpl()


// Identity of a per-type parametric test class, for its registrator.
#define UNITTEST_IMPL_TEMPLATED_PARAMETRIC_IDENTITY(Name)                                                                         \
    static char const* GetTestName() { return ::Testing::detail::TemplatedTestNameOf<Test##Name##Names, T>::value.text; }        \
    static char const* GetSuiteName() { return UnitTestSuite::GetSuiteName(); }                                                   \
    static char const* GetCategory() { return UnitTestSuite::GetSuiteCategory(); }                                                \
    static char const* GetFileName() { return __FILE__; }                                                                         \
    static int GetLine() { return __LINE__; }

#define TEMPLATED_PARAMETRIC_TEST(Name, Source, Parameters, ...)                                                                  \
    struct Test##Name##Names;                                                                                                     \
    template<typename T>                                                                                                          \
    class Test##Name                                                                                                              \
    {                                                                                                                             \
    public:                                                                                                                       \
        typedef void(*Function) Parameters;                                                                                       \
        static void RunImpl Parameters;                                                                                           \
        static void GenerateTestCases(typename ::Testing::ParametricTestTraits<Function>::Emitter& emitter) { Source(emitter); } \
        static void CreateAttributes(::Testing::TestAttributeList&) {}                                                            \
        UNITTEST_IMPL_TEMPLATED_PARAMETRIC_IDENTITY(Name)                                                                         \
    };                                                                                                                            \
    UNITTEST_IMPL_TEMPLATED_REGISTRATION(Name, ::ParametricTestRegistrator<Test##Name<T> >, __VA_ARGS__)                          \
    template<typename T>                                                                                                          \
    void Test##Name<T>::RunImpl Parameters

// The per-type class derives from the fixture and is the body of each case;
// its nested Registrator also records the fixture's name as written.
#define TEMPLATED_PARAMETRIC_TEST_FIXTURE(Fixture, Name, Source, Parameters, ...)                                                 \
    struct Test##Name##Names;                                                                                                     \
    template<typename T>                                                                                                          \
    class Test##Name : public Fixture                                                                                             \
    {                                                                                                                             \
    public:                                                                                                                       \
        typedef void(*Function) Parameters;                                                                                       \
        typedef typename ::Testing::ParametricTestTraits<Function>::TestCase TestCase;                                            \
        explicit Test##Name(TestCase const& testCase)                                                                             \
            : m_TestCase(testCase)                                                                                                \
        {                                                                                                                         \
        }                                                                                                                         \
        void RunImpl Parameters;                                                                                                  \
        static void GenerateTestCases(typename ::Testing::ParametricTestTraits<Function>::Emitter& emitter) { Source(emitter); } \
        static void CreateAttributes(::Testing::TestAttributeList&) {}                                                            \
        UNITTEST_IMPL_TEMPLATED_PARAMETRIC_IDENTITY(Name)                                                                         \
        class Registrator : public ::Testing::ParametricTestWithFixture<Test##Name>                                               \
        {                                                                                                                         \
        public:                                                                                                                   \
            constexpr Registrator()                                                                                               \
                : ::Testing::ParametricTestWithFixture<Test##Name>(                                                               \
                      typename ::Testing::ParametricTestWithFixture<Test##Name>::DeferRegistration(), #Fixture)                   \
            {                                                                                                                     \
            }                                                                                                                     \
            void Register()                                                                                                       \
            {                                                                                                                     \
                ::Testing::ParametricTestWithFixture<Test##Name>::Register(GetTestName(), GetSuiteName(), GetCategory(),          \
                    GetFileName(), GetLine());                                                                                    \
            }                                                                                                                     \
        };                                                                                                                        \
        TestCase const& m_TestCase;                                                                                               \
    };                                                                                                                            \
    UNITTEST_IMPL_TEMPLATED_REGISTRATION(Name, typename Test##Name<T>::Registrator, __VA_ARGS__)                                  \
    template<typename T>                                                                                                          \
    void Test##Name<T>::RunImpl Parameters
