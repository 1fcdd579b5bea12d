#pragma once
// Small text jobs on C strings, views and engine strings: comparison and
// search, prefix and suffix tests, ASCII case folding, trimming, splitting,
// joining, replacing, escaping and bounded copies.
//
// Everything works on bytes and ignores the locale: whitespace is 0x09 to
// 0x0D and 0x20, folding touches only 'A' to 'Z', bytes above 0x7F pass
// unchanged (IsURL's letter test is the one exception). Nothing here reports
// errors or logs. Number parsing and printing live in Runtime/Core/Format.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/StringRef.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <vector>

// Comparison of terminated texts: the difference of the first differing
// (folded) bytes as unsigned values, so a text that ends first compares below
// its extensions.
int StrCmp(const char* a, const char* b);
int StrICmp(const char* a, const char* b);
// At most n positions; stops where a ends.
int StrNCmp(const char* a, const char* b, size_t n);
int StrNICmp(const char* a, const char* b, size_t n);
inline bool StrEquals(const char* a, const char* b) { return StrCmp(a, b) == 0; }
inline bool StrIEquals(const char* a, const char* b) { return StrICmp(a, b) == 0; }

// First occurrence of sub in text, or null; an empty sub yields text.
const char* StrStr(const char* text, const char* sub);
// Under folding; a null or empty sub yields text.
const char* StrIStr(const char* text, const char* sub);
// Only a match that lies wholly within the first n bytes of text.
const char* StrNStr(const char* text, const char* sub, size_t n);

// The first element equal to name, else last.
const char* const* FindStringInRange(const char* const* first, const char* const* last, const char* name, bool caseInsensitive);

bool BeginsWith(const char* text, const char* prefix);
bool BeginsWithCaseInsensitive(const char* text, const char* prefix);
bool BeginsWith(const core::string& text, const core::string& prefix);
bool BeginsWithCaseInsensitive(const core::string& text, const core::string& prefix);
bool BeginsWith(const char* text, char c);
bool BeginsWithCaseInsensitive(const char* text, char c);
bool BeginsWith(const core::string& text, char c);
bool BeginsWithCaseInsensitive(const core::string& text, char c);

bool EndsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength);
bool EndsWithCaseInsensitive(const char* text, size_t textLength, const char* suffix, size_t suffixLength);
bool EndsWith(const char* text, const char* suffix);
bool EndsWithCaseInsensitive(const char* text, const char* suffix);
bool EndsWith(const core::string& text, const core::string& suffix);
bool EndsWithCaseInsensitive(const core::string& text, const core::string& suffix);
bool EndsWith(const char* text, char c);
bool EndsWithCaseInsensitive(const char* text, char c);
bool EndsWith(const core::string& text, char c);
bool EndsWithCaseInsensitive(const core::string& text, char c);

inline char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }
inline char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c; }
// A new string under the input's label.
core::string ToLower(const core::string& text);
core::string ToUpper(const core::string& text);
// A new string under kMemString.
core::string ToLower(core::string_ref text);
core::string ToUpper(core::string_ref text);
// External text is copied into the string's own storage first, never written.
void ToLowerInplace(core::string& text);
void ToUpperInplace(core::string& text);

inline bool IsNotSpace(char c)
{
    return !(c == ' ' || (c >= '\t' && c <= '\r'));
}

namespace core
{
    // The sub-view without leading and trailing bytes of the terminated set;
    // a view with null data when nothing is left. Reads only within the view.
    string_ref Trim(string_ref text, const char* set);

    // Views into text appended to parts (never cleared). Empty pieces are
    // skipped; with a maxCount other than 0 or all bits set the last piece
    // holds the untouched rest of the text. With a set, each of its bytes
    // separates.
    void Split(string_ref text, char separator, dynamic_array<string_ref>& parts, size_t maxCount);
    void Split(string_ref text, const char* separators, dynamic_array<string_ref>& parts, size_t maxCount);

