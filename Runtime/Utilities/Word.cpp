#include "Runtime/Utilities/Word.h"

#include "Runtime/Core/Containers/StringBuilder.h"

#include <ctype.h>
#include <stdint.h>
#include <string.h>

namespace
{
    inline unsigned char UnsignedByte(char c) { return static_cast<unsigned char>(c); }
    inline unsigned char FoldedByte(char c) { return static_cast<unsigned char>(ToLower(c)); }

    inline bool IsWhitespace(char c) { return !IsNotSpace(c); }

    inline core::string MakeString(core::string_ref text, const MemLabelId& label)
    {
        return core::string(text.data(), text.size(), label);
    }

    // The target takes the text built for it without a second copy when the
    // labels allow it.
    inline void TakeText(core::string& target, core::string& built)
    {
        if (target.get_memory_label().identifier == built.get_memory_label().identifier)
            target.swap(built);
        else
            target.assign(built);
    }

    void ReplaceInPlace(core::string& target, core::string_ref search, core::string_ref replacement, size_t startPosition)
    {
        const size_t searchLength = search.size();
        if (searchLength == 1)
        {
            const char from = search[0];
            const char to = replacement[0];
            size_t position = target.find(from, startPosition);
            if (position == core::string::npos)
                return;
            char* const characters = target.begin();
            const size_t size = target.size();
            for (; position < size; ++position)
            {
                if (characters[position] == from)
                    characters[position] = to;
            }
            return;
        }

        size_t position = target.find(search.data(), startPosition, searchLength);
        while (position != core::string::npos)
        {
            memcpy(target.begin() + position, replacement.data(), searchLength);
            position = target.find(search.data(), position + searchLength, searchLength);
        }
    }

    void ReplaceString(core::string& target, core::string_ref search, core::string_ref replacement, size_t startPosition, const MemLabelId& builtLabel)
    {
        if (search.empty())
            return;
        if (search.size() == replacement.size())
        {
            ReplaceInPlace(target, search, replacement, startPosition);
            return;
        }

        size_t position = target.find(search.data(), startPosition, search.size());
        if (position == core::string::npos)
            return;

        core::string built(builtLabel);
        built.reserve(target.size());
        built.assign(target.data(), startPosition);
        size_t copiedUpTo = startPosition;
        while (position != core::string::npos)
        {
            built.append(target.data() + copiedUpTo, position - copiedUpTo);
            built.append(replacement.data(), replacement.size());
            copiedUpTo = position + search.size();
            position = target.find(search.data(), copiedUpTo, search.size());
        }
        built.append(target.data() + copiedUpTo, target.size() - copiedUpTo);
        TakeText(target, built);
    }

    template<typename Parts, typename MakePart>
    void SplitAtCharacter(core::string_ref text, char separator, Parts& parts, size_t maxCount, MakePart makePart)
    {
        const size_t size = text.size();
        size_t position = 0;
        if (maxCount != 1)
        {
            if (size == 0)
                return;
            // maxCount 0 and all bits set both leave this without a limit.
            const size_t limit = maxCount - 1;
            size_t appended = 0;
            for (;;)
            {
                const size_t found = text.find(separator, position);
                if (found == core::string_ref::npos)
                    break;
                if (found > position)
                {
                    parts.push_back(makePart(core::string_ref(text.data() + position, found - position)));
                    ++appended;
                }
                position = found + 1;
                if (appended >= limit || position >= size)
                    break;
            }
        }
        if (position < size)
            parts.push_back(makePart(core::string_ref(text.data() + position, size - position)));
    }

