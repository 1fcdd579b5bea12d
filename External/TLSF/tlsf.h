#pragma once
// Two-level segregated-fit heap over one caller-owned memory block.
//
// Every block is 16-byte aligned and its size a multiple of 16. The heap keeps
// its control structure at the start of the block it is created over; it never
// allocates memory of its own and is not thread-safe (callers serialise).

#include <stddef.h>

typedef void* tlsf_t;

// Creates a heap over [memory, memory + bytes). memory must be 16-byte aligned.
// Returns null when the block cannot hold the control structure and one block.
tlsf_t tlsf_create_with_pool(void* memory, size_t bytes);

// Nothing is freed: the memory belongs to the caller.
void tlsf_destroy(tlsf_t tlsf);

void* tlsf_malloc(tlsf_t tlsf, size_t bytes);

// alignment must be a power of two; values up to 16 behave like tlsf_malloc.
void* tlsf_memalign(tlsf_t tlsf, size_t alignment, size_t bytes);

void tlsf_free(tlsf_t tlsf, void* ptr);

// Resizes a block within the same heap, in place when it can, else by moving
// the contents to a new block. Returns null when the heap cannot hold the new
// size; the old block is then unchanged. A null ptr allocates; size 0 frees.
void* tlsf_realloc_align(tlsf_t tlsf, void* ptr, size_t alignment, size_t size);

// Usable bytes of a block handed out by this heap.
size_t tlsf_block_size(const void* ptr);

// Walks every block of the heap in address order (the end marker excluded).
typedef void (*tlsf_walker)(void* ptr, size_t size, int used, void* user);
void tlsf_walk_pool(tlsf_t tlsf, tlsf_walker walker, void* user);

// Consistency check of the block chain, free lists and bitmaps. Returns the
// number of problems found (0 when the heap is sound).
int tlsf_check(tlsf_t tlsf);

// Bytes of a pool that the heap keeps for itself (control structure, first
// block header and end marker).
size_t tlsf_pool_overhead();

// Largest block size the heap can manage.
size_t tlsf_block_size_max();
