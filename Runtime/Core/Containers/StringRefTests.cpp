// The string view next to the engine string: one body per test, run for the
// narrow and wide view and the narrow and wide string, so that a view answers
// like a string wherever both offer an operation.
//
// In order: construction and assignment; clearing, element access,
// iterators and substrings; starts_with and ends_with; compare; the
// equality and ordering operators; the character-set searches; find and
// rfind; swap; concatenation; copy to a character buffer (views only); the
// usage examples.

#include "Runtime/Core/Containers/StringRef.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"

#include <stddef.h>
#include <string>
#include <wctype.h>

UNIT_TEST_SUITE(core_string_ref)
{
    // Test texts are written once as narrow literals and widened by value.
    // Every character of the literal is taken, embedded zeros included, and
    // a zero follows them; the rest of the buffer is zero as well.
    template<typename TChar>
    class LiteralBuffer
    {
    public:
        static const size_t kCapacity = 512;

        template<size_t N>
        explicit LiteralBuffer(const char (&text)[N])
            : m_characters()
        {
            static_assert(N <= kCapacity, "test literals fit the literal buffer");
            for (size_t i = 0; i + 1 < N; ++i)
                m_characters[i] = TChar(text[i]);
        }

        const TChar* Get() const { return m_characters; }

    private:
        TChar m_characters[kCapacity];
    };

    // The buffer is a temporary: it lives to the end of the full expression.
#define STRING_LITERAL(text) (LiteralBuffer<TChar>(text).Get())
#define STRINGREF_CLASS core::basic_string_ref<TChar>

    // The body of a test is a function template beside the registered class,
    // with the character type and the engine string of that type at hand.
#define STRING_REF_TEST_FOR(Name, ...)                                                                             \
    template<typename T, typename TChar = typename T::value_type, typename String = core::basic_string<TChar> >     \
    void Test##Name##Body();                                                                                       \
    TEMPLATED_TEST(Name, __VA_ARGS__)                                                                              \
    {                                                                                                              \
        Test##Name##Body<T>();                                                                                     \
    }                                                                                                              \
    template<typename T, typename TChar, typename String>                                                          \
    void Test##Name##Body()

#define STRING_REF_TEST(Name) STRING_REF_TEST_FOR(Name, core::string_ref, core::wstring_ref, core::string, core::wstring)
#define STRING_REF_VIEW_TEST(Name) STRING_REF_TEST_FOR(Name, core::string_ref, core::wstring_ref)

    int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

    // An iterator position compared by address; a failure names no values.
    template<typename TChar>
    struct Position
    {
        const TChar* address;
    };

    template<typename TChar>
    bool operator==(Position<TChar> a, Position<TChar> b) { return a.address == b.address; }

    template<typename TChar>
    Position<TChar> PositionOf(const TChar* address) { return Position<TChar>{address}; }

    // Walks both texts in step; characters are expected from b.
    template<typename T, typename String>
    void CheckCompare2Str(T& a, String& b)
    {
        typename T::iterator ia = a.begin();
        typename String::iterator ib = b.begin();
        for (; ia != a.end() && ib != b.end(); ++ia, ++ib)
            CHECK_EQUAL(*ib, *ia);
        CHECK_EQUAL(PositionOf(ia), PositionOf(a.end()));
        CHECK_EQUAL(PositionOf(ib), PositionOf(b.end()));
    }

    template<typename T, typename String>
    void CheckCompare2ConstStr(const T& a, const String& b)
    {
        typename T::const_iterator ia = a.begin();
        typename String::const_iterator ib = b.begin();
        for (; ia != a.end() && ib != b.end(); ++ia, ++ib)
            CHECK_EQUAL(*ib, *ia);
        CHECK_EQUAL(PositionOf(ia), PositionOf(a.end()));
        CHECK_EQUAL(PositionOf(ib), PositionOf(b.end()));
    }

    template<typename T, typename String>
    void CheckCompare(T& a, String& b)
    {
        CHECK(!a.empty());
        CHECK_EQUAL(b.size(), a.size());
        CHECK_EQUAL(b.length(), a.length());
        CheckCompare2Str(a, b);
        CheckCompare2ConstStr(a, b);
    }

    STRING_REF_TEST(DefaultCtor)
    {
        T str;
        CHECK(str.empty());
        CHECK_EQUAL(0, str.size());
        CHECK_EQUAL(0, str.length());
        CHECK_EQUAL(PositionOf(str.begin()), PositionOf(str.end()));
        const T& constStr = str;
        CHECK_EQUAL(PositionOf(constStr.begin()), PositionOf(constStr.end()));
    }

    STRING_REF_TEST(Ctor_TChar)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text.c_str());
        CheckCompare(str, text);
    }

    STRING_REF_TEST(Ctor_TCharWithLength)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text.c_str(), text.size());
        CheckCompare(str, text);
    }

    STRING_REF_TEST(Ctor_String)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CheckCompare(str, text);
    }

    STRING_REF_TEST(CopyCtor)
    {
        String text(STRING_LITERAL("alamakota"));
        T source(text.c_str(), text.size());
        T str(source);
        CheckCompare(str, text);
    }

    STRING_REF_TEST(CopyCtor_WithOffset)
    {
        String text(STRING_LITERAL("alamakota"));
        String expected(STRING_LITERAL("makota"));
        T source(text.c_str(), text.size());
        T str(source, 3);
        CheckCompare(str, expected);
    }

    STRING_REF_TEST(CopyCtor_WithOffsetAndLength)
    {
        String text(STRING_LITERAL("alamakota"));
        String expected(STRING_LITERAL("ma"));
        T source(text.c_str(), text.size());
        T str(source, 3, 2);
        CheckCompare(str, expected);
    }

    STRING_REF_TEST(Ctor_StringRef)
    {
        String text(STRING_LITERAL("alamakota"));
        STRINGREF_CLASS ref(text);
        T str(ref);
        CHECK_EQUAL(ref.size(), str.size());
        CHECK_EQUAL(ref, str);
        CHECK_EQUAL(STRING_LITERAL("alamakota"), str);
    }

    STRING_REF_TEST(StringRef_from)
    {
        // Named, so that a view of it outlives the statement.
        const LiteralBuffer<TChar> literal("alamakota");
        T str(literal.Get());
        STRINGREF_CLASS ref(str);
        CHECK_EQUAL(str.size(), ref.size());
        CHECK_EQUAL(str, ref);
    }

    STRING_REF_TEST(Assign_TChar)
    {
        String expected(STRING_LITERAL("alamakota"));
        T str;
        str.assign(expected.c_str());
        CheckCompare(str, expected);
    }

    STRING_REF_TEST(Assign_TCharWithLength)
    {
        String expected(STRING_LITERAL("alamakota"));
        T str;
        str.assign(expected.c_str(), expected.size());
        CheckCompare(str, expected);
    }

    STRING_REF_TEST(Assign_String)
    {
        String expected(STRING_LITERAL("alamakota"));
        T str;
        str.assign(expected);
        CheckCompare(str, expected);
    }

    STRING_REF_TEST(Assign_StringWithOffset)
    {
        String text(STRING_LITERAL("alamakota"));
        String expected(STRING_LITERAL("makota"));
        T str;
        str.assign(text, 3);
        CheckCompare(str, expected);
    }

    STRING_REF_TEST(Assign_StringWithOffsetAndLength)
    {
        String text(STRING_LITERAL("alamakota"));
        String expected(STRING_LITERAL("ma"));
        T str;
        str.assign(text, 3, 2);
        CheckCompare(str, expected);
    }

    STRING_REF_TEST(Assign_StringRef)
    {
        String expected(STRING_LITERAL("alamakota"));
        STRINGREF_CLASS ref(expected);
        T str;
        str.assign(ref);
        CheckCompare(str, expected);
    }

    STRING_REF_TEST(Assign_StringRefWithOffset)
    {
        String text(STRING_LITERAL("alamakota"));
        String expected(STRING_LITERAL("makota"));
        STRINGREF_CLASS ref(text);
        T str;
        str.assign(ref, 3);
        CheckCompare(str, expected);
    }

    STRING_REF_TEST(Assign_StringRefWithOffsetAndLength)
    {
        String text(STRING_LITERAL("alamakota"));
        String expected(STRING_LITERAL("ma"));
        STRINGREF_CLASS ref(text);
        T str;
        str.assign(ref, 3, 2);
        CheckCompare(str, expected);
    }

    STRING_REF_TEST(AssignOperator_TChar)
    {
        String expected(STRING_LITERAL("alamakota"));
        T str;
        str = expected.c_str();
        CheckCompare(str, expected);
    }

    STRING_REF_TEST(AssignOperator_StringRef)
    {
        String expected(STRING_LITERAL("alamakota"));
        STRINGREF_CLASS ref(expected);
        T str;
        str = ref;
        CheckCompare(str, expected);
    }

    STRING_REF_TEST(AssignOperator_String)
    {
        String expected(STRING_LITERAL("alamakota"));
        T str;
        str = expected;
        CheckCompare(str, expected);
    }

    STRING_REF_TEST(Clear)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK(!str.empty());
        str.clear();
        CHECK(str.empty());
    }

    STRING_REF_TEST(At)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        for (size_t i = 0; i < text.size(); ++i)
            CHECK_EQUAL(text[i], str.at(i));
    }

    STRING_REF_TEST(IndexOperator)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        for (size_t i = 0; i < text.size(); ++i)
            CHECK_EQUAL(text[i], str[i]);
    }

    STRING_REF_TEST(FrontBack)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(text[0], str.front());
        CHECK_EQUAL(text[text.size() - 1], str.back());
    }

    // Single steps and longer jumps both ways, back to the beginning.
    template<typename T, typename Iterator>
    void CheckStepsThroughAlamakota(T& str, Iterator it, Iterator begin)
    {
        CHECK_EQUAL(str[0], *it);
        ++it;
        CHECK_EQUAL(str[1], *it);
        it++;
        CHECK_EQUAL(str[2], *it);
        it += 5;
        CHECK_EQUAL(str[7], *it);
        --it;
        CHECK_EQUAL(str[6], *it);
        it--;
        CHECK_EQUAL(str[5], *it);
        it -= 5;
        CHECK_EQUAL(str[0], *it);
        CHECK_EQUAL(begin, it);
    }

    template<typename T, typename Iterator>
    void CheckArithmeticsOnAlamakota(T& str, Iterator begin, Iterator end)
    {
        Iterator it = begin;
        CHECK_EQUAL(str[0], *it);
        CHECK_EQUAL(str[5], *(it + 5));
        CHECK_EQUAL(end - 1, it + 8);
        it = end;
        CHECK_EQUAL(str[8], *(it - 1));
        CHECK_EQUAL(str[5], *(it - 4));
        CHECK_EQUAL(begin, it - 9);
    }

    STRING_REF_TEST(iterator_dereference_returns_correct_char)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        typename T::iterator it = str.begin();
        CheckStepsThroughAlamakota(str, it, str.begin());
    }

    STRING_REF_TEST(iterator_arithmetics_returns_correct_char)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        typename T::iterator begin = str.begin();
        typename T::iterator end = str.end();
        CheckArithmeticsOnAlamakota(str, begin, end);
    }

    STRING_REF_TEST(const_iterator_dereference_returns_correct_char)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        const T& constStr = str;
        typename T::const_iterator it = constStr.begin();
        CheckStepsThroughAlamakota(str, it, constStr.begin());
    }

    STRING_REF_TEST(const_iterator_arithmetics_returns_correct_char)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        const T& constStr = str;
        typename T::const_iterator begin = constStr.begin();
        typename T::const_iterator end = constStr.end();
        CheckArithmeticsOnAlamakota(str, begin, end);
    }

    STRING_REF_TEST(SubString_Front)
    {
        String text(STRING_LITERAL("alamakota"));
        String expected(STRING_LITERAL("ala"));
        T str(text);
        T sub(str.substr(0, 3));
        CheckCompare(sub, expected);
    }

    STRING_REF_TEST(SubString_Back)
    {
        String text(STRING_LITERAL("alamakota"));
        String expected(STRING_LITERAL("kota"));
        T str(text);
        T sub(str.substr(5));
        CheckCompare(sub, expected);
    }

    STRING_REF_TEST(SubString_Middle)
    {
        String text(STRING_LITERAL("alamakota"));
        String expected(STRING_LITERAL("ma"));
        T str(text);
        T sub(str.substr(3, 2));
        CheckCompare(sub, expected);
    }

    STRING_REF_TEST(SubString_SizeOutOfRange)
    {
        String text(STRING_LITERAL("alamakota"));
        String expected(STRING_LITERAL("makota"));
        T str(text);
        T sub(str.substr(3, 20));
        CheckCompare(sub, expected);
    }

    STRING_REF_TEST(SubString_DontAllocate)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        // Mutable access first: a string makes its storage its own before the
        // address is taken.
        const TChar* const third = str.begin() + 3;
        CHECK_EQUAL(third, str.substr(3).data());
    }

    STRING_REF_TEST(StartsWith_StringRefNullTerm_ShouldCompareWithCaseSensitive)
    {
        String other0(STRING_LITERAL(""));
        String other1(STRING_LITERAL("abc"));
        String other2(STRING_LITERAL("ABc"));
        String other3(STRING_LITERAL("abC"));
        CHECK(T(other0).starts_with(STRING_LITERAL("")));
        CHECK(T(other1).starts_with(STRING_LITERAL("")));
        CHECK(!T(other1).starts_with(STRING_LITERAL("A")));
        CHECK(T(other1).starts_with(STRING_LITERAL("a")));
        CHECK(!T(other1).starts_with(STRING_LITERAL("aB")));
        CHECK(T(other2).starts_with(STRING_LITERAL("AB")));
        CHECK(T(other3).starts_with(STRING_LITERAL("abC")));
        CHECK(!T(other1).starts_with(STRING_LITERAL("abcd")));
        CHECK(!T(other1).starts_with(STRING_LITERAL("b")));
        CHECK(!T(other1).starts_with(STRING_LITERAL("bc")));
        CHECK(!T(other0).starts_with(STRING_LITERAL("a")));
    }

    STRING_REF_TEST(StartsWith_StringRefNonNullTerm_ShouldCompareWithCaseSensitive)
    {
        String text(STRING_LITERAL("testabcdaBABabCabcd"));
        T full(text);
        T str(full.substr(4, 3));
        CHECK(full.substr(8, 0).starts_with(STRING_LITERAL("")));
        CHECK(str.starts_with(STRING_LITERAL("")));
        CHECK(!str.starts_with(STRING_LITERAL("A")));
        CHECK(str.starts_with(STRING_LITERAL("a")));
        CHECK(!str.starts_with(STRING_LITERAL("aB")));
        CHECK(!str.starts_with(STRING_LITERAL("AB")));
        CHECK(!str.starts_with(STRING_LITERAL("abC")));
        CHECK(!str.starts_with(STRING_LITERAL("abcd")));
        CHECK(!str.starts_with(STRING_LITERAL("b")));
        CHECK(!str.starts_with(STRING_LITERAL("bc")));
        CHECK(!full.substr(8, 0).starts_with(STRING_LITERAL("a")));
    }

    STRING_REF_TEST(StartsWith_StringRefNullTerm_ShouldCompareWithIgnoreCase)
    {
        String other0(STRING_LITERAL(""));
        String other1(STRING_LITERAL("abc"));
        String other2(STRING_LITERAL("ABc"));
        String other3(STRING_LITERAL("abC"));
        CHECK(T(other0).starts_with(STRING_LITERAL(""), kComparisonIgnoreCase));
        CHECK(T(other1).starts_with(STRING_LITERAL(""), kComparisonIgnoreCase));
        CHECK(T(other1).starts_with(STRING_LITERAL("A"), kComparisonIgnoreCase));
        CHECK(T(other1).starts_with(STRING_LITERAL("a"), kComparisonIgnoreCase));
        CHECK(T(other1).starts_with(STRING_LITERAL("aB"), kComparisonIgnoreCase));
        CHECK(T(other2).starts_with(STRING_LITERAL("AB"), kComparisonIgnoreCase));
        CHECK(T(other3).starts_with(STRING_LITERAL("abC"), kComparisonIgnoreCase));
        CHECK(!T(other1).starts_with(STRING_LITERAL("abcd"), kComparisonIgnoreCase));
        CHECK(!T(other1).starts_with(STRING_LITERAL("b"), kComparisonIgnoreCase));
        CHECK(!T(other1).starts_with(STRING_LITERAL("bc"), kComparisonIgnoreCase));
        CHECK(!T(other0).starts_with(STRING_LITERAL("a"), kComparisonIgnoreCase));
    }

    STRING_REF_TEST(StartsWith_StringRefNonNullTerm_ShouldCompareWithIgnoreCase)
    {
        String text(STRING_LITERAL("testabcdaBABabCabcd"));
        T full(text);
        T str(full.substr(4, 3));
        CHECK(full.substr(8, 0).starts_with(STRING_LITERAL(""), kComparisonIgnoreCase));
        CHECK(str.starts_with(STRING_LITERAL(""), kComparisonIgnoreCase));
        CHECK(str.starts_with(STRING_LITERAL("A"), kComparisonIgnoreCase));
        CHECK(str.starts_with(STRING_LITERAL("a"), kComparisonIgnoreCase));
        CHECK(str.starts_with(STRING_LITERAL("aB"), kComparisonIgnoreCase));
        CHECK(str.starts_with(STRING_LITERAL("AB"), kComparisonIgnoreCase));
        CHECK(str.starts_with(STRING_LITERAL("abC"), kComparisonIgnoreCase));
        CHECK(!str.starts_with(STRING_LITERAL("abcd"), kComparisonIgnoreCase));
        CHECK(!str.starts_with(STRING_LITERAL("b"), kComparisonIgnoreCase));
        CHECK(!str.starts_with(STRING_LITERAL("bc"), kComparisonIgnoreCase));
        CHECK(!full.substr(8, 0).starts_with(STRING_LITERAL("a"), kComparisonIgnoreCase));
    }

    STRING_REF_TEST(StartsWith_DefaultComparisonIsCaseSensitive)
    {
        String text(STRING_LITERAL("testabcdaBABabCabcd"));
        String literal(STRING_LITERAL("test"));
        String literalMix(STRING_LITERAL("Test"));
        T str(text);
        CHECK(str.starts_with(literal.c_str()));
        CHECK(!str.starts_with(literalMix.c_str()));
        CHECK(str.starts_with(literal.c_str(), 4));
        CHECK(!str.starts_with(literalMix.c_str(), 4));
        CHECK(str.starts_with(STRINGREF_CLASS(literal)));
        CHECK(!str.starts_with(STRINGREF_CLASS(literalMix)));
    }

    STRING_REF_TEST(EndsWith_StringRefNullTerm_ShouldCompareWithCaseSensitive)
    {
        String other0(STRING_LITERAL(""));
        String other1(STRING_LITERAL("abc"));
        String other2(STRING_LITERAL("aBC"));
        String other3(STRING_LITERAL("Abc"));
        CHECK(T(other0).ends_with(STRING_LITERAL("")));
        CHECK(T(other1).ends_with(STRING_LITERAL("")));
        CHECK(!T(other1).ends_with(STRING_LITERAL("C")));
        CHECK(T(other1).ends_with(STRING_LITERAL("c")));
        CHECK(!T(other1).ends_with(STRING_LITERAL("Bc")));
        CHECK(T(other2).ends_with(STRING_LITERAL("BC")));
        CHECK(T(other3).ends_with(STRING_LITERAL("Abc")));
        CHECK(!T(other1).ends_with(STRING_LITERAL("tabc")));
        CHECK(!T(other1).ends_with(STRING_LITERAL("b")));
        CHECK(!T(other1).ends_with(STRING_LITERAL("ab")));
        CHECK(!T(other0).ends_with(STRING_LITERAL("c")));
    }

    STRING_REF_TEST(EndsWith_StringRefNonNullTerm_ShouldCompareWithCaseSensitive)
    {
        String text(STRING_LITERAL("testabcdaBABabCabcd"));
        T full(text);
        T str(full.substr(4, 3));
        CHECK(full.substr(8, 0).ends_with(STRING_LITERAL("")));
        CHECK(str.ends_with(STRING_LITERAL("")));
        CHECK(!str.ends_with(STRING_LITERAL("C")));
        CHECK(str.ends_with(STRING_LITERAL("c")));
        CHECK(!str.ends_with(STRING_LITERAL("Bc")));
        CHECK(!str.ends_with(STRING_LITERAL("BC")));
        CHECK(!str.ends_with(STRING_LITERAL("Abc")));
        CHECK(!str.ends_with(STRING_LITERAL("tabc")));
        CHECK(!str.ends_with(STRING_LITERAL("b")));
        CHECK(!str.ends_with(STRING_LITERAL("ab")));
        CHECK(!full.substr(8, 0).ends_with(STRING_LITERAL("c")));
    }

    STRING_REF_TEST(EndsWith_StringRefNullTerm_ShouldCompareWithIgnoreCase)
    {
        String other0(STRING_LITERAL(""));
        String other1(STRING_LITERAL("abc"));
        String other2(STRING_LITERAL("aBC"));
        String other3(STRING_LITERAL("Abc"));
        CHECK(T(other0).ends_with(STRING_LITERAL(""), kComparisonIgnoreCase));
        CHECK(T(other1).ends_with(STRING_LITERAL(""), kComparisonIgnoreCase));
        CHECK(T(other1).ends_with(STRING_LITERAL("C"), kComparisonIgnoreCase));
        CHECK(T(other1).ends_with(STRING_LITERAL("c"), kComparisonIgnoreCase));
        CHECK(T(other1).ends_with(STRING_LITERAL("Bc"), kComparisonIgnoreCase));
        CHECK(T(other2).ends_with(STRING_LITERAL("BC"), kComparisonIgnoreCase));
        CHECK(T(other3).ends_with(STRING_LITERAL("Abc"), kComparisonIgnoreCase));
        CHECK(!T(other1).ends_with(STRING_LITERAL("tabc"), kComparisonIgnoreCase));
        CHECK(!T(other1).ends_with(STRING_LITERAL("b"), kComparisonIgnoreCase));
        CHECK(!T(other1).ends_with(STRING_LITERAL("ab"), kComparisonIgnoreCase));
        CHECK(!T(other0).ends_with(STRING_LITERAL("c"), kComparisonIgnoreCase));
    }

    STRING_REF_TEST(EndsWith_StringRefNonNullTerm_ShouldCompareWithIgnoreCase)
    {
        String text(STRING_LITERAL("testabcdaBABabCabcd"));
        T full(text);
        T str(full.substr(4, 3));
        CHECK(full.substr(8, 0).ends_with(STRING_LITERAL(""), kComparisonIgnoreCase));
        CHECK(str.ends_with(STRING_LITERAL(""), kComparisonIgnoreCase));
        CHECK(str.ends_with(STRING_LITERAL("C"), kComparisonIgnoreCase));
        CHECK(str.ends_with(STRING_LITERAL("c"), kComparisonIgnoreCase));
        CHECK(str.ends_with(STRING_LITERAL("Bc"), kComparisonIgnoreCase));
        CHECK(str.ends_with(STRING_LITERAL("BC"), kComparisonIgnoreCase));
        CHECK(str.ends_with(STRING_LITERAL("Abc"), kComparisonIgnoreCase));
        CHECK(!str.ends_with(STRING_LITERAL("tabc"), kComparisonIgnoreCase));
        CHECK(!str.ends_with(STRING_LITERAL("b"), kComparisonIgnoreCase));
        CHECK(!str.ends_with(STRING_LITERAL("ab"), kComparisonIgnoreCase));
        CHECK(!full.substr(8, 0).ends_with(STRING_LITERAL("c"), kComparisonIgnoreCase));
    }

    STRING_REF_TEST(EndsWith_DefaultComparisonIsCaseSensitive)
    {
        String text(STRING_LITERAL("testabcdaBABabCabcd"));
        String literal(STRING_LITERAL("bcd"));
        String literalMix(STRING_LITERAL("bCd"));
        T str(text);
        CHECK(str.ends_with(literal.c_str()));
        CHECK(!str.ends_with(literalMix.c_str()));
        CHECK(str.ends_with(literal.c_str(), 3));
        CHECK(!str.ends_with(literalMix.c_str(), 3));
        CHECK(str.ends_with(STRINGREF_CLASS(literal.c_str())));
        CHECK(!str.ends_with(STRINGREF_CLASS(literalMix.c_str())));
    }

    STRING_REF_TEST(compare_WithString_ReturnsZeroForEqualString)
    {
        String str(STRING_LITERAL("alamakota"));
        T s1(str);
        T s2(str);
        CHECK_EQUAL(0, s1.compare(s2));
        CHECK_EQUAL(0, s2.compare(s1));
        CHECK_EQUAL(0, s1.compare(str));
        CHECK_EQUAL(0, str.compare(s1));
    }

    STRING_REF_TEST(compare_IgnoreCase_WithString_ReturnsZeroForEqualString)
    {
        String str(STRING_LITERAL("AlaMaKota"));
        T s1(str);
        T s2(str);
        CHECK_EQUAL(0, s1.compare(s2, kComparisonIgnoreCase));
        CHECK_EQUAL(0, s2.compare(s1, kComparisonIgnoreCase));
        CHECK_EQUAL(0, s1.compare(str, kComparisonIgnoreCase));
        CHECK_EQUAL(0, str.compare(s1, kComparisonIgnoreCase));
    }

    STRING_REF_TEST(compare_WithString_ReturnsNonZeroForNotEqualString)
    {
        String a(STRING_LITERAL("alamakota"));
        String b(STRING_LITERAL("alamakotb"));
        String c(STRING_LITERAL("alamakot"));
        String d(STRING_LITERAL("alam"));
        String e(STRING_LITERAL("alamakotaalamakota"));
        String f(STRING_LITERAL(""));
        T s1(a);
        T s2(b);
        CHECK(0 > s1.compare(s2));
        CHECK(0 < s2.compare(s1));
        T s3(c);
        CHECK(0 < s1.compare(s3));
        CHECK(0 > s3.compare(s1));
        s3 = T(d);
        CHECK(0 < s1.compare(s3));
        CHECK(0 > s3.compare(s1));
        s3 = T(e);
        CHECK(0 > s1.compare(s3));
        CHECK(0 < s3.compare(s1));
        s3 = T(f);
        CHECK(0 < s1.compare(s3));
        CHECK(0 > s3.compare(s1));
    }

    STRING_REF_TEST(compare_IgnoreCase_WithString_ReturnsNonZeroForNotEqualString)
    {
        String a(STRING_LITERAL("AlaMaKota"));
        String b(STRING_LITERAL("alaMaKotB"));
        String c(STRING_LITERAL("alaMakot"));
        String d(STRING_LITERAL("alaM"));
        String e(STRING_LITERAL("alaMakotaAlaMakota"));
        String f(STRING_LITERAL(""));
        T s1(a);
        T s2(b);
        CHECK(0 > s1.compare(s2, kComparisonIgnoreCase));
        CHECK(0 < s2.compare(s1, kComparisonIgnoreCase));
        T s3(c);
        CHECK(0 < s1.compare(s3, kComparisonIgnoreCase));
        CHECK(0 > s3.compare(s1, kComparisonIgnoreCase));
        s3 = T(d);
        CHECK(0 < s1.compare(s3, kComparisonIgnoreCase));
        CHECK(0 > s3.compare(s1, kComparisonIgnoreCase));
        s3 = T(e);
        CHECK(0 > s1.compare(s3, kComparisonIgnoreCase));
        CHECK(0 < s3.compare(s1, kComparisonIgnoreCase));
        s3 = T(f);
        CHECK(0 < s1.compare(s3, kComparisonIgnoreCase));
        CHECK(0 > s3.compare(s1, kComparisonIgnoreCase));
    }

    STRING_REF_TEST(compare_SubStringWithString_ReturnsZeroForEqualString)
    {
        String text(STRING_LITERAL("alamakota"));
        String ala(STRING_LITERAL("ala"));
        String a(STRING_LITERAL("a"));
        String kota(STRING_LITERAL("kota"));
        T str(text);
        CHECK_EQUAL(0, str.compare(0, 9, str));
        CHECK_EQUAL(0, str.compare(0, 3, T(ala)));
        CHECK_EQUAL(0, str.compare(0, 1, T(a)));
        CHECK_EQUAL(0, str.compare(2, 1, T(a)));
        CHECK_EQUAL(0, str.compare(8, 1, T(a)));
        CHECK_EQUAL(0, str.compare(5, 4, T(kota)));
    }

    STRING_REF_TEST(compare_IgnoreCase_SubStringWithString_ReturnsZeroForEqualString)
    {
        String text(STRING_LITERAL("AlaMaKota"));
        String ala(STRING_LITERAL("aLa"));
        String a(STRING_LITERAL("a"));
        String kota(STRING_LITERAL("kOtA"));
        T str(text);
        CHECK_EQUAL(0, str.compare(0, 9, str, kComparisonIgnoreCase));
        CHECK_EQUAL(0, str.compare(0, 3, T(ala), kComparisonIgnoreCase));
        CHECK_EQUAL(0, str.compare(0, 1, T(a), kComparisonIgnoreCase));
        CHECK_EQUAL(0, str.compare(2, 1, T(a), kComparisonIgnoreCase));
        CHECK_EQUAL(0, str.compare(8, 1, T(a), kComparisonIgnoreCase));
        CHECK_EQUAL(0, str.compare(5, 4, T(kota), kComparisonIgnoreCase));
    }

    STRING_REF_TEST(compare_SubStringWithSubString_ReturnsZeroForEqualSubStrings)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(0, str.compare(3, 4, STRING_LITERAL("makota"), 4));
        CHECK_EQUAL(0, str.compare(0, 3, STRING_LITERAL("alama"), 3));
        CHECK_EQUAL(0, str.compare(3, 6, STRING_LITERAL("makotaala"), 6));
    }

    STRING_REF_TEST(compare_IgnoreCase_SubStringWithSubString_ReturnsZeroForEqualSubStrings)
    {
        String text(STRING_LITERAL("AlaMaKota"));
        T str(text);
        CHECK_EQUAL(0, str.compare(3, 4, STRING_LITERAL("mAkOTA"), 4, kComparisonIgnoreCase));
        CHECK_EQUAL(0, str.compare(0, 3, STRING_LITERAL("alAMa"), 3, kComparisonIgnoreCase));
        CHECK_EQUAL(0, str.compare(3, 6, STRING_LITERAL("makotAAla"), 6, kComparisonIgnoreCase));
    }

    STRING_REF_TEST(compare_SubStringWithSubString_ReturnsNonZeroForNotEqualSubStrings)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK(0 > str.compare(0, 3, STRING_LITERAL("alamakota"), 4));
        CHECK(0 > str.compare(1, 2, STRING_LITERAL("lama"), 3));
        CHECK(0 < str.compare(0, 5, STRING_LITERAL("alamakota"), 4));
        // The count runs past the terminator, which compares as a character.
        CHECK(0 < str.compare(0, 5, STRING_LITERAL("al"), 4));
    }

    STRING_REF_TEST(compare_IgnoreCase_SubStringWithSubString_ReturnsNonZeroForNotEqualSubStrings)
    {
        String text(STRING_LITERAL("AlaMaKota"));
        T str(text);
        CHECK(0 > str.compare(0, 3, STRING_LITERAL("alAakOta"), 4, kComparisonIgnoreCase));
        CHECK(0 > str.compare(1, 2, STRING_LITERAL("lAmA"), 3, kComparisonIgnoreCase));
        CHECK(0 < str.compare(0, 5, STRING_LITERAL("aLamAkOtA"), 4, kComparisonIgnoreCase));
        CHECK(0 < str.compare(0, 5, STRING_LITERAL("Al"), 4, kComparisonIgnoreCase));
    }

    STRING_REF_TEST(compare_SubStringWithCString_ReturnsZeroForEqualString)
    {
        String text(STRING_LITERAL("abcdef"));
        T str(text);
        CHECK_EQUAL(0, str.compare(0, 3, STRING_LITERAL("abc")));
        CHECK_EQUAL(0, str.compare(2, 3, STRING_LITERAL("cde")));
        CHECK_EQUAL(0, str.compare(3, 3, STRING_LITERAL("def")));
        CHECK_EQUAL(0, str.compare(0, T::npos, STRING_LITERAL("abcdef")));
    }

    STRING_REF_TEST(compare_IgnoreCase_SubStringWithCString_ReturnsZeroForEqualString)
    {
        String text(STRING_LITERAL("aBcDeF"));
        T str(text);
        CHECK_EQUAL(0, str.compare(0, 3, STRING_LITERAL("aBc"), kComparisonIgnoreCase));
        CHECK_EQUAL(0, str.compare(2, 3, STRING_LITERAL("Cde"), kComparisonIgnoreCase));
        CHECK_EQUAL(0, str.compare(3, 3, STRING_LITERAL("deF"), kComparisonIgnoreCase));
        CHECK_EQUAL(0, str.compare(0, T::npos, STRING_LITERAL("AbCdeF"), kComparisonIgnoreCase));
    }

    STRING_REF_TEST(compare_SubStringWithCString_ReturnsNonZeroForNotEqualString)
    {
        String text(STRING_LITERAL("cdefghijklmnopqrs"));
        T str(text);
        CHECK(0 > str.compare(0, 17, STRING_LITERAL("ddefghijklmnopqrs")));
        CHECK(0 > str.compare(0 , 2, STRING_LITERAL("fd")));
        CHECK(0 > str.compare(3, 10, STRING_LITERAL("gghijklmnopqrs")));
        CHECK(0 > str.compare(3, 10, STRING_LITERAL("ijklmnopqrs")));
        CHECK(0 < str.compare(1, 16, STRING_LITERAL("cdefghijklmnopqrs")));
        CHECK(0 < str.compare(3, 14, STRING_LITERAL("cdefghijklmnopqrs")));
        CHECK(0 < str.compare(0, 17, STRING_LITERAL("cdefghijklmnopqr")));
        CHECK(0 < str.compare(0, T::npos, STRING_LITERAL("cdefghijklmnopq")));
    }

    STRING_REF_TEST(compare_IgnoreCase_SubStringWithCString_ReturnsNonZeroForNotEqualString)
    {
        String text(STRING_LITERAL("CdEfGhIjKlMnOpQrS"));
        T str(text);
        CHECK(0 > str.compare(0, 17, STRING_LITERAL("dDefghiJklmNopqrs"), kComparisonIgnoreCase));
        CHECK(0 > str.compare(0 , 2, STRING_LITERAL("fD"), kComparisonIgnoreCase));
        CHECK(0 > str.compare(3, 10, STRING_LITERAL("gGhijklmNopqrs"), kComparisonIgnoreCase));
        CHECK(0 > str.compare(3, 10, STRING_LITERAL("iJklmNopqrs"), kComparisonIgnoreCase));
        CHECK(0 < str.compare(1, 16, STRING_LITERAL("cdefgHijklmnOpqrs"), kComparisonIgnoreCase));
        CHECK(0 < str.compare(3, 14, STRING_LITERAL("cdefghijklmnOpqrs"), kComparisonIgnoreCase));
        CHECK(0 < str.compare(0, 17, STRING_LITERAL("cdefghijklmnOpqr"), kComparisonIgnoreCase));
        CHECK(0 < str.compare(0, T::npos, STRING_LITERAL("cdeFghijKlmnopq"), kComparisonIgnoreCase));
    }

    STRING_REF_TEST(compare_WithCString_ComparesCorrectly)
    {
        String text(STRING_LITERAL("cdefghijklmnopqrs"));
        T str(text);
        CHECK_EQUAL(0, str.compare(STRING_LITERAL("cdefghijklmnopqrs")));
        CHECK(0 < str.compare(STRING_LITERAL("bdefghijklmnopqrs")));
        CHECK(0 > str.compare(STRING_LITERAL("ddefghijklmnopqrs")));
        CHECK(0 < str.compare(STRING_LITERAL("cdefghijklmnopq")));
        CHECK(0 > str.compare(STRING_LITERAL("cdefghijklmnopqrstu")));
    }

    STRING_REF_TEST(compare_IgnoreCase_WithCString_ComparesCorrectly)
    {
        String text(STRING_LITERAL("cDefGhiJklMnoPqrs"));
        T str(text);
        CHECK_EQUAL(0, str.compare(STRING_LITERAL("cdefghijklmnopqrs"), kComparisonIgnoreCase));
        CHECK(0 < str.compare(STRING_LITERAL("bdefGhijkLmnopqRs"), kComparisonIgnoreCase));
        CHECK(0 > str.compare(STRING_LITERAL("ddefghIjklmnOpqrs"), kComparisonIgnoreCase));
        CHECK(0 < str.compare(STRING_LITERAL("cdefghijklmNopq"), kComparisonIgnoreCase));
        CHECK(0 > str.compare(STRING_LITERAL("cdEfghijklmnopQrstu"), kComparisonIgnoreCase));
    }

    // The character 170 is above ASCII: the byte 0xAA for char.
    template<typename String>
    String HighCharacterThen(const typename String::value_type* rest)
    {
        String text;
        text = typename String::value_type(0xAA);
        text.append(rest);
        return text;
    }

    template<typename String>
    String ThenHighCharacter(const typename String::value_type* start)
    {
        String text(start);
        text.push_back(typename String::value_type(0xAA));
        return text;
    }

    // The form with a string and the form with its C string give the very
    // same number, whole and from position 0.
    template<typename T, typename String>
    void CheckStringAndCStringFormsAgree(const T& s, const String& x, ComparisonType type)
    {
        CHECK_EQUAL(s.compare(x, type), s.compare(x.c_str(), type));
        CHECK_EQUAL(s.compare(0, x.size(), x, type), s.compare(0, x.size(), x.c_str(), type));
    }

    STRING_REF_TEST(compare_WithString_ReturnsSameResultAsWithCString)
    {
        String str(STRING_LITERAL("alamakota"));
        T s(str);
        CheckStringAndCStringFormsAgree(s, str, kComparisonCaseSensitive);
        CheckStringAndCStringFormsAgree(s, HighCharacterThen<String>(STRING_LITERAL("lamakota")), kComparisonCaseSensitive);
        CheckStringAndCStringFormsAgree(s, ThenHighCharacter<String>(STRING_LITERAL("alamakot")), kComparisonCaseSensitive);
    }

    STRING_REF_TEST(compare_IgnoreCase_WithString_ReturnsSameResultAsWithCString)
    {
        String str(STRING_LITERAL("AlaMaKota"));
        T s(str);
        CheckStringAndCStringFormsAgree(s, str, kComparisonIgnoreCase);
        CheckStringAndCStringFormsAgree(s, HighCharacterThen<String>(STRING_LITERAL("lAmAkOTA")), kComparisonIgnoreCase);
        CheckStringAndCStringFormsAgree(s, ThenHighCharacter<String>(STRING_LITERAL("AlaMakoT")), kComparisonIgnoreCase);
    }

    STRING_REF_TEST(compare_ReturnsSameSignAsCharTraitsCompare)
    {
        struct ct
        {
            static int compare(const String& first, const String& second)
            {
                return std::char_traits<TChar>::compare(first.c_str(), second.c_str(), first.size());
            }
        };
        String a = HighCharacterThen<String>(STRING_LITERAL("b"));
        String b(STRING_LITERAL("ab"));
        T ta(a);
        T tb(b);
        CHECK_EQUAL(Sign(ct::compare(a, b)), Sign(ta.compare(tb)));
        CHECK_EQUAL(Sign(ct::compare(b, a)), Sign(tb.compare(ta)));
        String c(STRING_LITERAL("db"));
        T tc(c);
        CHECK_EQUAL(Sign(ct::compare(a, c)), Sign(ta.compare(tc)));
        CHECK_EQUAL(Sign(ct::compare(c, a)), Sign(tc.compare(ta)));
        String d(a);
        T td(d);
        CHECK_EQUAL(Sign(ct::compare(a, d)), Sign(ta.compare(td)));
        CHECK_EQUAL(Sign(ct::compare(d, a)), Sign(td.compare(ta)));
    }

    STRING_REF_TEST(compare_IgnoreCase_ReturnsSameSignAsCharTraitsCompare)
    {
        struct ct
        {
            // A char goes to towlower with its signed value, so 0xAA stays.
            static String Lowered(const String& text)
            {
                String lowered(text);
                for (TChar& c : lowered)
                    c = TChar(towlower(wint_t(c)));
                return lowered;
            }

            static int compare(const String& first, const String& second)
            {
                const String lowFirst = Lowered(first);
                const String lowSecond = Lowered(second);
                return std::char_traits<TChar>::compare(lowFirst.c_str(), lowSecond.c_str(), lowFirst.size());
            }
        };
        String a = HighCharacterThen<String>(STRING_LITERAL("b"));
        String b(STRING_LITERAL("Ab"));
        T ta(a);
        T tb(b);
        CHECK_EQUAL(Sign(ct::compare(a, b)), Sign(ta.compare(tb, kComparisonIgnoreCase)));
        CHECK_EQUAL(Sign(ct::compare(b, a)), Sign(tb.compare(ta, kComparisonIgnoreCase)));
        String c(STRING_LITERAL("dB"));
        T tc(c);
        CHECK_EQUAL(Sign(ct::compare(a, c)), Sign(ta.compare(tc, kComparisonIgnoreCase)));
        CHECK_EQUAL(Sign(ct::compare(c, a)), Sign(tc.compare(ta, kComparisonIgnoreCase)));
        String d(a);
        T td(d);
        CHECK_EQUAL(Sign(ct::compare(a, d)), Sign(ta.compare(td, kComparisonIgnoreCase)));
        CHECK_EQUAL(Sign(ct::compare(d, a)), Sign(td.compare(ta, kComparisonIgnoreCase)));
    }

    STRING_REF_TEST(compare_ContainNullCharacters)
    {
        String text1(STRING_LITERAL("01\0" "23"), 5);
        T str1(text1);
        CHECK(str1.compare(STRING_LITERAL("0123")) < 0);
        CHECK(str1.compare(STRING_LITERAL("01")) > 0);
        String text2(STRING_LITERAL("Ab\0\0\0\0\0\0"), 8);
        T str2(text2);
        CHECK(str2.compare(STRING_LITERAL("AbcD")) < 0);
        CHECK(str2.compare(STRING_LITERAL("Ab")) > 0);
    }

    STRING_REF_TEST(compare_IgnoreCase_ContainNullCharacters)
    {
        String text1(STRING_LITERAL("01\0" "23"), 5);
        T str1(text1);
        CHECK(str1.compare(STRING_LITERAL("0123"), kComparisonIgnoreCase) < 0);
        CHECK(str1.compare(STRING_LITERAL("01"), kComparisonIgnoreCase) > 0);
        String text2(STRING_LITERAL("ab\0\0\0\0\0\0"), 8);
        T str2(text2);
        CHECK(str2.compare(STRING_LITERAL("AbcD"), kComparisonIgnoreCase) < 0);
        CHECK(str2.compare(STRING_LITERAL("Ab"), kComparisonIgnoreCase) > 0);
    }

    STRING_REF_TEST(compare_DefaultComparisonIsCaseSensitive)
    {
        String text(STRING_LITERAL("abcTest"));
        String literal(STRING_LITERAL("abcTest"));
        String literalMix(STRING_LITERAL("abcTeSt"));
        T str(text);
        CHECK_EQUAL(0, str.compare(literal));
        CHECK_NOT_EQUAL(0, str.compare(literalMix));
        CHECK_EQUAL(0, str.compare(0, 7, literal));
        CHECK_NOT_EQUAL(0, str.compare(0, 7, literalMix));
        CHECK_EQUAL(0, str.compare(literal.c_str()));
        CHECK_NOT_EQUAL(0, str.compare(literalMix.c_str()));
        CHECK_EQUAL(0, str.compare(0, 7, literal.c_str()));
        CHECK_NOT_EQUAL(0, str.compare(0, 7, literalMix.c_str()));
        CHECK_EQUAL(0, str.compare(0, 7, literal.c_str(), 7));
        CHECK_NOT_EQUAL(0, str.compare(0, 7, literalMix.c_str(), 7));
    }

    STRING_REF_TEST(operator_equal_ReturnsTrueForEqualString)
    {
        String text1(STRING_LITERAL("alamakota"));
        String text2(STRING_LITERAL("alamakota"));
        T str1(text1);
        T str2(text2);
        CHECK_EQUAL(true, str1 == str2);
        CHECK_EQUAL(true, str2 == str1);
        CHECK_EQUAL(true, str1 == STRING_LITERAL("alamakota"));
        CHECK_EQUAL(true, STRING_LITERAL("alamakota") == str1);
    }

    STRING_REF_TEST(operator_equal_ReturnsFalseForNotEqualString)
    {
        String text1(STRING_LITERAL("alamakota"));
        String text2(STRING_LITERAL("0123"));
        T str1(text1);
        T str2(text2);
        CHECK_EQUAL(false, str1 == str2);
        CHECK_EQUAL(false, str2 == str1);
        CHECK_EQUAL(false, str1 == STRING_LITERAL("0123"));
        CHECK_EQUAL(false, STRING_LITERAL("0123") == str1);
    }

    STRING_REF_TEST(operator_not_equal_ReturnsFalseForEqualString)
    {
        String text1(STRING_LITERAL("alamakota"));
        String text2(STRING_LITERAL("alamakota"));
        T str1(text1);
        T str2(text2);
        CHECK_EQUAL(false, str1 != str2);
        CHECK_EQUAL(false, str2 != str1);
        CHECK_EQUAL(false, str1 != STRING_LITERAL("alamakota"));
        CHECK_EQUAL(false, STRING_LITERAL("alamakota") != str1);
    }

    STRING_REF_TEST(operator_not_equal_ReturnsTrueForNotEqualString)
    {
        String text1(STRING_LITERAL("alamakota"));
        String text2(STRING_LITERAL("0123"));
        T str1(text1);
        T str2(text2);
        CHECK_EQUAL(true, str1 != str2);
        CHECK_EQUAL(true, str2 != str1);
        CHECK_EQUAL(true, str1 != STRING_LITERAL("0123"));
        CHECK_EQUAL(true, STRING_LITERAL("0123") != str1);
    }

    STRING_REF_TEST(operator_less_and_greater)
    {
        String text1(STRING_LITERAL("abcd"));
        String text2(STRING_LITERAL("bcde"));
        T str1(text1);
        T str2(text2);
        CHECK(str1 < str2);
        CHECK(str2 > str1);
    }

    STRING_REF_TEST(find_first_of_UsingSingleChar)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(0, str.find_first_of(TChar('a')));
        CHECK_EQUAL(2, str.find_first_of(TChar('a'), 1));
        CHECK_EQUAL(8, str.find_first_of(TChar('a'), 8));
        CHECK_EQUAL(T::npos, str.find_first_of(TChar('a'), 9));
        CHECK_EQUAL(T::npos, str.find_first_of(TChar('i')));
    }

    STRING_REF_TEST(find_first_of_UsingCStyleString)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(0, str.find_first_of(STRING_LITERAL("ab")));
        CHECK_EQUAL(2, str.find_first_of(STRING_LITERAL("ab"), 1));
        CHECK_EQUAL(4, str.find_first_of(STRING_LITERAL("ba"), 3));
        CHECK_EQUAL(8, str.find_first_of(STRING_LITERAL("ab"), 8));
        CHECK_EQUAL(T::npos, str.find_first_of(STRING_LITERAL("cde")));
        CHECK_EQUAL(T::npos, str.find_first_of(STRING_LITERAL("alm"), 9));
    }

    STRING_REF_TEST(find_first_of_UsingCoreString)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(0, str.find_first_of(String(STRING_LITERAL("abcd"))));
        CHECK_EQUAL(2, str.find_first_of(String(STRING_LITERAL("ab")), 1));
        CHECK_EQUAL(4, str.find_first_of(String(STRING_LITERAL("ba")), 3));
        CHECK_EQUAL(8, str.find_first_of(String(STRING_LITERAL("ab")), 8));
        CHECK_EQUAL(T::npos, str.find_first_of(String(STRING_LITERAL("cde"))));
        CHECK_EQUAL(T::npos, str.find_first_of(String(STRING_LITERAL("alm")), 9));
    }

    STRING_REF_TEST(find_first_of_UsingCoreStringRef_NonNullTerminated)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(0, str.find_first_of(STRINGREF_CLASS(STRING_LITERAL("abcd"), 2)));
        CHECK_EQUAL(2, str.find_first_of(STRINGREF_CLASS(STRING_LITERAL("ab_cd"), 2), 1));
        CHECK_EQUAL(4, str.find_first_of(STRINGREF_CLASS(STRING_LITERAL("ba_cd"), 2), 3));
        CHECK_EQUAL(8, str.find_first_of(STRINGREF_CLASS(STRING_LITERAL("ab_cd"), 2), 8));
        CHECK_EQUAL(T::npos, str.find_first_of(STRINGREF_CLASS(STRING_LITERAL("cde_cd"), 3)));
        CHECK_EQUAL(T::npos, str.find_first_of(STRINGREF_CLASS(STRING_LITERAL("alm_cd"), 3), 9));
    }

    STRING_REF_TEST(find_first_not_of_UsingSingleChar)
    {
        String text(STRING_LITERAL("alamakota_aaaa"));
        T str(text);
        CHECK_EQUAL(0, str.find_first_not_of(TChar('c')));
        CHECK_EQUAL(1, str.find_first_not_of(TChar('c'), 1));
        CHECK_EQUAL(3, str.find_first_not_of(TChar('a'), 2));
        CHECK_EQUAL(13, str.find_first_not_of(TChar('c'), 13));
        CHECK_EQUAL(T::npos, str.find_first_not_of(TChar('a'), 10));
        CHECK_EQUAL(T::npos, str.find_first_not_of(TChar('a'), T::npos));
    }

    STRING_REF_TEST(find_first_not_of_UsingCStyleString)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(0, str.find_first_not_of(STRING_LITERAL("cd")));
        CHECK_EQUAL(1, str.find_first_not_of(STRING_LITERAL("cd"), 1));
        CHECK_EQUAL(5, str.find_first_not_of(STRING_LITERAL("am"), 2));
        CHECK_EQUAL(8, str.find_first_not_of(STRING_LITERAL("cd"), 8));
        CHECK_EQUAL(T::npos, str.find_first_not_of(STRING_LITERAL("almkot")));
        CHECK_EQUAL(T::npos, str.find_first_not_of(STRING_LITERAL("abcde"), T::npos));
    }

    STRING_REF_TEST(find_first_not_of_UsingCoreString)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(0, str.find_first_not_of(String(STRING_LITERAL("cd"))));
        CHECK_EQUAL(1, str.find_first_not_of(String(STRING_LITERAL("cd")), 1));
        CHECK_EQUAL(5, str.find_first_not_of(String(STRING_LITERAL("am")), 2));
        CHECK_EQUAL(8, str.find_first_not_of(String(STRING_LITERAL("cd")), 8));
        CHECK_EQUAL(T::npos, str.find_first_not_of(String(STRING_LITERAL("almkot"))));
        CHECK_EQUAL(T::npos, str.find_first_not_of(String(STRING_LITERAL("abcde")), T::npos));
    }

    STRING_REF_TEST(find_first_not_of_UsingCoreStringRef_NonNullTerminated)
    {
        // The letters after the underscore are those of the text: a set read
        // past its length would swallow every character.
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(0, str.find_first_not_of(STRINGREF_CLASS(STRING_LITERAL("cd_almkot"), 2)));
        CHECK_EQUAL(1, str.find_first_not_of(STRINGREF_CLASS(STRING_LITERAL("cd_almkot"), 2), 1));
        CHECK_EQUAL(5, str.find_first_not_of(STRINGREF_CLASS(STRING_LITERAL("am_almkot"), 2), 2));
        CHECK_EQUAL(8, str.find_first_not_of(STRINGREF_CLASS(STRING_LITERAL("cd_almkot"), 2), 8));
        CHECK_EQUAL(T::npos, str.find_first_not_of(STRINGREF_CLASS(STRING_LITERAL("almkot_almkot"), 6)));
        CHECK_EQUAL(T::npos, str.find_first_not_of(STRINGREF_CLASS(STRING_LITERAL("abcde_almkot"), 5), T::npos));
    }

    STRING_REF_TEST(find_last_of_UsingSingleChar)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(8, str.find_last_of(TChar('a')));
        CHECK_EQUAL(8, str.find_last_of(TChar('a'), 9));
        CHECK_EQUAL(4, str.find_last_of(TChar('a'), 7));
        CHECK_EQUAL(2, str.find_last_of(TChar('a'), 3));
        CHECK_EQUAL(0, str.find_last_of(TChar('a'), 0));
        CHECK_EQUAL(T::npos, str.find_last_of(TChar('i')));
    }

    STRING_REF_TEST(find_last_of_UsingCStyleString)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(8, str.find_last_of(STRING_LITERAL("ab")));
        CHECK_EQUAL(3, str.find_last_of(STRING_LITERAL("lm")));
        CHECK_EQUAL(4, str.find_last_of(STRING_LITERAL("ab"), 7));
        CHECK_EQUAL(2, str.find_last_of(STRING_LITERAL("ba"), 3));
        CHECK_EQUAL(0, str.find_last_of(STRING_LITERAL("ab"), 0));
        CHECK_EQUAL(T::npos, str.find_last_of(STRING_LITERAL("cde")));
        CHECK_EQUAL(T::npos, str.find_last_of(STRING_LITERAL("cde")));
    }

    STRING_REF_TEST(find_last_of_UsingCoreString)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(8, str.find_last_of(String(STRING_LITERAL("ab"))));
        CHECK_EQUAL(3, str.find_last_of(String(STRING_LITERAL("lm"))));
        CHECK_EQUAL(4, str.find_last_of(String(STRING_LITERAL("ab")), 7));
        CHECK_EQUAL(2, str.find_last_of(String(STRING_LITERAL("ba")), 3));
        CHECK_EQUAL(0, str.find_last_of(String(STRING_LITERAL("ab")), 0));
        CHECK_EQUAL(T::npos, str.find_last_of(String(STRING_LITERAL("cde"))));
        CHECK_EQUAL(T::npos, str.find_last_of(String(STRING_LITERAL("cde"))));
    }

    STRING_REF_TEST(find_last_of_UsingCoreStringRef_NonNullTerminated)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(8, str.find_last_of(STRINGREF_CLASS(STRING_LITERAL("ab_almkot"), 2)));
        CHECK_EQUAL(3, str.find_last_of(STRINGREF_CLASS(STRING_LITERAL("lm_almkot"), 2)));
        CHECK_EQUAL(4, str.find_last_of(STRINGREF_CLASS(STRING_LITERAL("ab_almkot"), 2), 7));
        CHECK_EQUAL(2, str.find_last_of(STRINGREF_CLASS(STRING_LITERAL("ba_almkot"), 2), 3));
        CHECK_EQUAL(0, str.find_last_of(STRINGREF_CLASS(STRING_LITERAL("ab_almkot"), 2), 0));
        CHECK_EQUAL(T::npos, str.find_last_of(STRINGREF_CLASS(STRING_LITERAL("cde_almkot"), 3)));
        CHECK_EQUAL(T::npos, str.find_last_of(STRINGREF_CLASS(STRING_LITERAL("cde_almkot"), 3)));
    }

    STRING_REF_TEST(find_last_not_of_UsingSingleChar)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(7, str.find_last_not_of(TChar('a')));
        CHECK_EQUAL(7, str.find_last_not_of(TChar('a'), 7));
        CHECK_EQUAL(1, str.find_last_not_of(TChar('a'), 2));
        CHECK_EQUAL(T::npos, str.find_last_not_of(TChar('a'), 0));
    }

    STRING_REF_TEST(find_last_not_of_UsingCStyleString)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(8, str.find_last_not_of(STRING_LITERAL("cd")));
        CHECK_EQUAL(7, str.find_last_not_of(STRING_LITERAL("cd"), 7));
        CHECK_EQUAL(5, str.find_last_not_of(STRING_LITERAL("amo"), 6));
        CHECK_EQUAL(0, str.find_last_not_of(STRING_LITERAL("cd"), 0));
        CHECK_EQUAL(T::npos, str.find_last_not_of(STRING_LITERAL("almkot")));
        CHECK_EQUAL(7, str.find_last_not_of(STRING_LITERAL("abcde")));
    }

    STRING_REF_TEST(find_last_not_of_UsingCoreString)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(8, str.find_last_not_of(String(STRING_LITERAL("cd"))));
        CHECK_EQUAL(7, str.find_last_not_of(String(STRING_LITERAL("cd")), 7));
        CHECK_EQUAL(5, str.find_last_not_of(String(STRING_LITERAL("amo")), 6));
        CHECK_EQUAL(0, str.find_last_not_of(String(STRING_LITERAL("cd")), 0));
        CHECK_EQUAL(T::npos, str.find_last_not_of(String(STRING_LITERAL("almkot"))));
        CHECK_EQUAL(7, str.find_last_not_of(String(STRING_LITERAL("abcde"))));
    }

    STRING_REF_TEST(find_last_not_of_UsingCoreStringRef_NonNullTerminated)
    {
        String text(STRING_LITERAL("alamakota"));
        T str(text);
        CHECK_EQUAL(8, str.find_last_not_of(STRINGREF_CLASS(STRING_LITERAL("cd_xyzw"), 2)));
        CHECK_EQUAL(7, str.find_last_not_of(STRINGREF_CLASS(STRING_LITERAL("cd_xyzw"), 2), 7));
        CHECK_EQUAL(5, str.find_last_not_of(STRINGREF_CLASS(STRING_LITERAL("amo_xyzw"), 3), 6));
        CHECK_EQUAL(0, str.find_last_not_of(STRINGREF_CLASS(STRING_LITERAL("cd_xyzw"), 3), 0));
        CHECK_EQUAL(T::npos, str.find_last_not_of(STRINGREF_CLASS(STRING_LITERAL("almkot_xyzw"), 6)));
        CHECK_EQUAL(7, str.find_last_not_of(STRINGREF_CLASS(STRING_LITERAL("abcde_xyzw"), 5)));
    }

    STRING_REF_TEST(find_WithCString_FindsSubstring)
    {
        String text(STRING_LITERAL("hello world ozmar stl is fast"));
        T str(text);
        CHECK_EQUAL(0, str.find(STRING_LITERAL("hello")));
        CHECK_EQUAL(22, str.find(STRING_LITERAL("is")));
        CHECK_EQUAL(18, str.find(STRING_LITERAL("st")));
        CHECK_EQUAL(27, str.find(STRING_LITERAL("st"), 19));
        CHECK_EQUAL(5, str.find(STRING_LITERAL(" ")));
        CHECK_EQUAL(5, str.find(TChar(' ')));
        CHECK_EQUAL(T::npos, str.find(STRING_LITERAL("java")));
        CHECK_EQUAL(T::npos, str.find(STRING_LITERAL("stlness")));
        CHECK_EQUAL(0, str.find(String(STRING_LITERAL("hello"))));
        CHECK_EQUAL(22, str.find(String(STRING_LITERAL("is"))));
        CHECK_EQUAL(T::npos, str.find(String(STRING_LITERAL("java"))));
    }

    STRING_REF_TEST(find_WithChar_FindsChar)
    {
        String text(STRING_LITERAL("hello world ozmar stl is fast"));
        T str(text);
        CHECK_EQUAL(2, str.find(TChar('l')));
        CHECK_EQUAL(3, str.find(TChar('l'), 3));
        CHECK_EQUAL(6, str.find(TChar('w')));
        CHECK_EQUAL(T::npos, str.find(TChar('w'), 7));
        CHECK_EQUAL(19, str.find(TChar('t'), 19));
        CHECK_EQUAL(28, str.find(TChar('t'), 20));
    }

    STRING_REF_TEST(find_WithCharArray_FindsCharArray)
    {
        String text(STRING_LITERAL("hello world ozmar stl is fast"));
        T str(text);
        const String hello(STRING_LITERAL("hello"));
        const size_t kHelloLength = 5;
        CHECK_EQUAL(0, str.find(hello.c_str(), 0, kHelloLength));
    }

    STRING_REF_TEST(find_WithCStringAndLength_FindsSubstring)
    {
        String text(STRING_LITERAL("01234567890"));
        T str(text);
        CHECK_EQUAL(0, str.find(STRING_LITERAL("012"), 0, 1));
        CHECK_EQUAL(10, str.find(STRING_LITERAL("012"), 1, 1));
        CHECK_EQUAL(9, str.find(STRING_LITERAL("90"), 0, 2));
        CHECK_EQUAL(T::npos, str.find(STRING_LITERAL("9001")));
    }

    STRING_REF_TEST(find_WithCStringAndLength_ReturnsNotFoundWithoutBufferOverrun)
    {
        // The needle's first four characters end the text; with its count it
        // is longer than the whole text.
        String text(STRING_LITERAL("hello world ozmar stl is fast"));
        T str(text);
        CHECK_EQUAL(T::npos, str.find(STRING_LITERAL("fast\0! and some more text after null terminator"), 0, 47));
    }

    STRING_REF_TEST(find_WithLength_ComparesNullCharacter)
    {
        String text(STRING_LITERAL("01\0" "234567890\0"), 13);
        T str(text);
        CHECK_EQUAL(2, str.find(STRING_LITERAL("\0"), 0, 1));
        CHECK_EQUAL(12, str.find(STRING_LITERAL("\0"), 3, 1));
        CHECK_EQUAL(T::npos, str.find(STRING_LITERAL("\0"), 13, 1));
        CHECK_EQUAL(0, str.find(STRING_LITERAL("01\0"), 0, 3));
        CHECK_EQUAL(1, str.find(STRING_LITERAL("1\0" "2"), 0, 3));
    }

    STRING_REF_TEST(find_SubstringWithLength_ComparesNullCharacter)
    {
        String text(STRING_LITERAL("01\0" "234567890\0"), 13);
        T str(text);
        T sub(str.substr(2, 12));
        CHECK_EQUAL(0, sub.find(STRING_LITERAL("\0"), 0, 1));
        CHECK_EQUAL(10, sub.find(STRING_LITERAL("\0"), 3, 1));
        CHECK_EQUAL(T::npos, sub.find(STRING_LITERAL("\0"), 11, 1));
        CHECK_EQUAL(T::npos, sub.find(STRING_LITERAL("01\0"), 0, 3));
        CHECK_EQUAL(T::npos, sub.find(STRING_LITERAL("1\0" "2"), 0, 3));
    }

    STRING_REF_TEST(rfind_WithCString)
    {
        String text(STRING_LITERAL("hello world ozmar stl is fast"));
        T str(text);
        CHECK_EQUAL(0, str.rfind(STRING_LITERAL("hello")));
        CHECK_EQUAL(22, str.rfind(STRING_LITERAL("is")));
        CHECK_EQUAL(25, str.rfind(STRING_LITERAL("fast")));
        CHECK_EQUAL(27, str.rfind(STRING_LITERAL("st")));
        CHECK_EQUAL(18, str.rfind(STRING_LITERAL("st"), 25));
        CHECK_EQUAL(24, str.rfind(STRING_LITERAL(" ")));
        CHECK_EQUAL(24, str.rfind(TChar(' ')));
        CHECK_EQUAL(T::npos, str.rfind(STRING_LITERAL("java")));
        CHECK_EQUAL(T::npos, str.rfind(STRING_LITERAL("stlness")));
        str.clear();
        CHECK_EQUAL(T::npos, str.rfind(STRING_LITERAL("java")));
    }

    STRING_REF_TEST(rfind_SubstringWithCString)
    {
        String text(STRING_LITERAL("hello world ozmar stl is fast"));
        T str(text);
        T sub(str.substr(6, 18));
        CHECK_EQUAL(T::npos, sub.rfind(STRING_LITERAL("hello")));
        CHECK_EQUAL(0, sub.rfind(STRING_LITERAL("world")));
        CHECK_EQUAL(16, sub.rfind(STRING_LITERAL("is")));
        CHECK_EQUAL(T::npos, sub.rfind(STRING_LITERAL("fast")));
        CHECK_EQUAL(12, sub.rfind(STRING_LITERAL("st")));
        CHECK_EQUAL(12, sub.rfind(STRING_LITERAL("st"), 16));
        CHECK_EQUAL(15, sub.rfind(STRING_LITERAL(" ")));
        CHECK_EQUAL(15, sub.rfind(TChar(' ')));
        CHECK_EQUAL(T::npos, sub.rfind(STRING_LITERAL("java")));
        CHECK_EQUAL(T::npos, sub.rfind(STRING_LITERAL("stlness")));
        sub.clear();
        CHECK_EQUAL(T::npos, sub.rfind(STRING_LITERAL("java")));
    }

    STRING_REF_TEST(rfind_WithString)
    {
        String text(STRING_LITERAL("hello world ozmar stl is fast"));
        T str(text);
        CHECK_EQUAL(0, str.rfind(String(STRING_LITERAL("hello"))));
        CHECK_EQUAL(22, str.rfind(String(STRING_LITERAL("is"))));
        CHECK_EQUAL(22, str.rfind(String(STRING_LITERAL("is")), 22));
        CHECK_EQUAL(T::npos, str.rfind(String(STRING_LITERAL("is")), 21));
        CHECK_EQUAL(T::npos, str.rfind(String(STRING_LITERAL("java"))));
    }

    STRING_REF_TEST(rfind_SubstringWithString)
    {
        String text(STRING_LITERAL("hello world ozmar stl is fast"));
        T str(text);
        T sub(str.substr(6, 19));
        CHECK_EQUAL(T::npos, sub.rfind(String(STRING_LITERAL("hello"))));
        CHECK_EQUAL(0, sub.rfind(String(STRING_LITERAL("world"))));
        CHECK_EQUAL(16, sub.rfind(String(STRING_LITERAL("is"))));
        CHECK_EQUAL(16, sub.rfind(String(STRING_LITERAL("is")), 16));
        CHECK_EQUAL(T::npos, sub.rfind(String(STRING_LITERAL("is")), 14));
        CHECK_EQUAL(T::npos, sub.rfind(String(STRING_LITERAL("java"))));
    }

    STRING_REF_TEST(swap)
    {
        // Both texts are longer than the inline buffer.
        String s1(STRING_LITERAL("very long string which does not fit internal buffer"));
        String s2(STRING_LITERAL("another very long string which does not fit internal buffer"));
        T a(s1);
        T b(s2);
        a.swap(b);
        CHECK_EQUAL(s2, a);
        CHECK_EQUAL(s1, b);
    }

    STRING_REF_TEST(AdditionOperator_TChari_And_StringType)
    {
        String text1(STRING_LITERAL("TestOfAddition"));
        T str1(text1);
        CHECK_EQUAL(STRING_LITERAL("ATestOfAddition"), TChar('A') + str1);
        String text2(STRING_LITERAL("TextAppendAtEnd"));
        T str2(text2);
        CHECK_EQUAL(STRING_LITERAL("BTextAppendAtEnd"), TChar('B') + str2);
    }

    // Operands with zero characters are parts of the expected string e, so a
    // view operand shares e's characters and only its length ends it.
    STRING_REF_TEST(AdditionOperator_TChar_And_StringTypeWithNullChar)
    {
        String e1(STRING_LITERAL("ATestOfAddition\0\0\0"), 18);
        CHECK_EQUAL(e1, TChar('A') + T(e1, 1));
        String e2(STRING_LITERAL("BTestOfAddition\0\0\0End"), 21);
        CHECK_EQUAL(e2, TChar('B') + T(e2, 1));
        String e3(STRING_LITERAL("C\0TestOfAddition"), 16);
        CHECK_EQUAL(e3, TChar('C') + T(e3, 1));
    }

    STRING_REF_TEST(AdditionOperator_String_And_StringType)
    {
        String text1(STRING_LITERAL("_Part2"));
        CHECK_EQUAL(STRING_LITERAL("Part1_Part2"), String(STRING_LITERAL("Part1")) + T(text1));
        String text2(STRING_LITERAL("End"));
        CHECK_EQUAL(STRING_LITERAL("Begin_End"), String(STRING_LITERAL("Begin_")) + T(text2));
    }

    STRING_REF_TEST(AdditionOperator_String_And_StringTypeWithNullChar)
    {
        String e1(STRING_LITERAL("ThisIsTestOfAddition\0\0\0"), 23);
        CHECK_EQUAL(e1, String(STRING_LITERAL("ThisIs")) + T(e1, 6));
        String e2(STRING_LITERAL("TestTestOfAddition\0\0\0End"), 24);
        CHECK_EQUAL(e2, String(STRING_LITERAL("Test")) + T(e2, 4));
        String e3(STRING_LITERAL("Start\0TestOfAddition"), 20);
        CHECK_EQUAL(e3, String(STRING_LITERAL("Start")) + T(e3, 5));
    }

    STRING_REF_TEST(AdditionOperator_StringType_And_TChar)
    {
        String text1(STRING_LITERAL("Prefix"));
        T str1(text1);
        CHECK_EQUAL(STRING_LITERAL("PrefixA"), str1 + TChar('A'));
        CHECK_EQUAL(STRING_LITERAL("PrefixB"), str1 + TChar('B'));
        String text2(STRING_LITERAL("Text"));
        T str2(text2);
        CHECK_EQUAL(STRING_LITERAL("TextC"), str2 + TChar('C'));
        CHECK_EQUAL(STRING_LITERAL("TextD"), str2 + TChar('D'));
    }

    STRING_REF_TEST(AdditionOperator_StringTypeWithNullChar_And_TChar)
    {
        String e1(STRING_LITERAL("\0PrefixA"), 8);
        CHECK_EQUAL(e1, T(e1, 0, 7) + TChar('A'));
        String e2(STRING_LITERAL("Pre\0fixLongerB"), 14);
        CHECK_EQUAL(e2, T(e2, 0, 13) + TChar('B'));
        String e3(STRING_LITERAL("PrefixOther\0C"), 13);
        CHECK_EQUAL(e3, T(e3, 0, 12) + TChar('C'));
    }

    STRING_REF_TEST(AdditionOperator_StringType_And_String)
    {
        String text1(STRING_LITERAL("Prefix"));
        CHECK_EQUAL(STRING_LITERAL("PrefixEnd"), T(text1) + String(STRING_LITERAL("End")));
        String text2(STRING_LITERAL("Front_"));
        CHECK_EQUAL(STRING_LITERAL("Front_Back"), T(text2) + String(STRING_LITERAL("Back")));
    }

    STRING_REF_TEST(AdditionOperator_StringTypeWithNullChar_And_String)
    {
        String e1(STRING_LITERAL("\0PrefixSuffixA"), 14);
        CHECK_EQUAL(e1, T(e1, 0, 7) + String(STRING_LITERAL("SuffixA"), 7));
        String e2(STRING_LITERAL("Pre\0fixLongerEndB"), 17);
        CHECK_EQUAL(e2, T(e2, 0, 13) + String(STRING_LITERAL("EndB"), 4));
        String e3(STRING_LITERAL("PrefixOther\0_C"), 14);
        CHECK_EQUAL(e3, T(e3, 0, 12) + String(STRING_LITERAL("_C"), 2));
    }

    STRING_REF_TEST(AdditionOperator_StringTypeWithNullChar_And_StringWithNullChar)
    {
        String e1(STRING_LITERAL("\0Prefix\0SuffixA"), 15);
        CHECK_EQUAL(e1, T(e1, 0, 7) + String(STRING_LITERAL("\0SuffixA"), 8));
        String e2(STRING_LITERAL("Pre\0fixLongerEnd\0B"), 18);
        CHECK_EQUAL(e2, T(e2, 0, 13) + String(STRING_LITERAL("End\0B"), 5));
        String e3(STRING_LITERAL("PrefixOther\0_C\0"), 15);
        CHECK_EQUAL(e3, T(e3, 0, 12) + String(STRING_LITERAL("_C\0"), 3));
    }

    STRING_REF_TEST(AdditionOperator_StringType_And_StringRef)
    {
        String text1(STRING_LITERAL("Prefix"));
        String end(STRING_LITERAL("End"));
        CHECK_EQUAL(STRING_LITERAL("PrefixEnd"), T(text1) + STRINGREF_CLASS(end));
        String text2(STRING_LITERAL("Text"));
        String back(STRING_LITERAL("Back"));
        CHECK_EQUAL(STRING_LITERAL("TextBack"), T(text2) + STRINGREF_CLASS(back));
    }

    STRING_REF_TEST(AdditionOperator_StringTypeWithNullChar_And_StringRef)
    {
        String e1(STRING_LITERAL("\0PrefixSuffixA"), 14);
        String right1(STRING_LITERAL("SuffixA"), 7);
        CHECK_EQUAL(e1, T(e1, 0, 7) + STRINGREF_CLASS(right1));
        String e2(STRING_LITERAL("Pre\0fixLongerEndB"), 17);
        String right2(STRING_LITERAL("EndB"), 4);
        CHECK_EQUAL(e2, T(e2, 0, 13) + STRINGREF_CLASS(right2));
        String e3(STRING_LITERAL("PrefixOther\0_C"), 14);
        String right3(STRING_LITERAL("_C"), 2);
        CHECK_EQUAL(e3, T(e3, 0, 12) + STRINGREF_CLASS(right3));
    }

    STRING_REF_TEST(AdditionOperator_StringTypeWithNullChar_And_StringRefWithNullChar)
    {
        String e1(STRING_LITERAL("\0Prefix\0SuffixA"), 15);
        String right1(STRING_LITERAL("\0SuffixA"), 8);
        CHECK_EQUAL(e1, T(e1, 0, 7) + STRINGREF_CLASS(right1));
        String e2(STRING_LITERAL("Pre\0fixLongerEnd\0B"), 18);
        String right2(STRING_LITERAL("End\0B"), 5);
        CHECK_EQUAL(e2, T(e2, 0, 13) + STRINGREF_CLASS(right2));
        String e3(STRING_LITERAL("PrefixOther\0_C\0"), 15);
        String right3(STRING_LITERAL("_C\0"), 3);
        CHECK_EQUAL(e3, T(e3, 0, 12) + STRINGREF_CLASS(right3));
    }

    // Copies the view into a buffer of 16 characters set to 0xF0 + index
    // beforehand; from firstKept on every element must keep that value.
    template<typename T>
    void CheckCopyIntoMarkedBuffer(const T& str, size_t destinationSize, size_t pos, size_t expectedCount, size_t firstKept)
    {
        typedef typename T::value_type TChar;
        const size_t kBufferSize = 16;
        TChar buffer[kBufferSize];
        for (size_t i = 0; i < kBufferSize; ++i)
            buffer[i] = TChar(0xF0 + i);

        CHECK_EQUAL(expectedCount, str.copy(buffer, destinationSize, pos));
        if (expectedCount != 0)
            CHECK_EQUAL(str.substr(pos, expectedCount), T(buffer));
        else if (destinationSize == 1)
            CHECK_EQUAL(TChar(0), buffer[0]);
        for (size_t i = firstKept; i < kBufferSize; ++i)
            CHECK_EQUAL(TChar(0xF0 + i), buffer[i]);
    }

    STRING_REF_VIEW_TEST(Copy_CopyDataToLongerCString)
    {
        String text(STRING_LITERAL("Text"));
        T str(text);
        CheckCopyIntoMarkedBuffer(str, 16, 0, 4, 5);
    }

    STRING_REF_VIEW_TEST(Copy_CopyDataToExactlyFittingCString)
    {
        String text(STRING_LITERAL("Text"));
        T str(text);
        CheckCopyIntoMarkedBuffer(str, str.size() + 1, 0, 4, 5);
    }

    STRING_REF_VIEW_TEST(Copy_CopyDataToSmallerCString)
    {
        String text(STRING_LITERAL("Text"));
        T str(text);
        CheckCopyIntoMarkedBuffer(str, 3, 0, 2, 3);
    }

    STRING_REF_VIEW_TEST(Copy_CopyDataToCStringOfSize0)
    {
        String text(STRING_LITERAL("Text"));
        T str(text);
        CheckCopyIntoMarkedBuffer(str, 0, 0, 0, 0);
    }

    STRING_REF_VIEW_TEST(Copy_CopyDataToCStringOfSize1)
    {
        String text(STRING_LITERAL("Text"));
        T str(text);
        CheckCopyIntoMarkedBuffer(str, 1, 0, 0, 1);
    }

    STRING_REF_VIEW_TEST(Copy_CopyDataToLongerCString_WithOffset)
    {
        String text(STRING_LITERAL("Text"));
        T str(text);
        CheckCopyIntoMarkedBuffer(str, 16, 2, 2, 5);
    }

    STRING_REF_VIEW_TEST(Copy_CopyDataToExactlyFittingCString_WithOffset)
    {
        String text(STRING_LITERAL("Text"));
        T str(text);
        CheckCopyIntoMarkedBuffer(str, str.size() + 1, 1, 3, 5);
    }

    STRING_REF_VIEW_TEST(Copy_CopyDataToSmallerCString_WithOffset)
    {
        String text(STRING_LITERAL("TextToCopy"));
        T str(text);
        CheckCopyIntoMarkedBuffer(str, 3, 4, 2, 3);
    }

    STRING_REF_VIEW_TEST(Copy_CopyDataToCStringOfSize0_WithOffset)
    {
        String text(STRING_LITERAL("Text"));
        T str(text);
        CheckCopyIntoMarkedBuffer(str, 0, 2, 0, 0);
    }

    STRING_REF_VIEW_TEST(Copy_CopyDataToCStringOfSize1_WithOffset)
    {
        String text(STRING_LITERAL("Text"));
        T str(text);
        CheckCopyIntoMarkedBuffer(str, 1, 2, 0, 1);
    }

    // Takes its argument as the type under test: callers that pass a
    // string, a C string or a pointer and length keep compiling.
    template<typename T>
    void CheckTextArgument(const T& expected, const T& argument)
    {
        CHECK_EQUAL(expected, argument);
    }

    STRING_REF_TEST(Example1_PassingCoreStringArg_AlsoWorksWhenArgIsChangedToStringRef)
    {
        String text(STRING_LITERAL("Text"));
        T expected(text);
        CheckTextArgument<T>(expected, text);
        CheckTextArgument<T>(expected, STRING_LITERAL("Text"));
        CheckTextArgument<T>(expected, {STRING_LITERAL("Text"), 4});
    }

    STRING_REF_TEST(Example2_BasicOperations_AlsoWorksWhenUsingStringRef)
    {
        String text(STRING_LITERAL("SomeText"));
        T str(text);
        T first(str.substr(0, 4));
        T second(str.substr(4, 4));
        CHECK_EQUAL(STRING_LITERAL("Some"), first);
        CHECK_EQUAL(STRING_LITERAL("Text"), second);
        CHECK_EQUAL(STRING_LITERAL("Some"), String(first, kMemTempAlloc));
        CHECK_EQUAL(STRING_LITERAL("Some"), String(first));
        CHECK_EQUAL(STRING_LITERAL("SomeSuffix"), first + STRING_LITERAL("Suffix"));
        CHECK_EQUAL(STRING_LITERAL("PrefixSome"), STRING_LITERAL("Prefix") + first);
    }

    STRING_REF_TEST(Example3_WithoutNullTerminator_CanBeAppended_WithoutExtraData)
    {
        String text(STRING_LITERAL("entryA;entryB;entryC;entryD;"));
        T entryA(text.c_str(), 6);
        T entryB(text.c_str() + 7, 6);
        String r1(STRING_LITERAL("1:") + entryA);
        String r2(STRING_LITERAL("2:") + entryB);
        CHECK_EQUAL(STRING_LITERAL("1:entryA"), r1);
        CHECK_EQUAL(STRING_LITERAL("2:entryB"), r2);
    }

    TEST(Example4_WithoutNullTerminator_AppendingDataPointer_IncludesExtraData)
    {
        // A consumer of zero-terminated text reads past the view's end.
        const core::string text("entryA;entryB;entryC;entryD;");
        const core::string_ref entryA(text.c_str(), 6);
        const core::string strOut = FormatString("Text:%s", entryA.data());
        CHECK(strOut != "Text:entryA");
        CHECK_EQUAL("Text:entryA;entryB;entryC;entryD;", strOut);
    }

#undef STRING_REF_VIEW_TEST
#undef STRING_REF_TEST
#undef STRING_REF_TEST_FOR
#undef STRINGREF_CLASS
#undef STRING_LITERAL
}
