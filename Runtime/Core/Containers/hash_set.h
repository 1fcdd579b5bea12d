#pragma once
// core::hash_set: an open-addressing table in one allocation under the set's
// memory label. A node is the stored hash (the hash with its two low bits
// cleared) followed by the element; two reserved hash values mark empty and
// deleted slots. Probing is triangular (1, 3, 6, ... buckets from home) on a
// power-of-two bucket count, and a table of B buckets takes floor(2B / 3)
// elements before it is rebuilt. A set that owns no memory points at the
// shared read-only kEmptyNode, so every lookup on it ends at once and the
// first insert builds the table.
//
// Rebuilds move elements by copying their bytes and reuse the stored
// hashes; nothing is rehashed and no key is compared. Element addresses stay
// put until the next rebuild, assignment, clear or destruction. Hasher and
// equality are stateless and built where they are used. Not thread-safe.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/LabelledConstruction.h"
#include "Runtime/Core/Containers/hash_functions.h"
#include "Runtime/Core/Containers/pair.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <functional>
#include <iterator>
#include <new>
#include <type_traits>

namespace core
{
    namespace hash_set_detail
    {
        const uint32_t kEmptyHash = 0xFFFFFFFFu;
        const uint32_t kDeletedHash = 0xFFFFFFFEu;
        const uint32_t kLastLiveHash = 0xFFFFFFFDu;
        const uint32_t kStoredHashMask = 0xFFFFFFFCu;

        // One word holding kEmptyHash, aligned for any node type so that a
        // node pointer to it is a valid address. Its value is visible here, so
        // the compiler sees that no element is ever read behind it.
        alignas(64) inline constexpr uint32_t kEmptyNode = kEmptyHash;

        // The first table and the floor of shrink_to_fit.
        const uint32_t kMinimumBucketCount = 64;

        // floor(2B / 3): 42 for 64 buckets, 85 for 128, 170 for 256.
        inline uint32_t grow_threshold(uint32_t bucketCount)
        {
            return static_cast<uint32_t>((uint64_t(bucketCount) * 2) / 3);
        }

        // The smallest power of two at or above ceil(3n / 2), no lower bound:
        // the table of a copy and of reserve(n).
        uint32_t bucket_count_for(uint64_t elementCount);

        // The table shrink_to_fit would build, or 0 when it keeps the current one.
        uint32_t shrink_bucket_count(uint32_t elementCount, uint32_t currentBucketCount);

        // Hashes are read as plain words: kEmptyNode is only a word, whatever
        // the node type.
        inline uint32_t stored_hash(const void* node)
        {
            return *static_cast<const uint32_t*>(node);
        }
    }

    template<typename T, typename H = hash<T>, typename E = std::equal_to<T> >
    class hash_set
    {
    public:
        struct node
        {
            uint32_t hash;
            T value;
        };

    private:
        // The stride unit U: the largest power of two that divides the node
        // size. The mask is kept as (B - 1) x U, so h & mask scaled by
        // sizeof(node) / U is the byte offset of h's home slot.
        static constexpr uint32_t kUnit = uint32_t(sizeof(node) & (0 - sizeof(node)));
        static constexpr uint32_t kNodeScale = uint32_t(sizeof(node) / kUnit);

        template<bool IsConst>
        class iterator_base
        {
        public:
            typedef std::forward_iterator_tag iterator_category;
            typedef T value_type;
            typedef ptrdiff_t difference_type;
            typedef typename std::conditional<IsConst, const T*, T*>::type pointer;
            typedef typename std::conditional<IsConst, const T&, T&>::type reference;
            typedef typename std::conditional<IsConst, const node*, node*>::type node_pointer;

            iterator_base() : m_Node(nullptr), m_End(nullptr) {}
            iterator_base(node_pointer current, node_pointer end) : m_Node(current), m_End(end) {}
            template<bool OtherConst, typename std::enable_if<IsConst && !OtherConst, int>::type = 0>
            iterator_base(const iterator_base<OtherConst>& other) : m_Node(other.m_Node), m_End(other.m_End) {}