    template<typename Parts, typename MakePart>
    void SplitAtAnyOf(core::string_ref text, const char* separators, Parts& parts, size_t maxCount, MakePart makePart)
    {
        const size_t size = text.size();
        const size_t separatorCount = strlen(separators);
        size_t position = 0;
        for (;;)
        {
            const size_t found = separatorCount != 0 ? text.find_first_of(separators, position, separatorCount) : core::string_ref::npos;
            if (found == core::string_ref::npos)
            {
                if (position < size)
                    parts.push_back(makePart(core::string_ref(text.data() + position, size - position)));
                return;
            }
            if (found > position)
            {
                // The limit counts what the container held before the call too.
                if (parts.size() + 1 == maxCount)
                {
                    parts.push_back(makePart(core::string_ref(text.data() + position, size - position)));
                    return;
                }
                parts.push_back(makePart(core::string_ref(text.data() + position, found - position)));
            }
            position = found + 1;
        }
    }

    inline core::string_ref AsView(core::string_ref piece) { return piece; }
    inline core::string AsString(core::string_ref piece) { return MakeString(piece, kMemString); }

    // Length of the valid UTF-8 sequence that starts at text, or 0.
    size_t ValidUTF8SequenceLength(const unsigned char* text)
    {
        const unsigned char lead = text[0];
        size_t length;
        uint32_t value;
        if (lead >= 0xC0 && lead <= 0xDF)
        {
            length = 2;
            value = lead & 0x1F;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            value = lead & 0x0F;
        }
        else if (lead >= 0xF0 && lead <= 0xF7)
        {
            length = 4;
            value = lead & 0x07;
        }
        else if (lead >= 0xF8 && lead <= 0xFB)
        {
            length = 5;
            value = lead & 0x03;
        }
        else if (lead >= 0xFC && lead <= 0xFD)
        {
            length = 6;
            value = lead & 0x01;
        }
        else
        {
            return 0;
        }

        // The terminator is no continuation byte, so this never reads past it.
        for (size_t i = 1; i < length; ++i)
        {
            const unsigned char continuation = text[i];
            if (continuation < 0x80 || continuation > 0xBF)
                return 0;
            value = (value << 6) | (continuation & 0x3F);
        }

        switch (length)
        {
            case 2: return value >= 0x80 ? length : 0;
            case 3: return (value >= 0x800 && !(value >= 0xD800 && value <= 0xDFFF) && value != 0xFFFE && value != 0xFFFF) ? length : 0;
            case 4: return value > 0xFFFF ? length : 0;
            case 5: return value > 0x1FFFFF ? length : 0;
            default: return value > 0x3FFFFFF ? length : 0;
        }
    }

    template<char (*Fold)(char)>
    core::string FoldedCopy(core::string_ref text, const MemLabelId& label)
    {
        core::string result(text.data(), text.size(), label);
        char* const characters = result.begin();
        for (size_t i = 0; i < result.size(); ++i)
            characters[i] = Fold(characters[i]);
        return result;
    }

    template<char (*Fold)(char)>
    void FoldInPlace(core::string& text)
    {
        if (text.empty())
            return;
        // Writable characters: external text is copied first.
        char* const characters = text.begin();
        for (size_t i = 0; i < text.size(); ++i)
            characters[i] = Fold(characters[i]);
    }
}

int StrCmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const int difference = int(UnsignedByte(*a)) - int(UnsignedByte(*b));
        if (difference != 0 || *a == 0)
            return difference;
    }
}

int StrICmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const int difference = int(FoldedByte(*a)) - int(FoldedByte(*b));
        if (difference != 0 || *a == 0)
            return difference;
    }
}

int StrNCmp(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        const int difference = int(UnsignedByte(a[i])) - int(UnsignedByte(b[i]));
        if (difference != 0 || a[i] == 0)
            return difference;
    }
    return 0;
}

int StrNICmp(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        const int difference = int(FoldedByte(a[i])) - int(FoldedByte(b[i]));
        if (difference != 0 || a[i] == 0)
            return difference;
    }
    return 0;
}

const char* StrStr(const char* text, const char* sub)
{
    return strstr(text, sub);
}

