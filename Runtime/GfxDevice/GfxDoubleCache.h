#pragma once
// GfxDoubleCache: a map filled on demand and read far more often than it is
// written, by many threads at once. With the lock-free policy a lookup loads
// the current table and probes it without a lock; writers serialise on the
// cache's mutex. An insertion that fits fills a free bucket in the live table:
// it writes the key and the value first and then publishes the bucket with a
// release store, so a reader (acquire load) sees a bucket either as free or
// complete. An insertion that does not fit builds a table of twice the size,
// publishes it as a whole and retires the old table to the end-of-frame
// callbacks, which free it after every reader of this frame is done. Entries
// are never removed one by one.
//
// References returned by Find, Get and Set point into the table current at
// the time: copy the value at once.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/hash_functions.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/DelayedDeletor.h"
#include "Runtime/Threads/Mutex.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <atomic>
#include <new>
#include <type_traits>
#include <utility>

enum class GfxDoubleCacheConcurrencyPolicy
{
    LocklessGet,
};

// XXH32 of all the key's bytes with the engine's text-hash seed; keys hashed
// this way are fully initialised, padding included.
template<typename Key>
struct GfxGenericHash
{
    size_t operator()(const Key& key) const { return core::detail::hash_bytes(&key, sizeof(Key)); }
};

template<typename Key>
struct MemCmpEqualTo
{
    bool operator()(const Key& a, const Key& b) const { return memcmp(&a, &b, sizeof(Key)) == 0; }
};

// The reserved keys: every byte 0xFE for a free bucket, 0xFF for a deleted
// one. No real key may equal either.
template<typename Key>
struct GfxDoubleCacheDefaultEmptyDeletedGenerator
{
    static Key GetEmptyKey()
    {
        Key key;
        memset(static_cast<void*>(&key), 0xFE, sizeof(Key));
        return key;
    }
    static Key GetDeletedKey()
    {
        Key key;
        memset(static_cast<void*>(&key), 0xFF, sizeof(Key));
        return key;
    }
};

// Whether a stored value counts as made: pointers and integers when not zero,
// records through their own IsSet().
template<typename Value, typename Enable = void>
struct GfxDoubleCacheValueTraits
{
    static bool IsSet(const Value& value) { return value.IsSet(); }
};

template<typename Value>
struct GfxDoubleCacheValueTraits<Value, typename std::enable_if<std::is_pointer<Value>::value || std::is_integral<Value>::value>::type>
{
    static bool IsSet(const Value& value) { return value != Value(); }
};

// One open-addressing table: a power-of-two bucket count, triangular probing.
// Only the cache's writer changes it, under the cache's mutex.
template<typename Key, typename Value>
class GfxDoubleCacheTable
{
public:
    static const size_t kMinBuckets = 32;

    struct Bucket
    {
        std::atomic<uint32_t> published; // 0 free, 1 key and value complete
        Key key;
        Value value;
    };

    GfxDoubleCacheTable(size_t bucketCount, const Key& emptyKey, const MemLabelId& label)
        : m_BucketCount(bucketCount)
        , m_Count(0)
        , m_Label(label)
    {
        m_Buckets = static_cast<Bucket*>(malloc_internal(sizeof(Bucket) * bucketCount, 16, label, kAllocateOptionNone, __FILE__, __LINE__));
        for (size_t i = 0; i < bucketCount; ++i)
        {
            Bucket* bucket = new (&m_Buckets[i]) Bucket();
            bucket->published.store(0, std::memory_order_relaxed);
            bucket->key = emptyKey;
        }
    }

    ~GfxDoubleCacheTable()
    {
        for (size_t i = 0; i < m_BucketCount; ++i)
            m_Buckets[i].~Bucket();
        free_alloc_internal(m_Buckets, m_Label);
    }

    size_t GetBucketCount() const { return m_BucketCount; }
    size_t GetCount() const { return m_Count.load(std::memory_order_relaxed); }

    // Any thread: the published bucket of the key, or null.
    template<typename Hash, typename Equal>
    const Bucket* FindPublished(const Key& key, const Hash& hash, const Equal& equal) const
    {
        if (m_Count.load(std::memory_order_relaxed) == 0)
            return nullptr;
        const size_t mask = m_BucketCount - 1;
        size_t index = hash(key) & mask;
        for (size_t step = 1; step <= m_BucketCount; ++step)
        {
            const Bucket& bucket = m_Buckets[index];
            if (bucket.published.load(std::memory_order_acquire) == 0)
                return nullptr;
            if (equal(bucket.key, key))
                return &bucket;
            index = (index + step) & mask;
        }
        return nullptr;
    }