            reference operator*() const { return m_Node->value; }
            pointer operator->() const { return &m_Node->value; }

            iterator_base& operator++()
            {
                ++m_Node;
                skip_free_slots();
                return *this;
            }

            iterator_base operator++(int)
            {
                iterator_base before = *this;
                ++*this;
                return before;
            }

            template<bool OtherConst>
            bool operator==(const iterator_base<OtherConst>& other) const { return m_Node == other.m_Node; }
            template<bool OtherConst>
            bool operator!=(const iterator_base<OtherConst>& other) const { return m_Node != other.m_Node; }

            node_pointer get_node() const { return m_Node; }

        private:
            friend class hash_set;
            template<bool>
            friend class iterator_base;

            void skip_free_slots()
            {
                while (m_Node < m_End && hash_set_detail::stored_hash(m_Node) > hash_set_detail::kLastLiveHash)
                    ++m_Node;
            }

            node_pointer m_Node;
            node_pointer m_End;
        };

    public:
        typedef T value_type;
        typedef T key_type;
        typedef size_t size_type;
        typedef H hasher;
        typedef E key_equal;
        typedef iterator_base<false> iterator;
        typedef iterator_base<true> const_iterator;
        typedef core::pair<iterator, bool> insert_result;

        hash_set() : hash_set(kMemHashMap) {}
        explicit hash_set(const MemLabelId& label)
            : m_Nodes(empty_node())
            , m_Mask(0)
            , m_Count(0)
            , m_FreeSlots(0)
            , m_Label(label)
        {
        }

        hash_set(const hash_set& other) : hash_set(other.m_Label) { copy_nodes_from(other); }
        hash_set(const hash_set& other, const MemLabelId& label) : hash_set(label) { copy_nodes_from(other); }

        ~hash_set() { delete_nodes(); }

        // The target keeps its own label.
        hash_set& operator=(const hash_set& other)
        {
            if (this == &other)
                return *this;
            delete_nodes();
            reset_to_empty_node();
            copy_nodes_from(other);
            return *this;
        }

        // Each table first moves to the allocation root of the label it
        // travels with; then everything is exchanged, labels included.
        void swap(hash_set& other)
        {
            if (owns_memory())
                transfer_ownership(m_Nodes, m_Label, other.m_Label.GetRootReference());
            if (other.owns_memory())
                transfer_ownership(other.m_Nodes, other.m_Label, m_Label.GetRootReference());
            exchange(m_Nodes, other.m_Nodes);
            exchange(m_Mask, other.m_Mask);
            exchange(m_Count, other.m_Count);
            exchange(m_FreeSlots, other.m_FreeSlots);
            exchange(m_Label, other.m_Label);
        }

        size_t size() const { return size_t(m_Count); }
        bool empty() const { return m_Count == 0; }
        size_t bucket_count() const { return size_t(m_Mask / kUnit) + 1; }
        const MemLabelId& get_memory_label() const { return m_Label; }

        iterator begin()
        {
            iterator it(m_Nodes, end_node());
            it.skip_free_slots();
            return it;
        }
        iterator end() { return iterator(end_node(), end_node()); }
        const_iterator begin() const
        {
            const_iterator it(m_Nodes, end_node());
            it.skip_free_slots();
            return it;
        }
        const_iterator end() const { return const_iterator(end_node(), end_node()); }

        // The node holding key, or the end address. Any key type the hasher
        // and the equality accept will do.
        template<typename Key>
        node* lookup(const Key& key) const
        {
            return lookup_stored(uint32_t(H()(key)) & hash_set_detail::kStoredHashMask, key);
        }

        template<typename Key>
        iterator find(const Key& key) { return iterator(lookup(key), end_node()); }
        template<typename Key>
        const_iterator find(const Key& key) const { return const_iterator(lookup(key), end_node()); }
        template<typename Key>
        size_t count(const Key& key) const { return lookup(key) != end_node() ? 1 : 0; }