const char* StrIStr(const char* text, const char* sub)
{
    if (sub == nullptr || *sub == 0)
        return text;
    // A failed partial match resumes at the next start, so overlapping
    // occurrences are found.
    for (const char* start = text; *start != 0; ++start)
    {
        size_t i = 0;
        while (sub[i] != 0 && FoldedByte(start[i]) == FoldedByte(sub[i]))
            ++i;
        if (sub[i] == 0)
            return start;
    }
    return nullptr;
}

const char* StrNStr(const char* text, const char* sub, size_t n)
{
    const size_t subLength = strlen(sub);
    if (subLength == 0)
        return text;
    if (subLength > n)
        return nullptr;
    const size_t lastStart = n - subLength;
    for (size_t j = 0; text[j] != 0 && j <= lastStart; ++j)
    {
        if (StrNCmp(text + j, sub, subLength) == 0)
            return text + j;
    }
    return nullptr;
}

const char* const* FindStringInRange(const char* const* first, const char* const* last, const char* name, bool caseInsensitive)
{
    for (; first != last; ++first)
    {
        if ((caseInsensitive ? StrICmp(*first, name) : StrCmp(*first, name)) == 0)
            return first;
    }
    return last;
}

bool BeginsWith(const char* text, const char* prefix)
{
    for (; *prefix != 0; ++text, ++prefix)
    {
        if (*text != *prefix)
            return false;
    }
    return true;
}

bool BeginsWithCaseInsensitive(const char* text, const char* prefix)
{
    for (; *prefix != 0; ++text, ++prefix)
    {
        // The text's terminator folds to itself and never equals a prefix byte.
        if (FoldedByte(*text) != FoldedByte(*prefix))
            return false;
    }
    return true;
}

bool BeginsWith(const core::string& text, const core::string& prefix)
{
    return prefix.size() <= text.size() && memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool BeginsWithCaseInsensitive(const core::string& text, const core::string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
    {
        if (FoldedByte(text[i]) != FoldedByte(prefix[i]))
            return false;
    }
    return true;
}

bool BeginsWith(const char* text, char c)
{
    return *text != 0 && *text == c;
}

bool BeginsWithCaseInsensitive(const char* text, char c)
{
    return *text != 0 && ToLower(*text) == ToLower(c);
}

bool BeginsWith(const core::string& text, char c)
{
    return !text.empty() && text[0] == c;
}

bool BeginsWithCaseInsensitive(const core::string& text, char c)
{
    return !text.empty() && ToLower(text[0]) == ToLower(c);
}

bool EndsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    if (suffixLength > textLength)
        return false;
    return strncmp(text + (textLength - suffixLength), suffix, suffixLength) == 0;
}

bool EndsWithCaseInsensitive(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    if (suffixLength > textLength)
        return false;
    return StrNICmp(text + (textLength - suffixLength), suffix, suffixLength) == 0;
}

bool EndsWith(const char* text, const char* suffix)
{
    return EndsWith(text, strlen(text), suffix, strlen(suffix));
}

bool EndsWithCaseInsensitive(const char* text, const char* suffix)
{
    return EndsWithCaseInsensitive(text, strlen(text), suffix, strlen(suffix));
}

bool EndsWith(const core::string& text, const core::string& suffix)
{
    return EndsWith(text.c_str(), text.size(), suffix.c_str(), suffix.size());
}

bool EndsWithCaseInsensitive(const core::string& text, const core::string& suffix)
{
    return EndsWithCaseInsensitive(text.c_str(), text.size(), suffix.c_str(), suffix.size());
}

bool EndsWith(const char* text, char c)
{
    return EndsWith(text, strlen(text), &c, 1);
}

bool EndsWithCaseInsensitive(const char* text, char c)
{
    return EndsWithCaseInsensitive(text, strlen(text), &c, 1);
}

bool EndsWith(const core::string& text, char c)
{
    return EndsWith(text.c_str(), text.size(), &c, 1);
}

bool EndsWithCaseInsensitive(const core::string& text, char c)
{
    return EndsWithCaseInsensitive(text.c_str(), text.size(), &c, 1);
}

