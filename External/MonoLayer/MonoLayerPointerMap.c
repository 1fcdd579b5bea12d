#include "MonoLayerPointerMap.h"

#include <stdint.h>
#include <stdlib.h>

typedef struct MonoLayerPointerSlot
{
    const void* key;
    void* value;
} MonoLayerPointerSlot;

struct MonoLayerPointerTable
{
    MonoLayerPointerTable* retired;
    size_t capacity; /* a power of two */
    size_t used;
    MonoLayerPointerSlot slots[];
};

enum
{
    kPointerMapInitialCapacity = 256,
};

static size_t MonoLayerPointerHash(const void* key)
{
    /* Records are at least 8-byte aligned; mix the upper bits down. */
    uint64_t bits = (uint64_t)(uintptr_t)key;
    bits ^= bits >> 33;
    bits *= UINT64_C(0xff51afd7ed558ccd);
    bits ^= bits >> 33;
    return (size_t)bits;
}

/* The slot holding the key, or the empty slot where it belongs. */
static MonoLayerPointerSlot* MonoLayerPointerFind(MonoLayerPointerTable* table, const void* key)
{
    size_t mask = table->capacity - 1;
    for (size_t index = MonoLayerPointerHash(key) & mask;; index = (index + 1) & mask)
    {
        MonoLayerPointerSlot* slot = &table->slots[index];
        const void* present = __atomic_load_n(&slot->key, __ATOMIC_ACQUIRE);
        if (present == key || present == NULL)
            return slot;
    }
}

/* Inserts into a table with room; the value is stored before the key, so a
 * reader that finds the key finds its value. */
static void MonoLayerPointerPut(MonoLayerPointerTable* table, const void* key, void* value)
{
    MonoLayerPointerSlot* slot = MonoLayerPointerFind(table, key);
    __atomic_store_n(&slot->value, value, __ATOMIC_RELEASE);
    if (slot->key == NULL)
    {
        __atomic_store_n(&slot->key, key, __ATOMIC_RELEASE);
        ++table->used;
    }
}

/* The table with room for one more key (kept at most half full), or null
 * when memory ran out. Called under the lock. */
static MonoLayerPointerTable* MonoLayerPointerReserve(MonoLayerPointerMap* map)
{
    MonoLayerPointerTable* current = map->table;
    if (current != NULL && (current->used + 1) * 2 <= current->capacity)
        return current;
    size_t capacity = current != NULL ? current->capacity * 2 : kPointerMapInitialCapacity;
    MonoLayerPointerTable* grown = calloc(1, sizeof(MonoLayerPointerTable) + capacity * sizeof(MonoLayerPointerSlot));
    if (grown == NULL)
        return NULL;
    grown->capacity = capacity;
    if (current != NULL)
    {
        for (size_t index = 0; index < current->capacity; ++index)
        {
            if (current->slots[index].key != NULL)
                MonoLayerPointerPut(grown, current->slots[index].key, current->slots[index].value);
        }
    }
    grown->retired = current;
    __atomic_store_n(&map->table, grown, __ATOMIC_RELEASE);
    return grown;
}

void* MonoLayerPointerMapGet(MonoLayerPointerMap* map, const void* key)
{
    MonoLayerPointerTable* table = __atomic_load_n(&map->table, __ATOMIC_ACQUIRE);
    if (key == NULL || table == NULL)
        return NULL;
    return __atomic_load_n(&MonoLayerPointerFind(table, key)->value, __ATOMIC_ACQUIRE);
}

int MonoLayerPointerMapSet(MonoLayerPointerMap* map, const void* key, void* value)
{
    if (key == NULL)
        return 0;
    pthread_mutex_lock(&map->lock);
    MonoLayerPointerTable* table = MonoLayerPointerReserve(map);
    if (table != NULL)
        MonoLayerPointerPut(table, key, value);
    pthread_mutex_unlock(&map->lock);
    return table != NULL;
}

void MonoLayerPointerMapRelease(MonoLayerPointerMap* map)
{
    pthread_mutex_lock(&map->lock);
    MonoLayerPointerTable* table = map->table;
    __atomic_store_n(&map->table, NULL, __ATOMIC_RELEASE);
    pthread_mutex_unlock(&map->lock);
    while (table != NULL)
    {
        MonoLayerPointerTable* retired = table->retired;
        free(table);
        table = retired;
    }
}
