#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/StringTraits.h"

#include "Runtime/Testing/Testing.h"

#include <wchar.h>

UNIT_TEST_SUITE(StringTraits)
{
    using core::string_traits;

    TEST(StringTraits_Char)
    {
        const char c = 't';
        CHECK(string_traits<char>::is_supported);
        CHECK_EQUAL(1, string_traits<char>::get_length(c));
    }

    TEST(StringTraits_CharPtr)
    {
        char buffer[8] = { 't', 'e', 's', 't', 0, 0, 0, 0 };
        char* text = buffer;
        CHECK_EQUAL(text, string_traits<char*>::get_data(text));
        CHECK_EQUAL(4, string_traits<char*>::get_length(text));
    }

    TEST(StringTraits_ConstCharPtr)
    {
        const char buffer[8] = { 't', 'e', 's', 't', 0, 0, 0, 0 };
        const char* text = buffer;
        CHECK_EQUAL(text, string_traits<const char*>::get_data(text));
        CHECK_EQUAL(4, string_traits<const char*>::get_length(text));
    }

    TEST(StringTraits_CharArray)
    {
        char buffer[8] = { 't', 'e', 's', 't', 0, 0, 0, 0 };
        CHECK_EQUAL(buffer, string_traits<char[8]>::get_data(buffer));
        CHECK_EQUAL(4, string_traits<char[8]>::get_length(buffer));
    }

    TEST(StringTraits_CharArray_NonNullTerminated)
    {
        char buffer[8] = { 't', 'e', 's', 't', 'f', 'u', 'l', 'l' };
        CHECK(static_cast<const void*>(buffer) == static_cast<const void*>(string_traits<char[8]>::get_data(buffer)));
        CHECK_EQUAL(8, string_traits<char[8]>::get_length(buffer));
    }

    TEST(StringTraits_ConstCharArray)
    {
        const char buffer[8] = { 't', 'e', 's', 't', 0, 0, 0, 0 };
        CHECK_EQUAL(buffer, string_traits<const char[8]>::get_data(buffer));
        CHECK_EQUAL(4, string_traits<const char[8]>::get_length(buffer));
    }

    TEST(StringTraits_ConstCharArray_NonNullTerminated)
    {
        const char buffer[8] = { 't', 'e', 's', 't', 'f', 'u', 'l', 'l' };
        const char* data = string_traits<const char[8]>::get_data(buffer);
        for (int i = 0; i < 8; ++i)
            CHECK_EQUAL(buffer[i], data[i]);
        CHECK_EQUAL(8, string_traits<const char[8]>::get_length(buffer));
    }

    TEST(StringTraits_String)
    {
        core::string text(kMemTempAlloc);
        text = "test";
        CHECK_EQUAL("test", string_traits<core::string>::get_data(text));
        CHECK_EQUAL(4, string_traits<core::string>::get_length(text));
    }

    TEST(StringTraits_StringWithLabel)
    {
        core::string_with_label<kMemTempAllocId> text("test");
        CHECK_EQUAL("test", string_traits<core::string_with_label<kMemTempAllocId> >::get_data(text));
        CHECK_EQUAL(4, string_traits<core::string_with_label<kMemTempAllocId> >::get_length(text));
    }

    TEST(StringTraits_StringRef)
    {
        const core::string_ref text("test");
        CHECK_EQUAL(core::string_ref("test"),
            core::string_ref(string_traits<core::string_ref>::get_data(text), string_traits<core::string_ref>::get_length(text)));
        CHECK_EQUAL(4, string_traits<core::string_ref>::get_length(text));
    }

    TEST(StringTraits_StringRef_NonNullTerminated)
    {
        const char* const source = "test of sub string";
        const core::string_ref whole(source);
        const core::string_ref text = whole.substr(8, 3);
        CHECK_EQUAL(source + 8, string_traits<core::string_ref>::get_data(text));
        CHECK_EQUAL(3, string_traits<core::string_ref>::get_length(text));
    }

    TEST(StringTraits_WChar)
    {
        const wchar_t c = L't';
        CHECK(string_traits<wchar_t>::is_supported);
        CHECK_EQUAL(1, string_traits<wchar_t>::get_length(c));
    }

    TEST(StringTraits_WCharPtr)
    {
        wchar_t buffer[8] = { L't', L'e', L's', L't', 0, 0, 0, 0 };
        wchar_t* text = buffer;
        CHECK(text == string_traits<wchar_t*>::get_data(text));
        CHECK_EQUAL(4, string_traits<wchar_t*>::get_length(text));
    }

    TEST(StringTraits_ConstWCharPtr)
    {
        const wchar_t buffer[8] = { L't', L'e', L's', L't', 0, 0, 0, 0 };
        const wchar_t* text = buffer;
        CHECK(text == string_traits<const wchar_t*>::get_data(text));
        CHECK_EQUAL(4, string_traits<const wchar_t*>::get_length(text));
    }

    TEST(StringTraits_WCharArray)
    {
        wchar_t buffer[8] = { L't', L'e', L's', L't', 0, 0, 0, 0 };
        CHECK(buffer == string_traits<wchar_t[8]>::get_data(buffer));
        CHECK_EQUAL(4, string_traits<wchar_t[8]>::get_length(buffer));
    }

    TEST(StringTraits_WCharArray_NonNullTerminated)
    {
        wchar_t buffer[8] = { L't', L'e', L's', L't', L'f', L'u', L'l', L'l' };
        CHECK(buffer == string_traits<wchar_t[8]>::get_data(buffer));
        CHECK_EQUAL(8, string_traits<wchar_t[8]>::get_length(buffer));
    }

    TEST(StringTraits_ConstWCharArray)
    {
        const wchar_t buffer[8] = { L't', L'e', L's', L't', 0, 0, 0, 0 };
        CHECK(buffer == string_traits<const wchar_t[8]>::get_data(buffer));
        CHECK_EQUAL(4, string_traits<const wchar_t[8]>::get_length(buffer));
    }

    TEST(StringTraits_ConstWCharArray_NonNullTerminated)
    {
        const wchar_t buffer[8] = { L't', L'e', L's', L't', L'f', L'u', L'l', L'l' };
        const wchar_t* data = string_traits<const wchar_t[8]>::get_data(buffer);
        for (int i = 0; i < 8; ++i)
            CHECK_EQUAL(buffer[i], data[i]);
        CHECK_EQUAL(8, string_traits<const wchar_t[8]>::get_length(buffer));
    }

    TEST(StringTraits_WString)
    {
        core::wstring text(kMemTempAlloc);
        text = L"test";
        CHECK(wcscmp(L"test", string_traits<core::wstring>::get_data(text)) == 0);
        CHECK_EQUAL(4, string_traits<core::wstring>::get_length(text));
    }

    TEST(StringTraits_WStringRef)
    {
        const core::wstring_ref text(L"test");
        CHECK(wmemcmp(L"test", string_traits<core::wstring_ref>::get_data(text), string_traits<core::wstring_ref>::get_length(text)) == 0);
        CHECK_EQUAL(4, string_traits<core::wstring_ref>::get_length(text));
    }

    TEST(StringTraits_WStringRef_NonNullTerminated)
    {
        const wchar_t* const source = L"test of sub string";
        const core::wstring_ref whole(source);
        const core::wstring_ref text = whole.substr(8, 3);
        CHECK(source + 8 == string_traits<core::wstring_ref>::get_data(text));
        CHECK_EQUAL(3, string_traits<core::wstring_ref>::get_length(text));
    }
}