    // Writer only: the key's bucket, or the free bucket where it would go.
    template<typename Hash, typename Equal>
    Bucket* Probe(const Key& key, const Hash& hash, const Equal& equal, bool& found)
    {
        const size_t mask = m_BucketCount - 1;
        size_t index = hash(key) & mask;
        for (size_t step = 1;; ++step)
        {
            Bucket& bucket = m_Buckets[index];
            if (bucket.published.load(std::memory_order_relaxed) == 0)
            {
                found = false;
                return &bucket;
            }
            if (equal(bucket.key, key))
            {
                found = true;
                return &bucket;
            }
            index = (index + step) & mask;
        }
    }

    // Writer only; the bucket came from Probe and is free.
    Value& Publish(Bucket* bucket, const Key& key, const Value& value)
    {
        bucket->key = key;
        bucket->value = value;
        m_Count.store(m_Count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        bucket->published.store(1, std::memory_order_release);
        return bucket->value;
    }

    // Whether one more entry keeps the table at most half full.
    bool HasRoomForOneMore() const { return GetCount() + 1 <= m_BucketCount / 2; }

    // The bucket count a table holding count + 1 entries needs.
    static size_t BucketCountFor(size_t count)
    {
        size_t buckets = kMinBuckets;
        while (count + 1 >= buckets / 2)
            buckets *= 2;
        return buckets;
    }

    template<typename Function>
    void ForEachEntry(Function&& function)
    {
        for (size_t i = 0; i < m_BucketCount; ++i)
        {
            if (m_Buckets[i].published.load(std::memory_order_relaxed) != 0)
                function(m_Buckets[i].key, m_Buckets[i].value);
        }
    }

    GfxDoubleCacheTable(const GfxDoubleCacheTable&) = delete;
    GfxDoubleCacheTable& operator=(const GfxDoubleCacheTable&) = delete;

private:
    Bucket* m_Buckets;
    size_t m_BucketCount;
    std::atomic<size_t> m_Count; // read by lock-free lookups
    MemLabelId m_Label;
};

template<typename Key, typename Value, typename Hash = GfxGenericHash<Key>, typename Equal = MemCmpEqualTo<Key>,
    GfxDoubleCacheConcurrencyPolicy Policy = GfxDoubleCacheConcurrencyPolicy::LocklessGet,
    typename EmptyDeletedGenerator = GfxDoubleCacheDefaultEmptyDeletedGenerator<Key> >
class GfxDoubleCache
{
public:
    typedef GfxDoubleCacheTable<Key, Value> Table;

    // No table until Init.
    explicit GfxDoubleCache(const MemLabelId& label) : m_Table(nullptr), m_Label(label) {}

    // Frees the current table; values are their owner's to destroy first.
    ~GfxDoubleCache() { Destroy(); }

    // Creates the empty 32-bucket table; a second call does nothing.
    void Init()
    {
        Mutex::AutoLock lock(m_Mutex);
        if (m_Table.load(std::memory_order_relaxed) == nullptr)
            m_Table.store(NewTable(Table::kMinBuckets), std::memory_order_release);
    }

    bool IsInitialized() const { return m_Table.load(std::memory_order_acquire) != nullptr; }

    // Lock-free. The stored value when the key is present and its value set,
    // otherwise notFound.
    const Value& Find(const Key& key, const Value& notFound) const
    {
        const Table* table = m_Table.load(std::memory_order_acquire);
        if (table == nullptr)
            return notFound;
        const typename Table::Bucket* bucket = table->FindPublished(key, m_Hash, m_Equal);
        if (bucket == nullptr || !GfxDoubleCacheValueTraits<Value>::IsSet(bucket->value))
            return notFound;
        return bucket->value;
    }

    // The stored value, made by creator(key) under the lock when the key is
    // absent. The creator runs at most once per key, also for a result that
    // is not set.
    template<typename Creator>
    const Value& Get(const Key& key, Creator&& creator)
    {
        const Table* table = m_Table.load(std::memory_order_acquire);
        if (table != nullptr)
        {
            const typename Table::Bucket* bucket = table->FindPublished(key, m_Hash, m_Equal);
            if (bucket != nullptr && GfxDoubleCacheValueTraits<Value>::IsSet(bucket->value))
                return bucket->value;
        }
        Mutex::AutoLock lock(m_Mutex);
        typedef typename std::remove_reference<Creator>::type CreatorType;
        return InsertLocked<CreatorType>(key, nullptr, &creator).first;
    }

    // Inserts when the key is absent; an entry present keeps its value. The
    // stored value either way.
    const Value& Set(const Key& key, const Value& value)
    {
        Mutex::AutoLock lock(m_Mutex);
        return InsertLocked(key, &value, static_cast<NoCreator*>(nullptr)).first;
    }

