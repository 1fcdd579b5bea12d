#include "Runtime/Bootstrap/BootConfigData.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/Word.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

namespace BootConfig
{
    const char* const kKeyDelim = "=";
    const char* const kValueDelim = "\n";

    bool IsLineBreak(char c)
    {
        return c != ' ' && c != '\t' && isspace(static_cast<unsigned char>(c));
    }

    // One C-heap block per key: the links, then the key text with its NUL.
    struct Data::KeyEntry
    {
        // One C-heap block per value: the link, then the text with its NUL.
        struct Value
        {
            Value* next;
            const char* text; // points just behind this header
        };

        KeyEntry* next;
        Value* values; // in the order they were added
        const char* key; // points just behind this header
    };

    namespace
    {
        typedef Data::KeyEntry::Value Value;

        static_assert(sizeof(Data::KeyEntry) == 24 && sizeof(Value) == 16, "headers of three and two words");

        bool IsBlank(char c)
        {
            return c == ' ' || c == '\t';
        }

        // A NUL inside the asked length never matches, so the stored text is
        // never read past its end.
        bool KeyEquals(const char* stored, const char* key, size_t keyLength)
        {
            for (size_t i = 0; i < keyLength; ++i)
            {
                if (stored[i] == '\0' || ToLower(stored[i]) != ToLower(key[i]))
                    return false;
            }
            return stored[keyLength] == '\0';
        }

        // One C-heap block: the header, then the text and its NUL, which the
        // header's text pointer is set to. Null when the C heap refuses.
        template<typename Header>
        Header* NewBlockWithText(const char* text, size_t length, const char* Header::*textPointer)
        {
            Header* const block = static_cast<Header*>(malloc(sizeof(Header) + length + 1));
            if (block == nullptr)
                return nullptr;
            char* const storage = reinterpret_cast<char*>(block + 1);
            memcpy(storage, text, length);
            storage[length] = '\0';
            block->*textPointer = storage;
            return block;
        }

        void FreeValues(Data::KeyEntry& entry)
        {
            Value* value = entry.values;
            while (value != nullptr)
            {
                Value* const next = value->next;
                free(value);
                value = next;
            }
            entry.values = nullptr;
        }

        void AppendValue(Data::KeyEntry& entry, const char* text, size_t length)
        {
            Value* const value = NewBlockWithText(text, length, &Value::text);
            if (value == nullptr)
                return;
            value->next = nullptr;
            Value** link = &entry.values;
            while (*link != nullptr)
                link = &(*link)->next;
            *link = value;
        }

        const Value* ValueAt(const Data::KeyEntry* entry, size_t index)
        {
            const Value* value = entry != nullptr ? entry->values : nullptr;
            for (; value != nullptr && index > 0; --index)
                value = value->next;
            return value;
        }

        // The text form's reader: returns the position after the entry.
        const char* ReadEntry(Data& data, const char* p)
        {
            const char* const keyBegin = p;
            while (*p != '\0' && *p != '=' && !IsLineBreak(*p))
                ++p;
            const char* keyEnd = p;
            while (keyEnd > keyBegin && IsBlank(keyEnd[-1]))
                --keyEnd;
            const size_t keyLength = size_t(keyEnd - keyBegin);

            if (*p != '=')
            {
                data.Append(keyBegin, keyLength, nullptr, 0);
                return *p != '\0' ? p + 1 : p;
            }

            ++p;
            while (IsBlank(*p))
                ++p;
            const char* const valueBegin = p;
            while (*p != '\0' && !IsLineBreak(*p))
                ++p;
            const char* valueEnd = p;
            while (valueEnd > valueBegin && IsBlank(valueEnd[-1]))
                --valueEnd;
            data.Append(keyBegin, keyLength, valueBegin, size_t(valueEnd - valueBegin));
            return *p != '\0' ? p + 1 : p;
        }

        bool IsOption(const char* argument)
        {
            return argument != nullptr && argument[0] == '-' && argument[1] != '\0' && !(argument[1] >= '0' && argument[1] <= '9');
        }

        // Texts up to this size are read on the stack.
        const size_t kStackReadBufferSize = 1999;
    }

    void Data::RemoveAll()
    {
        KeyEntry* entry = m_Keys;
        while (entry != nullptr)
        {
            KeyEntry* const next = entry->next;
            FreeValues(*entry);
            free(entry);
            entry = next;
        }
        m_Keys = nullptr;
    }

    Data::KeyEntry* Data::FindKey(const char* key, size_t keyLength) const
    {
        for (KeyEntry* entry = m_Keys; entry != nullptr; entry = entry->next)
        {
            if (KeyEquals(entry->key, key, keyLength))
                return entry;
        }
        return nullptr;
    }

    Data::KeyEntry* Data::FindOrAddKey(const char* key, size_t keyLength)
    {
        KeyEntry** link = &m_Keys;
        for (; *link != nullptr; link = &(*link)->next)
        {
            if (KeyEquals((*link)->key, key, keyLength))
                return *link;
        }
        KeyEntry* const entry = NewBlockWithText(key, keyLength, &KeyEntry::key);
        if (entry == nullptr)
            return nullptr;
        entry->next = nullptr;
        entry->values = nullptr;
        *link = entry;
        return entry;
    }

