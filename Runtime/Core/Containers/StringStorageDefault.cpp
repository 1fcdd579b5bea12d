#include "Runtime/Core/Containers/StringStorageDefault.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/AllocatorLabels.h"

#include <stdint.h>
#include <string.h>

namespace core
{
    namespace
    {
        const size_t kHeapAlignment = 16;
        // Scratch copies for self-referencing replace stay on the stack up to this.
        const size_t kStackScratchBytes = 2000;

        template<typename TChar>
        inline void CopyChars(TChar* destination, const TChar* source, size_t count)
        {
            if (count != 0)
                memcpy(destination, source, count * sizeof(TChar));
        }

        template<typename TChar>
        inline void MoveChars(TChar* destination, const TChar* source, size_t count)
        {
            if (count != 0)
                memmove(destination, source, count * sizeof(TChar));
        }

        inline size_t Max(size_t a, size_t b) { return a > b ? a : b; }

        // Twice the capacity, saturating; the allocation reports sizes that
        // cannot be had.
        inline size_t Doubled(size_t capacity) { return capacity > SIZE_MAX / 2 ? SIZE_MAX : capacity * 2; }
    }

    template<typename TChar>
    StringStorageDefault<TChar>::StringStorageDefault(const MemLabelId& label)
        : m_data(nullptr)
        , m_capacity(0)
        , m_size(0)
        , m_label(SetCurrentMemoryOwner(label))
    {
    }

    template<typename TChar>
    StringStorageDefault<TChar>::StringStorageDefault(StringStorageDefault&& other)
        : m_data(other.m_data)
        , m_size(other.m_size)
        , m_label(other.m_label)
    {
        memcpy(m_buffer, other.m_buffer, sizeof(m_buffer));
        other.m_data = nullptr;
        other.m_capacity = 0;
        other.m_size = 0;
    }

    template<typename TChar>
    bool StringStorageDefault<TChar>::points_into(const TChar* text) const
    {
        // The end (the terminator) counts as inside.
        const uintptr_t begin = reinterpret_cast<uintptr_t>(data());
        const uintptr_t address = reinterpret_cast<uintptr_t>(text);
        return address >= begin && address <= begin + m_size * sizeof(TChar);
    }

