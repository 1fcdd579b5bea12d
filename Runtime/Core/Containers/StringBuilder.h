#pragma once
// core::StringBuilder collects text piece by piece and makes one engine
// string at the end. Written text never moves: appends fill a chain of
// fixed-size blocks, and ToString copies everything once into a string of
// the exact length. Every builder in the runtime uses kMemTempAlloc and
// blocks of 512 characters, so a builder allocates once per 512 characters.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>

namespace core
{
    class StringBuilder
    {
    public:
        struct Block
        {
            char* data;
            size_t used;
            // 0: a block the builder neither owns nor writes into.
            size_t capacity;
        };

        static const size_t kDefaultBlockSize = 512;

        // Allocates nothing until a character has to be written. blockSize
        // is at least 1.
        explicit StringBuilder(const MemLabelId& label = kMemTempAlloc, size_t blockSize = kDefaultBlockSize);
        explicit StringBuilder(const char* text);
        explicit StringBuilder(const core::string& text);
        ~StringBuilder();

        StringBuilder(const StringBuilder&) = delete;
        StringBuilder& operator=(const StringBuilder&) = delete;

        // Up to the terminator; an empty text changes nothing.
        StringBuilder& append(const char* text);
        // Exactly length characters, zeros included.
        StringBuilder& append(const char* text, size_t length);

        // Decimal text of integers, "%f" of reals (a float widened first).
        StringBuilder& append(signed char value);
        StringBuilder& append(short value);
        StringBuilder& append(int value);
        StringBuilder& append(long value);
        StringBuilder& append(unsigned char value);
        StringBuilder& append(unsigned short value);
        StringBuilder& append(unsigned int value);
        StringBuilder& append(unsigned long value);
        StringBuilder& append(float value);
        StringBuilder& append(double value);

        size_t size() const;
        size_t length() const { return size(); }
        // Characters the blocks can hold (a block of capacity 0 counts what it holds).
        size_t capacity() const;

        // All characters in order, under the builder's label, sized exactly.
        core::string ToString() const;

        // Frees every owned block; the block list keeps its storage.
        void clear();

        // The step appends take at the end of a block: records the used count
        // of the last block from end (the caller's write position) when both
        // exist, then returns the write position and sets end to its block's
        // end, opening a new block when need_more is set and the last one is
        // full or missing.
        char* UpdateWritePtr(char*& end, bool need_more);

    private:
        StringBuilder& AppendString(const core::string& text) { return append(text.data(), text.size()); }
        const MemLabelId& GetLabel() const { return m_Blocks.get_memory_label(); }
        bool LastBlockHasRoom() const;
        void FreeBlocks();

        // Characters in all blocks but the last.
        size_t m_Total;
        size_t m_BlockSize;
        // Its label is the builder's: every block buffer lives under it.
        dynamic_array<Block> m_Blocks;
    };
}