core::string ToLower(const core::string& text)
{
    return FoldedCopy<ToLower>(text, text.get_memory_label());
}

core::string ToUpper(const core::string& text)
{
    return FoldedCopy<ToUpper>(text, text.get_memory_label());
}

core::string ToLower(core::string_ref text)
{
    return FoldedCopy<ToLower>(text, kMemString);
}

core::string ToUpper(core::string_ref text)
{
    return FoldedCopy<ToUpper>(text, kMemString);
}

void ToLowerInplace(core::string& text)
{
    FoldInPlace<ToLower>(text);
}

void ToUpperInplace(core::string& text)
{
    FoldInPlace<ToUpper>(text);
}

namespace core
{
    string_ref Trim(string_ref text, const char* set)
    {
        const size_t setCount = strlen(set);
        const size_t first = text.find_first_not_of(set, 0, setCount);
        if (first == string_ref::npos)
            return string_ref();
        const size_t last = text.find_last_not_of(set, string_ref::npos, setCount);
        return string_ref(text.data() + first, last - first + 1);
    }

    void Split(string_ref text, char separator, dynamic_array<string_ref>& parts, size_t maxCount)
    {
        SplitAtCharacter(text, separator, parts, maxCount, AsView);
    }

    void Split(string_ref text, const char* separators, dynamic_array<string_ref>& parts, size_t maxCount)
    {
        SplitAtAnyOf(text, separators, parts, maxCount, AsView);
    }

    string Join(const dynamic_array<string_ref>& parts, string_ref separator)
    {
        if (parts.empty())
            return string(kMemString);
        if (parts.size() == 1)
            return MakeString(parts[0], kMemString);

        size_t total = separator.size() * (parts.size() - 1);
        for (const string_ref& part : parts)
            total += part.size();
        string result(kMemTempAlloc);
        result.reserve(total);
        result.append(parts[0].data(), parts[0].size());
        for (size_t i = 1; i < parts.size(); ++i)
        {
            result.append(separator.data(), separator.size());
            result.append(parts[i].data(), parts[i].size());
        }
        return result;
    }

    string Join(const MemLabelId& label, string_ref a, string_ref b, string_ref c, string_ref d, string_ref e, string_ref f, string_ref g, string_ref h)
    {
        const string_ref views[] = { a, b, c, d, e, f, g, h };
        size_t total = 0;
        for (const string_ref& view : views)
            total += view.size();
        string result(label);
        result.reserve(total);
        for (const string_ref& view : views)
            result.append(view.data(), view.size());
        return result;
    }
}

core::string Trim(const core::string& text, const core::string& set)
{
    const size_t first = text.find_first_not_of(set.data(), 0, set.size());
    if (first == core::string::npos)
        return core::string(kMemString);
    const size_t last = text.find_last_not_of(set.data(), core::string::npos, set.size());
    return core::string(text.data() + first, last - first + 1, kMemString);
}

core::string StripAllWhitespace(const core::string& text)
{
    size_t firstSpace = 0;
    while (firstSpace < text.size() && IsNotSpace(text[firstSpace]))
        ++firstSpace;
    if (firstSpace == text.size())
        return text;

    core::string result(kMemString);
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (IsNotSpace(text[i]))
            result.push_back(text[i]);
    }
    return result;
}

void Split(core::string_ref text, char separator, std::vector<core::string>& parts, size_t maxCount)
{
    SplitAtCharacter(text, separator, parts, maxCount, AsString);
}

void Split(core::string_ref text, const char* separators, std::vector<core::string>& parts, size_t maxCount)
{
    SplitAtAnyOf(text, separators, parts, maxCount, AsString);
}

void Split(core::string_ref text, char separator, std::vector<core::string_ref>& parts, size_t maxCount)
{
    SplitAtCharacter(text, separator, parts, maxCount, AsView);
}

void Split(core::string_ref text, const char* separators, std::vector<core::string_ref>& parts, size_t maxCount)
{
    SplitAtAnyOf(text, separators, parts, maxCount, AsView);
}