        // A held key is returned untouched with inserted = false.
        insert_result insert(const T& value)
        {
            return insert_key(value, [&value](void* slot, const MemLabelId& label) { new (slot) T(detail::copy_with_label(value, label)); });
        }

        template<typename InputIt>
        void insert(InputIt first, InputIt last)
        {
            for (; first != last; ++first)
                insert(*first);
        }

        template<typename Key>
        size_t erase(const Key& key)
        {
            node* const found = lookup(key);
            if (found == end_node())
                return 0;
            erase_node(found);
            return 1;
        }

        void erase(iterator position) { erase_node(position.m_Node); }
        void erase(const_iterator position) { erase_node(const_cast<node*>(position.m_Node)); }

        void erase(const_iterator first, const_iterator last)
        {
            while (first != last)
            {
                node* const current = const_cast<node*>(first.m_Node);
                ++first;
                erase_node(current);
            }
        }

        // Keeps the table; every slot, deleted ones included, is free again.
        void clear()
        {
            destroy_elements();
            if (owns_memory())
                mark_all_empty(m_Nodes, bucket_count());
            m_Count = 0;
            m_FreeSlots = int32_t(hash_set_detail::grow_threshold(uint32_t(bucket_count())));
        }

        // Back to the state of a new set; the label stays.
        void clear_dealloc()
        {
            delete_nodes();
            reset_to_empty_node();
        }

        // Never shrinks; reserve(0) does nothing.
        void reserve(size_t count)
        {
            if (count == 0)
                return;
            const uint32_t mask = (hash_set_detail::bucket_count_for(count) - 1) * kUnit;
            if (mask > m_Mask)
                grow(mask);
        }

        // The smallest table of at least 64 buckets that does not need a
        // rebuild at the next insert. A set that owns no memory keeps owning none.
        void shrink_to_fit()
        {
            if (!owns_memory())
                return;
            const uint32_t bucketCount = hash_set_detail::shrink_bucket_count(uint32_t(m_Count), uint32_t(bucket_count()));
            if (bucketCount != 0)
                grow((bucketCount - 1) * kUnit);
        }

        // Rebuilds the table at the given mask; deleted slots are dropped.
        void grow(uint32_t newMask)
        {
            node* const oldNodes = m_Nodes;
            const size_t oldBucketCount = bucket_count();
            const uint32_t newBucketCount = newMask / kUnit + 1;
            node* const newNodes = allocate_nodes(newBucketCount);
            if (oldNodes != empty_node())
            {
                for (size_t i = 0; i < oldBucketCount; ++i)
                {
                    const node* source = oldNodes + i;
                    const uint32_t hash = hash_set_detail::stored_hash(source);
                    if (hash <= hash_set_detail::kLastLiveHash)
                        memcpy(static_cast<void*>(first_empty_slot(newNodes, newMask, hash)), static_cast<const void*>(source), sizeof(node));
                }
                free_alloc_internal(oldNodes, m_Label);
            }
            m_Nodes = newNodes;
            m_Mask = newMask;
            m_FreeSlots = int32_t(hash_set_detail::grow_threshold(newBucketCount)) - m_Count;
        }

        // count nodes, all marked empty.
        node* allocate_nodes(size_t count)
        {
            node* const nodes = static_cast<node*>(malloc_internal(count * sizeof(node), alignof(node), m_Label, kAllocateOptionNone, "./Runtime/Core/Containers/hash_set", 708));
            mark_all_empty(nodes, count);
            return nodes;
        }

        // Every element of the set with fewer buckets (a when both have as
        // many) is found by key in the other; the stored hashes are reused.
        static bool equal(const hash_set& a, const hash_set& b)
        {
            const hash_set& walked = a.bucket_count() > b.bucket_count() ? b : a;
            const hash_set& searched = &walked == &a ? b : a;
            for (const_iterator it = walked.begin(); it != walked.end(); ++it)
            {
                if (searched.lookup_stored(hash_set_detail::stored_hash(it.get_node()), *it) == searched.end_node())
                    return false;
            }
            return true;
        }