    bool Data::HasKey(const char* key) const
    {
        return key != nullptr && FindKey(key, strlen(key)) != nullptr;
    }

    const char* Data::GetKey(size_t index) const
    {
        const KeyEntry* entry = m_Keys;
        for (; entry != nullptr && index > 0; --index)
            entry = entry->next;
        return entry != nullptr ? entry->key : nullptr;
    }

    size_t Data::GetKeyCount() const
    {
        size_t count = 0;
        for (const KeyEntry* entry = m_Keys; entry != nullptr; entry = entry->next)
            ++count;
        return count;
    }

    const char* Data::GetValue(const char* key, size_t index) const
    {
        if (key == nullptr)
            return nullptr;
        const Value* const value = ValueAt(FindKey(key, strlen(key)), index);
        return value != nullptr ? value->text : nullptr;
    }

    size_t Data::GetValueCount(const char* key) const
    {
        if (key == nullptr)
            return 0;
        size_t count = 0;
        for (const Value* value = ValueAt(FindKey(key, strlen(key)), 0); value != nullptr; value = value->next)
            ++count;
        return count;
    }

    void Data::Append(const char* key, size_t keyLength, const char* value, size_t valueLength)
    {
        if (key == nullptr)
            return;
        KeyEntry* const entry = FindOrAddKey(key, keyLength);
        if (entry != nullptr && value != nullptr)
            AppendValue(*entry, value, valueLength);
    }

    void Data::Append(const char* key, const char* value)
    {
        if (key != nullptr)
            Append(key, strlen(key), value, value != nullptr ? strlen(value) : 0);
    }

    void Data::Set(const char* key, size_t keyLength, const char* value, size_t valueLength)
    {
        if (key == nullptr)
            return;
        KeyEntry* const entry = FindOrAddKey(key, keyLength);
        if (entry == nullptr)
            return;
        FreeValues(*entry);
        if (value != nullptr)
            AppendValue(*entry, value, valueLength);
    }

    void Data::Set(const char* key, const char* value)
    {
        if (key != nullptr)
            Set(key, strlen(key), value, value != nullptr ? strlen(value) : 0);
    }

    void Data::Init(const char** arguments, size_t argumentCount)
    {
        RemoveAll();
        SetFromParameters(*this, arguments, argumentCount);
    }

    void Data::InitFromString(const char** arguments, size_t argumentCount, const char* text)
    {
        RemoveAll();
        const char* p = text != nullptr ? text : "";
        for (;;)
        {
            while (isspace(static_cast<unsigned char>(*p)))
                ++p;
            if (*p == '\0')
                break;
            p = ReadEntry(*this, p);
        }
        SetFromParameters(*this, arguments, argumentCount);
    }

    bool Data::InitFromFile(const char** arguments, size_t argumentCount, const char* path)
    {
        FILE* const file = path != nullptr ? fopen(path, "rb") : nullptr;
        if (file == nullptr)
            return false;

        // A folder or a device opens too, but has no size to read by; the
        // caller then falls back to the command line as for a missing file.
        struct stat status;
        long size = -1;
        if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && fseek(file, 0, SEEK_END) == 0)
            size = ftell(file);
        if (size < 0 || fseek(file, 0, SEEK_SET) != 0)
        {
            fclose(file);
            return false;
        }

        const size_t bufferSize = size_t(size) + 1;
        char stackBuffer[kStackReadBufferSize];
        char* buffer = stackBuffer;
        if (bufferSize > kStackReadBufferSize)
        {
            buffer = static_cast<char*>(malloc_internal(bufferSize, 1, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
            if (buffer == nullptr)
            {
                fclose(file);
                return false;
            }
        }

        // A file that shrank since its size was taken parses what was read.
        const size_t read = fread(buffer, 1, size_t(size), file);
        buffer[read] = '\0';
        fclose(file);

        InitFromString(arguments, argumentCount, buffer);
        if (buffer != stackBuffer)
            free_alloc_internal(buffer, kMemTempAlloc);
        return true;
    }

    bool Data::SaveToFile(const char* path) const
    {
        FILE* const file = path != nullptr ? fopen(path, "wb") : nullptr;
        if (file == nullptr)
            return false;
        for (const KeyEntry* entry = m_Keys; entry != nullptr; entry = entry->next)
        {
            if (entry->values == nullptr)
            {
                fputs(entry->key, file);
                fputs(kKeyDelim, file);
                fputs(kValueDelim, file);
                continue;
            }
            for (const Value* value = entry->values; value != nullptr; value = value->next)
            {
                fputs(entry->key, file);
                fputs(kKeyDelim, file);
                fputs(value->text, file);
                fputs(kValueDelim, file);
            }
        }
        fclose(file);
        return true;
    }

    void SetFromParameters(Data& data, const char** arguments, size_t argumentCount)
    {
        if (arguments == nullptr)
            return;
        const char* currentKey = "";
        for (size_t i = 0; i < argumentCount; ++i)
        {
            const char* const argument = arguments[i];
            if (IsOption(argument))
            {
                currentKey = argument + 1;
                data.Set(currentKey, nullptr);
            }
            else
                data.Append(currentKey, argument);
        }
    }
}