void SplitRespectQuotes(const core::string& text, std::vector<core::string>& parts)
{
    const size_t size = text.size();
    size_t position = 0;
    for (;;)
    {
        while (position < size && IsWhitespace(text[position]))
            ++position;
        if (position == size)
            return;

        const size_t start = position;
        char openQuote = 0;
        for (; position < size; ++position)
        {
            const char c = text[position];
            if (openQuote != 0)
            {
                if (c == openQuote)
                    openQuote = 0;
            }
            else if (IsWhitespace(c))
            {
                break;
            }
            else if (c == '"' || c == '\'')
            {
                openQuote = c;
            }
        }

        core::string word(text.data() + start, position - start, kMemString);
        replace_string(word, "\"", "");
        replace_string(word, "'", "");
        parts.push_back(word);
    }
}

core::string Join(const core::string& separator, const std::vector<core::string>& parts)
{
    if (parts.empty())
        return core::string(kMemString);

    // Written parts never move while the result grows.
    core::StringBuilder builder(kMemTempAlloc, core::StringBuilder::kDefaultBlockSize);
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (i != 0)
            builder.append(separator.data(), separator.size());
        builder.append(parts[i].data(), parts[i].size());
    }
    return builder.ToString();
}

core::string_with_label<kMemTempAllocId> ConcatWithSeparator(const core::string_with_label<kMemTempAllocId>& a,
    const core::string_with_label<kMemTempAllocId>& separator, const core::string_with_label<kMemTempAllocId>& b)
{
    core::string_with_label<kMemTempAllocId> result;
    result.reserve(a.size() + separator.size() + b.size());
    result.assign(a.data(), a.size());
    if (!a.empty() && !b.empty())
        result.append(separator.data(), separator.size());
    result.append(b.data(), b.size());
    return result;
}

core::string Append(const char* a, const char* b)
{
    const size_t aLength = strlen(a);
    const size_t bLength = strlen(b);
    core::string result(kMemString);
    result.reserve(aLength + bLength);
    result.assign(a, aLength);
    result.append(b, bLength);
    return result;
}

core::string Append(const core::string& a, const char* b)
{
    const size_t bLength = strlen(b);
    core::string result(kMemString);
    result.reserve(a.size() + bLength);
    result.assign(a.data(), a.size());
    result.append(b, bLength);
    return result;
}

void replace_string(core::string& target, const core::string& search, const core::string& replacement, size_t startPosition)
{
    ReplaceString(target, search, replacement, startPosition, kMemString);
}

void replace_string(core::string& target, const char* search, const char* replacement, size_t startPosition)
{
    const core::string searchCopy(search, kMemTempAlloc);
    const core::string replacementCopy(replacement, kMemTempAlloc);
    ReplaceString(target, searchCopy, replacementCopy, startPosition, kMemString);
}

void replace_string(core::string_with_label<kMemTempAllocId>& target, const core::string_with_label<kMemTempAllocId>& search,
    const core::string_with_label<kMemTempAllocId>& replacement, size_t startPosition)
{
    ReplaceString(target, search, replacement, startPosition, kMemTempAlloc);
}

void replace_string(core::string_with_label<kMemTempAllocId>& target, const char* search, const char* replacement, size_t startPosition)
{
    const core::string searchCopy(search, kMemTempAlloc);
    const core::string replacementCopy(replacement, kMemTempAlloc);
    ReplaceString(target, searchCopy, replacementCopy, startPosition, kMemTempAlloc);
}

void replace_string(core::string_with_label<kMemTempAllocId>& target, const core::string_with_label<kMemTempAllocId>& search,
    const char* replacement, size_t startPosition)
{
    const core::string replacementCopy(replacement, kMemTempAlloc);
    ReplaceString(target, search, replacementCopy, startPosition, kMemTempAlloc);
}

