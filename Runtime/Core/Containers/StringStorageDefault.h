#pragma once
// The storage of an engine string: its characters live in the inline buffer
// (short text), in a heap block under the string's label, or in external text
// that the string references without owning. Every change that an external
// text would see first makes a private copy (make_unique).
//
// Capacity rules: appending paths grow to max(2 x capacity, needed);
// assignment, resize, push_back and reserve give exactly what is asked. A heap
// block is never traded for the inline buffer when the text shrinks; only
// clear(), destruction, a move out and taking external text release it.

#include "Runtime/Allocator/MemLabelId.h"

#include <stddef.h>

namespace core
{
    template<typename TChar>
    class StringStorageDefault
    {
    public:
        typedef TChar value_type;
        typedef size_t size_type;

        // 16 bytes narrow, 32 wide, the terminator included.
        static constexpr size_type kInternalBufferBytes = sizeof(TChar) == 1 ? 16 : 32;
        static constexpr size_type kInternalCapacity = kInternalBufferBytes / sizeof(TChar) - 1;

        explicit StringStorageDefault(const MemLabelId& label);
        // Takes the other's text (inline characters copied, a block or an
        // external pointer taken over) and label; the other is left empty
        // inline with its own label.
        StringStorageDefault(StringStorageDefault&& other);
        ~StringStorageDefault() { deallocate(); }

        StringStorageDefault(const StringStorageDefault&) = delete;
        StringStorageDefault& operator=(const StringStorageDefault&) = delete;

        const TChar* data() const { return m_data != nullptr ? m_data : m_buffer; }
        // Characters that may be written: a private copy of external text first.
        TChar* mutable_data()
        {
            make_unique();
            return m_data != nullptr ? m_data : m_buffer;
        }

        size_type size() const { return m_size; }
        size_type capacity() const
        {
            if (m_data == nullptr)
                return kInternalCapacity;
            return m_capacity != 0 ? m_capacity : m_size;
        }
        bool owns_data() const { return m_data == nullptr || m_capacity != 0; }
        bool is_external() const { return m_data != nullptr && m_capacity == 0; }
        const MemLabelId& get_memory_label() const { return m_label; }

        // The count characters at text, which may lie inside this string.
        void assign(const TChar* text, size_type count);
        // External text of the other is referenced, not copied.
        void assign(const StringStorageDefault& other);
        void assign(size_type count, TChar c);
        // References text (terminated at count) without copying; the caller
        // keeps it alive and unchanged.
        void assign_external(const TChar* text, size_type count);
        // Takes the other's text when both labels have the same identifier,
        // else copies it; the other is left empty either way.
        void move_assign(StringStorageDefault& other);

        void append(const TChar* text, size_type count);
        // Replaces min(count, size - pos) characters at pos (pos clamped to
        // the size) with the textCount characters at text, which may lie
        // inside this string.
        void replace(size_type pos, size_type count, const TChar* text, size_type textCount);
        void erase(size_type pos, size_type count);
        // New characters are left as they are; grow doubles when that is enough.
        void resize(size_type count, bool grow);
        void reserve(size_type count);
        // Capacity becomes count (at least the size): inline when it fits.
        void reallocate(size_type count);
        // Frees an owned heap block; resets no field.
        void deallocate();
        void clear();
        void make_unique();
        // Each storage keeps its label; see the .cpp for how texts cross labels.
        void swap(StringStorageDefault& other);

    private:
        TChar* allocate_block(size_type capacity) const;
        // Storage for exactly count characters, contents not kept.
        TChar* prepare_exact(size_type count);
        void replace_internal(size_type pos, size_type count, const TChar* text, size_type textCount);
        void set_size(TChar* characters, size_type size)
        {
            m_size = size;
            characters[size] = TChar(0);
        }
        bool points_into(const TChar* text) const;

        // Null: the text is in m_buffer. Otherwise a heap block (m_capacity
        // > 0) or external text (m_capacity == 0), never written then.
        TChar* m_data;
        union
        {
            size_type m_capacity;
            TChar m_buffer[kInternalCapacity + 1];
        };
        size_type m_size;
        MemLabelId m_label;
    };

    extern template class StringStorageDefault<char>;
    extern template class StringStorageDefault<wchar_t>;
}
