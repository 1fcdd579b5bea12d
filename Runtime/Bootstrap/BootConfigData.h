#pragma once
// BootConfig::Data: the player's earliest settings, keys with zero or more
// text values, filled from "boot.config" and the command line before any
// engine manager exists. It lives on the C heap (malloc and free), not in
// the memory manager, so it works before and after the manager runs.
//
// Keys match without regard to the case of A to Z and only as whole keys; a
// key keeps the case of its first addition. A key without values differs from
// a key with one empty value. Nothing here is thread-safe: the store is filled
// on the main thread before other threads start and only read afterwards.

#include <stddef.h>

namespace BootConfig
{
    // Written between a key and its value, and after each value.
    extern const char* const kKeyDelim;
    extern const char* const kValueDelim;

    // Every white-space character but blank and tab ends a line of the text form.
    bool IsLineBreak(char c);

    class Data
    {
    public:
        // Constant-initialised, so the process-wide store is usable from
        // any static initialiser.
        constexpr Data() : m_Keys(nullptr) {}
        ~Data() { RemoveAll(); }

        Data(const Data&) = delete;
        Data& operator=(const Data&) = delete;

        void RemoveAll();

        bool HasKey(const char* key) const;
        // Keys in insertion order; null past the end.
        const char* GetKey(size_t index) const;
        size_t GetKeyCount() const;
        // Null when the key is missing or has no value at the index.
        const char* GetValue(const char* key, size_t index = 0) const;
        size_t GetValueCount(const char* key) const;

        // A null key does nothing. The key is added at the end when missing;
        // a non-null value is added after the key's last value.
        void Append(const char* key, size_t keyLength, const char* value, size_t valueLength);
        void Append(const char* key, const char* value);
        // As Append, but the key's values are removed first.
        void Set(const char* key, size_t keyLength, const char* value, size_t valueLength);
        void Set(const char* key, const char* value);

        // Empties the store, then merges the command line (SetFromParameters).
        void Init(const char** arguments, size_t argumentCount);
        // Empties the store, reads the text form up to the first NUL, then
        // merges the command line. Every text parses.
        void InitFromString(const char** arguments, size_t argumentCount, const char* text);
        // False, with the store unchanged, when the file cannot be opened or
        // is no regular file; otherwise InitFromString on its contents.
        bool InitFromFile(const char** arguments, size_t argumentCount, const char* path);
        // One line "key=value" per value, "key=" for a key without values.
        // False when the file cannot be created.
        bool SaveToFile(const char* path) const;

        struct KeyEntry;

    private:
        KeyEntry* FindKey(const char* key, size_t keyLength) const;
        KeyEntry* FindOrAddKey(const char* key, size_t keyLength);

        KeyEntry* m_Keys; // singly linked, in insertion order
    };

    // The command-line merge. The current key starts as "". An argument that
    // starts with "-" followed by anything but a decimal digit is an option:
    // its key (the text after the first "-") loses its values and becomes the
    // current key. Any other argument is a value of the current key; a null
    // argument only makes the current key present.
    void SetFromParameters(Data& data, const char** arguments, size_t argumentCount);
}