        // The engine's maps build their elements in place through these.
        // construct(slot, label) makes the element for key; key must hash and
        // compare like that element.
        template<typename Key, typename Construct>
        insert_result insert_key(const Key& key, Construct construct)
        {
            if (m_FreeSlots == 0)
                rebuild_for_insert();
            const uint32_t hash = uint32_t(H()(key)) & hash_set_detail::kStoredHashMask;
            node* reusable = nullptr;
            uint32_t index = hash & m_Mask;
            for (uint32_t step = kUnit;; step += kUnit)
            {
                node* const current = node_at(m_Nodes, index);
                const uint32_t currentHash = hash_set_detail::stored_hash(current);
                if (currentHash == hash && E()(current->value, key))
                    return insert_result(iterator(current, end_node()), false);
                if (currentHash == hash_set_detail::kEmptyHash)
                {
                    if (reusable == nullptr)
                    {
                        reusable = current;
                        --m_FreeSlots;
                    }
                    break;
                }
                if (currentHash == hash_set_detail::kDeletedHash && reusable == nullptr)
                    reusable = current;
                index = (index + step) & m_Mask;
            }
            construct(static_cast<void*>(&reusable->value), m_Label);
            reusable->hash = hash;
            ++m_Count;
            return insert_result(iterator(reusable, end_node()), true);
        }

        // For a key known to be absent: the slot insert_key would choose.
        template<typename Key, typename Construct>
        T& insert_absent_key(const Key& key, Construct construct)
        {
            if (m_FreeSlots == 0)
                rebuild_for_insert();
            const uint32_t hash = uint32_t(H()(key)) & hash_set_detail::kStoredHashMask;
            uint32_t index = hash & m_Mask;
            node* slot = node_at(m_Nodes, index);
            for (uint32_t step = kUnit; hash_set_detail::stored_hash(slot) <= hash_set_detail::kLastLiveHash; step += kUnit)
            {
                index = (index + step) & m_Mask;
                slot = node_at(m_Nodes, index);
            }
            if (hash_set_detail::stored_hash(slot) == hash_set_detail::kEmptyHash)
                --m_FreeSlots;
            ++m_Count;
            construct(static_cast<void*>(&slot->value), m_Label);
            slot->hash = hash;
            return slot->value;
        }

    private:
        static node* empty_node() { return const_cast<node*>(reinterpret_cast<const node*>(&hash_set_detail::kEmptyNode)); }
        static node* node_at(node* nodes, uint32_t maskedIndex)
        {
            return reinterpret_cast<node*>(reinterpret_cast<char*>(nodes) + size_t(maskedIndex) * kNodeScale);
        }

        bool owns_memory() const { return m_Nodes != empty_node(); }
        // One node past the last: the shared node's end too, never read. As an
        // integer, since it lies past the shared word.
        node* end_node() const
        {
            return reinterpret_cast<node*>(reinterpret_cast<uintptr_t>(m_Nodes) + (size_t(m_Mask / kUnit) + 1) * sizeof(node));
        }

        template<typename Key>
        node* lookup_stored(uint32_t hash, const Key& key) const
        {
            uint32_t index = hash & m_Mask;
            for (uint32_t step = kUnit;; step += kUnit)
            {
                node* const current = node_at(m_Nodes, index);
                const uint32_t currentHash = hash_set_detail::stored_hash(current);
                if (currentHash == hash && E()(current->value, key))
                    return current;
                if (currentHash == hash_set_detail::kEmptyHash)
                    return end_node();
                index = (index + step) & m_Mask;
            }
        }