void EncodeStringWithNewlines(core::string& text)
{
    const char kSpecial[] = "\r\n\\";
    size_t special = text.find_first_of(kSpecial, 0, 3);
    if (special == core::string::npos)
        return;

    const size_t size = text.size();
    core::string encoded(text.get_memory_label());
    encoded.reserve(size + size / 16);
    size_t runStart = 0;
    while (special != core::string::npos)
    {
        encoded.append(text.data() + runStart, special - runStart);
        const char c = text[special];
        encoded.push_back('\\');
        encoded.push_back(c == '\r' ? 'r' : (c == '\n' ? 'n' : '\\'));
        runStart = special + 1;
        special = text.find_first_of(kSpecial, runStart, 3);
    }
    encoded.append(text.data() + runStart, size - runStart);
    text.swap(encoded);
}

void DecodeStringWithNewlines(core::string& text)
{
    size_t backslash = text.find('\\');
    if (backslash == core::string::npos)
        return;

    const size_t size = text.size();
    core::string decoded(text.get_memory_label());
    decoded.reserve(size);
    size_t runStart = 0;
    while (backslash != core::string::npos)
    {
        decoded.append(text.data() + runStart, backslash - runStart);
        if (backslash + 1 == size)
        {
            decoded.push_back('\\');
            runStart = size;
            break;
        }
        const char next = text[backslash + 1];
        switch (next)
        {
            case '\\':
                decoded.push_back('\\');
                runStart = backslash + 2;
                break;
            case 'n':
                decoded.push_back('\n');
                runStart = backslash + 2;
                break;
            case 'r':
                decoded.push_back('\r');
                runStart = backslash + 2;
                break;
            case 0:
                // The zero itself stays as an ordinary byte.
                decoded.push_back('\\');
                runStart = backslash + 1;
                break;
            default:
                // Unknown escape: the backslash is dropped, the byte kept.
                runStart = backslash + 1;
                break;
        }
        backslash = text.find('\\', runStart);
    }
    decoded.append(text.data() + runStart, size - runStart);
    text.swap(decoded);
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace
{
    bool IsPrintableASCIIByte(unsigned char c)
    {
        return c >= 0x20 && c <= 0x7E;
    }
}

bool IsPrintableASCII(const char* text, size_t length)
{
    const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < length; ++i)
    {
        if (!IsPrintableASCIIByte(bytes[i]))
            return false;
    }
    return true;
}

core::string ConvertNonPrintableCharsToHex(const char* text)
{
    static const char kHexDigits[] = "0123456789ABCDEF";
    const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(text);
    const size_t length = strlen(text);

    // Most texts need no escape: they are copied without building one.
    if (IsPrintableASCII(text, length))
        return core::string(text, length, kMemTempAlloc);

    core::StringBuilder builder(kMemTempAlloc, core::StringBuilder::kDefaultBlockSize);
    size_t runStart = 0;
    size_t i = 0;
    while (i < length)
    {
        const unsigned char c = bytes[i];
        if (IsPrintableASCIIByte(c))
        {
            ++i;
            continue;
        }
        const size_t sequence = ValidUTF8SequenceLength(bytes + i);
        if (sequence != 0)
        {
            i += sequence;
            continue;
        }
        builder.append(text + runStart, i - runStart);
        const char escape[3] = { '%', kHexDigits[c >> 4], kHexDigits[c & 15] };
        builder.append(escape, 3);
        ++i;
        runStart = i;
    }
    builder.append(text + runStart, length - runStart);
    return builder.ToString();
}

bool IsURL(const core::string& text)
{
    const char* p = text.c_str();
    if (!isalpha(UnsignedByte(*p)))
        return false;
    while (isalpha(UnsignedByte(*p)))
        ++p;
    return p[0] == ':' && p[1] == '/' && p[2] == '/';
}

void strcpy_truncate(char* dest, const char* src, size_t destSize, size_t srcLength)
{
    const size_t count = srcLength < destSize ? srcLength : destSize - 1;
    memcpy(dest, src, count);
    dest[count] = 0;
}