    // Separator between neighbours only. No part or one part: a kMemString
    // string; more: temporary text (kMemTempAlloc).
    string Join(const dynamic_array<string_ref>& parts, string_ref separator);
    // The given views concatenated, under the given label.
    string Join(const MemLabelId& label, string_ref a, string_ref b, string_ref c = string_ref(), string_ref d = string_ref(),
        string_ref e = string_ref(), string_ref f = string_ref(), string_ref g = string_ref(), string_ref h = string_ref());
}

// A new kMemString string of the same sub-range as core::Trim; the set is
// the bytes of the second string.
core::string Trim(const core::string& text, const core::string& set);
// Every whitespace byte removed; an unchanged copy keeps the input's label.
core::string StripAllWhitespace(const core::string& text);

// The same splitting into standard vectors: kMemString strings or views.
void Split(core::string_ref text, char separator, std::vector<core::string>& parts, size_t maxCount);
void Split(core::string_ref text, const char* separators, std::vector<core::string>& parts, size_t maxCount);
void Split(core::string_ref text, char separator, std::vector<core::string_ref>& parts, size_t maxCount);
void Split(core::string_ref text, const char* separators, std::vector<core::string_ref>& parts, size_t maxCount);

// Whitespace-separated words; a double or single quote keeps whitespace
// until the same quote closes (or the text ends), and every quote character
// is removed from the words.
void SplitRespectQuotes(const core::string& text, std::vector<core::string>& parts);

// Temporary text (kMemTempAlloc); no part gives an empty kMemString string.
core::string Join(const core::string& separator, const std::vector<core::string>& parts);

// a, then the separator only when both a and b are non-empty, then b.
core::string_with_label<kMemTempAllocId> ConcatWithSeparator(const core::string_with_label<kMemTempAllocId>& a,
    const core::string_with_label<kMemTempAllocId>& separator, const core::string_with_label<kMemTempAllocId>& b);

// a followed by b, a new kMemString string.
core::string Append(const char* a, const char* b);
core::string Append(const core::string& a, const char* b);

// Every non-overlapping occurrence of search at or after startPosition
// (at most the target's length), left to right. An empty search changes
// nothing; a replacement of the same length works in place.
void replace_string(core::string& target, const core::string& search, const core::string& replacement, size_t startPosition = 0);
void replace_string(core::string& target, const char* search, const char* replacement, size_t startPosition = 0);
void replace_string(core::string_with_label<kMemTempAllocId>& target, const core::string_with_label<kMemTempAllocId>& search,
    const core::string_with_label<kMemTempAllocId>& replacement, size_t startPosition = 0);
void replace_string(core::string_with_label<kMemTempAllocId>& target, const char* search, const char* replacement, size_t startPosition = 0);
void replace_string(core::string_with_label<kMemTempAllocId>& target, const core::string_with_label<kMemTempAllocId>& search,
    const char* replacement, size_t startPosition = 0);

// CR becomes backslash 'r', LF backslash 'n', a backslash two; in place.
void EncodeStringWithNewlines(core::string& text);
// The inverse; a backslash that ends the text stays.
void DecodeStringWithNewlines(core::string& text);

// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(char c);

// Whether every byte of the text is printable ASCII (0x20 to 0x7E).
bool IsPrintableASCII(const char* text, size_t length);

// Every byte that is neither printable ASCII nor part of a valid UTF-8
// sequence becomes "%XX" (upper-case hex). Temporary text (kMemTempAlloc).
core::string ConvertNonPrintableCharsToHex(const char* text);

// One or more letters immediately followed by "://".
bool IsURL(const core::string& text);

// Copies min(srcLength, destSize - 1) bytes and one zero after them; the
// bytes beyond are left alone. destSize must be at least 1.
void strcpy_truncate(char* dest, const char* src, size_t destSize, size_t srcLength);

template<size_t N>
inline void strcpy_truncate(char (&dest)[N], const core::string& src)
{
    strcpy_truncate(dest, src.c_str(), N, src.size());
}