        static node* first_empty_slot(node* nodes, uint32_t mask, uint32_t hash)
        {
            uint32_t index = hash & mask;
            node* slot = node_at(nodes, index);
            for (uint32_t step = kUnit; hash_set_detail::stored_hash(slot) != hash_set_detail::kEmptyHash; step += kUnit)
            {
                index = (index + step) & mask;
                slot = node_at(nodes, index);
            }
            return slot;
        }

        static void mark_all_empty(node* nodes, size_t count)
        {
            for (size_t i = 0; i < count; ++i)
                nodes[i].hash = hash_set_detail::kEmptyHash;
        }

        // Mostly deleted slots: rebuild in place; no memory yet: the first
        // table; otherwise twice the buckets.
        void rebuild_for_insert()
        {
            if (uint32_t(m_Count) * 2 < hash_set_detail::grow_threshold(uint32_t(bucket_count())))
                grow(m_Mask);
            else if (!owns_memory())
                grow((hash_set_detail::kMinimumBucketCount - 1) * kUnit);
            else
                grow(m_Mask * 2 + kUnit);
        }

        void erase_node(node* target)
        {
            target->value.~T();
            target->hash = hash_set_detail::kDeletedHash;
            --m_Count;
        }

        void destroy_elements()
        {
            if constexpr (!std::is_trivially_destructible<T>::value)
            {
                if (m_Count == 0)
                    return;
                const size_t bucketCount = bucket_count();
                for (size_t i = 0; i < bucketCount; ++i)
                {
                    if (hash_set_detail::stored_hash(m_Nodes + i) <= hash_set_detail::kLastLiveHash)
                        m_Nodes[i].value.~T();
                }
            }
        }

        void delete_nodes()
        {
            destroy_elements();
            if (owns_memory())
                free_alloc_internal(m_Nodes, m_Label);
        }

        void reset_to_empty_node()
        {
            m_Nodes = empty_node();
            m_Mask = 0;
            m_Count = 0;
            m_FreeSlots = 0;
        }

        // Into a set in the empty-node state: a table that just fits,
        // elements copied under this set's label in the source's slot order.
        void copy_nodes_from(const hash_set& other)
        {
            if (other.m_Count == 0)
                return;
            const uint32_t bucketCount = hash_set_detail::bucket_count_for(uint32_t(other.m_Count));
            const uint32_t mask = (bucketCount - 1) * kUnit;
            node* const nodes = allocate_nodes(bucketCount);
            const size_t otherBucketCount = other.bucket_count();
            for (size_t i = 0; i < otherBucketCount; ++i)
            {
                const node& source = other.m_Nodes[i];
                const uint32_t hash = hash_set_detail::stored_hash(&source);
                if (hash > hash_set_detail::kLastLiveHash)
                    continue;
                node* const slot = first_empty_slot(nodes, mask, hash);
                new (static_cast<void*>(&slot->value)) T(detail::copy_with_label(source.value, m_Label));
                slot->hash = hash;
            }
            m_Nodes = nodes;
            m_Mask = mask;
            m_Count = other.m_Count;
            m_FreeSlots = int32_t(hash_set_detail::grow_threshold(bucketCount)) - m_Count;
        }

        template<typename U>
        static void exchange(U& a, U& b)
        {
            const U held = a;
            a = b;
            b = held;
        }

        node* m_Nodes;
        uint32_t m_Mask;
        int32_t m_Count;
        // Never-used slots inserts may still take before the next rebuild;
        // erasing gives none back.
        int32_t m_FreeSlots;
        MemLabelId m_Label;
    };

    template<typename T, typename H, typename E>
    inline bool operator==(const hash_set<T, H, E>& a, const hash_set<T, H, E>& b)
    {
        return a.size() == b.size() && hash_set<T, H, E>::equal(a, b);
    }

    template<typename T, typename H, typename E>
    inline bool operator!=(const hash_set<T, H, E>& a, const hash_set<T, H, E>& b)
    {
        return !(a == b);
    }

    template<typename T, typename H, typename E>
    inline void swap(hash_set<T, H, E>& a, hash_set<T, H, E>& b)
    {
        a.swap(b);
    }
}
