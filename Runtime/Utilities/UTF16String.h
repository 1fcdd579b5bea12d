#pragma once
// UTF16String: UTF-16 text with its memory label, owned or borrowed from a
// managed string. Text is laid out and exchanged with the scripting runtime
// in this form. A borrowed string never frees and must not outlive the
// managed string it points into.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"

#include <stddef.h>
#include <stdint.h>

class UTF16String
{
public:
    explicit UTF16String(const MemLabelId& label = kMemUTF16String);
    // Allocates once, one unit per byte, without measuring first.
    UTF16String(const char* utf8, const MemLabelId& label);
    UTF16String(const UTF16String& other, const MemLabelId& label);
    ~UTF16String();

    // Copies under this string's own label.
    UTF16String& operator=(const UTF16String& other);
    void CopyString(const UTF16String& other);

    // byteLength bytes of UTF-8; 0 gives the empty string.
    void assign(const char* utf8, int byteLength);
    // Adopts units allocated by the caller under this string's label.
    void TakeOverPreAllocatedUTF16Bytes(UTF16* units, int length);
    // Points at the managed string's characters; null or empty gives the
    // empty string.
    void BorrowString(ScriptingStringPtr managedString);

    // A new managed string with the same text; null for the empty string.
    ScriptingStringPtr GetScriptingString() const;

    const UTF16* GetText() const { return m_Text; }
    int GetLength() const { return m_Length; }
    bool OwnsText() const { return m_Owns; }
    const MemLabelId& GetMemoryLabel() const { return m_Label; }

    UTF16String(const UTF16String&) = delete;

private:
    friend void UTF8ToUTF16String(const char* utf8, UTF16String& out);

    void FreeOwned();
    void SetEmpty();

    UTF16* m_Text; // null when empty
    int32_t m_Length; // code units, no terminator
    bool m_Owns; // false when empty or borrowed
    MemLabelId m_Label;
};

// Converts into a temporary under kMemUTF16String and lets out take over the
// buffer; out is expected to carry kMemUTF16String, the label it frees under.
void UTF8ToUTF16String(const char* utf8, UTF16String& out);

extern "C" void* AllocateUTF16Memory(size_t byteCount, const MemLabelId& label);