    template<typename TChar>
    TChar* StringStorageDefault<TChar>::allocate_block(size_type capacity) const
    {
        // One more for the terminator; a capacity whose bytes overflow is
        // passed on as the largest size, which the memory manager reports.
        const size_type maxCapacity = SIZE_MAX / sizeof(TChar) - 1;
        const size_type bytes = capacity > maxCapacity ? SIZE_MAX : (capacity + 1) * sizeof(TChar);
        return static_cast<TChar*>(malloc_internal(bytes, kHeapAlignment, m_label, kAllocateOptionNone, __FILE__, __LINE__));
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::deallocate()
    {
        if (m_data != nullptr && m_capacity != 0)
            free_alloc_internal(m_data, m_label);
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::clear()
    {
        deallocate();
        m_data = nullptr;
        m_capacity = 0; // also terminates the inline buffer
        m_size = 0;
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::reallocate(size_type count)
    {
        if (m_data == nullptr)
        {
            if (count <= kInternalCapacity)
                return;
            TChar* const block = allocate_block(count);
            CopyChars(block, m_buffer, m_size + 1);
            m_data = block;
            m_capacity = count;
        }
        else if (m_capacity == 0)
        {
            // External text is only read, never freed.
            const TChar* const external = m_data;
            if (count <= kInternalCapacity)
            {
                m_data = nullptr;
                CopyChars(m_buffer, external, m_size);
                m_buffer[m_size] = TChar(0);
            }
            else
            {
                TChar* const block = allocate_block(count);
                CopyChars(block, external, m_size);
                block[m_size] = TChar(0);
                m_data = block;
                m_capacity = count;
            }
        }
        else if (count <= kInternalCapacity)
        {
            TChar* const block = m_data;
            m_data = nullptr;
            CopyChars(m_buffer, block, m_size + 1);
            free_alloc_internal(block, m_label);
        }
        else
        {
            const size_type maxCapacity = SIZE_MAX / sizeof(TChar) - 1;
            const size_type bytes = count > maxCapacity ? SIZE_MAX : (count + 1) * sizeof(TChar);
            m_data = static_cast<TChar*>(realloc_internal(m_data, bytes, kHeapAlignment, m_label, kAllocateOptionNone, __FILE__, __LINE__));
            m_capacity = count;
        }
    }

    template<typename TChar>
    TChar* StringStorageDefault<TChar>::prepare_exact(size_type count)
    {
        if (m_data != nullptr && m_capacity != 0)
        {
            if (m_capacity >= count)
                return m_data;
            TChar* const block = allocate_block(count);
            free_alloc_internal(m_data, m_label);
            m_data = block;
            m_capacity = count;
            return block;
        }
        // Inline or external: the external text is simply let go.
        if (count <= kInternalCapacity)
        {
            m_data = nullptr;
            return m_buffer;
        }
        m_data = allocate_block(count);
        m_capacity = count;
        return m_data;
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::assign(const TChar* text, size_type count)
    {
        if (owns_data() && count != 0 && points_into(text))
        {
            // A range of this very text: move it down in place.
            const size_type offset = size_type(text - data());
            if (count > m_size - offset)
                count = m_size - offset;
            TChar* const characters = m_data != nullptr ? m_data : m_buffer;
            MoveChars(characters, text, count);
            set_size(characters, count);
            return;
        }
        // External text stays readable while its copy is made.
        TChar* const characters = prepare_exact(count);
        CopyChars(characters, text, count);
        set_size(characters, count);
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::assign(const StringStorageDefault& other)
    {
        if (this == &other)
            return;
        if (other.is_external())
        {
            assign_external(other.m_data, other.m_size);
            return;
        }
        assign(other.data(), other.m_size);
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::assign(size_type count, TChar c)
    {
        TChar* const characters = prepare_exact(count);
        for (size_type i = 0; i < count; ++i)
            characters[i] = c;
        set_size(characters, count);
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::assign_external(const TChar* text, size_type count)
    {
        deallocate();
        if (text == nullptr)
        {
            m_data = nullptr;
            m_capacity = 0;
            m_size = 0;
            return;
        }
        m_data = const_cast<TChar*>(text);
        m_capacity = 0;
        m_size = count;
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::move_assign(StringStorageDefault& other)
    {
        if (this == &other)
            return;
        if (m_label.identifier != other.m_label.identifier)
        {
            assign(other);
            other.clear();
            return;
        }
        if (other.m_data != nullptr && other.m_capacity != 0 && m_label.m_RootReference != other.m_label.m_RootReference)
            transfer_ownership(other.m_data, other.m_label, m_label.m_RootReference);
        deallocate();
        m_data = other.m_data;
        memcpy(m_buffer, other.m_buffer, sizeof(m_buffer));
        m_size = other.m_size;
        other.m_data = nullptr;
        other.m_capacity = 0;
        other.m_size = 0;
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::append(const TChar* text, size_type count)
    {
        if (count == 0)
            return;
        size_type offset = 0;
        const bool inside = points_into(text);
        if (inside)
        {
            // Never read past this string's own characters.
            offset = size_type(text - data());
            if (count > m_size - offset)
                count = m_size - offset;
            if (count == 0)
                return;
        }

        const size_type oldSize = m_size;
        if (count > SIZE_MAX / sizeof(TChar) - 1 - oldSize)
            reallocate(SIZE_MAX); // reported by the memory manager
        const size_type newSize = oldSize + count;
        if (newSize > capacity())
        {
            reallocate(Max(Doubled(capacity()), newSize));
            if (inside)
                text = data() + offset;
        }
        TChar* const characters = m_data != nullptr ? m_data : m_buffer;
        MoveChars(characters + oldSize, text, count);
        set_size(characters, newSize);
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::replace_internal(size_type pos, size_type count, const TChar* text, size_type textCount)
    {
        const size_type oldSize = m_size;
        const size_type tail = oldSize - pos - count;
        TChar* characters = m_data != nullptr ? m_data : m_buffer;
        if (textCount < count)
            MoveChars(characters + pos + textCount, characters + pos + count, tail);

        if (textCount > count && textCount - count > SIZE_MAX / sizeof(TChar) - 1 - oldSize)
            reallocate(SIZE_MAX); // reported by the memory manager
        const size_type newSize = oldSize - count + textCount;
        if (newSize > capacity())
        {
            reallocate(Max(Doubled(capacity()), newSize));
            characters = m_data != nullptr ? m_data : m_buffer;
        }
        if (textCount > count)
            MoveChars(characters + pos + textCount, characters + pos + count, tail);
        CopyChars(characters + pos, text, textCount);
        set_size(characters, newSize);
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::replace(size_type pos, size_type count, const TChar* text, size_type textCount)
    {
        if (pos > m_size)
            pos = m_size;
        if (count > m_size - pos)
            count = m_size - pos;
        make_unique();

        if (textCount == 0 || !points_into(text))
        {
            replace_internal(pos, count, text, textCount);
            return;
        }

        // The source is part of this text: replace from a copy of it.
        const size_type offset = size_type(text - data());
        if (textCount > m_size - offset)
            textCount = m_size - offset;
        const size_type bytes = textCount * sizeof(TChar);
        alignas(TChar) char stackScratch[kStackScratchBytes];
        void* scratch = stackScratch;
        if (bytes + alignof(TChar) - 1 > kStackScratchBytes - 1)
            scratch = malloc_internal(bytes, alignof(TChar), kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        TChar* const copy = static_cast<TChar*>(scratch);
        CopyChars(copy, text, textCount);
        replace_internal(pos, count, copy, textCount);
        if (scratch != stackScratch)
            free_alloc_internal(scratch, kMemTempAlloc);
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::erase(size_type pos, size_type count)
    {
        if (pos > m_size)
            pos = m_size;
        if (count > m_size - pos)
            count = m_size - pos;
        if (count == 0)
            return;
        TChar* const characters = mutable_data();
        MoveChars(characters + pos, characters + pos + count, m_size - pos - count);
        set_size(characters, m_size - count);
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::resize(size_type count, bool grow)
    {
        const size_type currentCapacity = capacity();
        if (count > currentCapacity)
        {
            const size_type doubled = Doubled(currentCapacity);
            reallocate(grow && doubled >= count ? doubled : count);
        }
        TChar* const characters = mutable_data();
        set_size(characters, count);
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::reserve(size_type count)
    {
        if (m_data == nullptr)
        {
            if (count > kInternalCapacity)
                reallocate(count);
        }
        else if (m_capacity != 0)
        {
            if (count > m_capacity)
                reallocate(count);
        }
        else if (count >= m_size)
        {
            reallocate(count);
        }
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::make_unique()
    {
        if (is_external())
            reallocate(m_size);
    }

    template<typename TChar>
    void StringStorageDefault<TChar>::swap(StringStorageDefault& other)
    {
        if (this == &other)
            return;
        if (m_label.identifier == other.m_label.identifier)
        {
            // Blocks change hands, so each follows the root of its new owner.
            if (m_label.m_RootReference != other.m_label.m_RootReference)
            {
                if (m_data != nullptr && m_capacity != 0)
                    transfer_ownership(m_data, m_label, other.m_label.m_RootReference);
                if (other.m_data != nullptr && other.m_capacity != 0)
                    transfer_ownership(other.m_data, other.m_label, m_label.m_RootReference);
            }
            TChar* const data = m_data;
            m_data = other.m_data;
            other.m_data = data;
            TChar buffer[kInternalCapacity + 1];
            memcpy(buffer, m_buffer, sizeof(buffer));
            memcpy(m_buffer, other.m_buffer, sizeof(buffer));
            memcpy(other.m_buffer, buffer, sizeof(buffer));
            const size_type size = m_size;
            m_size = other.m_size;
            other.m_size = size;
            return;
        }

        // Different labels: the texts cross by copy, so each string keeps
        // memory of its own label. External text travels by reference.
        StringStorageDefault temporary(kMemTempAlloc);
        temporary.assign(*this);
        assign(other);
        other.assign(temporary);
    }

    template class StringStorageDefault<char>;
    template class StringStorageDefault<wchar_t>;
}