    // The same; true when it inserted.
    bool Insert(const Key& key, const Value& value)
    {
        Mutex::AutoLock lock(m_Mutex);
        return InsertLocked(key, &value, static_cast<NoCreator*>(nullptr)).second;
    }

    // Calls visitor(key, value) for every entry, then starts again from an
    // empty 32-bucket table. The old table is retired like a grown one, so
    // a lookup still inside it stays safe; the values are the visitor's.
    template<typename Visitor>
    void Clear(Visitor&& visitor)
    {
        Mutex::AutoLock lock(m_Mutex);
        Table* table = m_Table.load(std::memory_order_relaxed);
        if (table == nullptr)
            return;
        table->ForEachEntry(visitor);
        m_Table.store(NewTable(Table::kMinBuckets), std::memory_order_release);
        DelayedDeletor<Table>::Schedule(table, m_Label, true);
    }

    void Clear()
    {
        Clear([](const Key&, Value&) {});
    }

    // Under the lock; the visitor may change the values (not the keys).
    template<typename Visitor>
    void ForEachEntry(Visitor&& visitor)
    {
        Mutex::AutoLock lock(m_Mutex);
        if (Table* table = m_Table.load(std::memory_order_relaxed))
            table->ForEachEntry(visitor);
    }

    // Frees the table at once, back to the state before Init. Only when no
    // lookup can run (clean-up).
    void Destroy()
    {
        Mutex::AutoLock lock(m_Mutex);
        Table* table = m_Table.load(std::memory_order_relaxed);
        m_Table.store(nullptr, std::memory_order_release);
        if (table != nullptr)
            delete_internal(table, m_Label);
    }

    // Writer's view, under the lock.
    size_t GetCount() const
    {
        Mutex::AutoLock lock(m_Mutex);
        const Table* table = m_Table.load(std::memory_order_relaxed);
        return table != nullptr ? table->GetCount() : 0;
    }

    size_t GetBucketCount() const
    {
        Mutex::AutoLock lock(m_Mutex);
        const Table* table = m_Table.load(std::memory_order_relaxed);
        return table != nullptr ? table->GetBucketCount() : 0;
    }

    GfxDoubleCache(const GfxDoubleCache&) = delete;
    GfxDoubleCache& operator=(const GfxDoubleCache&) = delete;

private:
    // Set and Insert store the given value.
    struct NoCreator
    {
        Value operator()(const Key&) const { return Value(); }
    };

    Table* NewTable(size_t bucketCount) const
    {
        return OZMAR_NEW(Table, m_Label)(bucketCount, EmptyDeletedGenerator::GetEmptyKey(), m_Label);
    }

    static bool IsReservedKey(const Key& key)
    {
        const Equal equal;
        return equal(key, EmptyDeletedGenerator::GetEmptyKey()) || equal(key, EmptyDeletedGenerator::GetDeletedKey());
    }

    // With the lock held. value or, when null, creator(key) is stored.
    template<typename Creator>
    std::pair<const Value&, bool> InsertLocked(const Key& key, const Value* value, Creator* creator)
    {
        AssertMsg(!IsReservedKey(key), "GfxDoubleCache: a key equals a reserved key");
        Table* table = m_Table.load(std::memory_order_relaxed);
        AssertMsg(table != nullptr, "GfxDoubleCache used before Init");
        if (table == nullptr)
        {
            table = NewTable(Table::kMinBuckets);
            m_Table.store(table, std::memory_order_release);
        }
        bool found = false;
        typename Table::Bucket* bucket = table->Probe(key, m_Hash, m_Equal, found);
        if (found)
            return std::pair<const Value&, bool>(bucket->value, false);

        Value made = value != nullptr ? *value : (*creator)(key);
        if (!table->HasRoomForOneMore())
        {
            Table* grown = NewTable(Table::BucketCountFor(table->GetCount()));
            table->ForEachEntry([&](const Key& oldKey, const Value& oldValue) {
                bool present = false;
                grown->Publish(grown->Probe(oldKey, m_Hash, m_Equal, present), oldKey, oldValue);
            });
            m_Table.store(grown, std::memory_order_release);
            // Readers that loaded the old table this frame may still probe it.
            DelayedDeletor<Table>::Schedule(table, m_Label, true);
            table = grown;
            bucket = table->Probe(key, m_Hash, m_Equal, found);
        }
        return std::pair<const Value&, bool>(table->Publish(bucket, key, made), true);
    }

    std::atomic<Table*> m_Table;
    mutable Mutex m_Mutex;
    MemLabelId m_Label;
    Hash m_Hash;
    Equal m_Equal;
};
