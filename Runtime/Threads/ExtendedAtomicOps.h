#pragma once
// Typed atomic operations on 32- and 64-bit integers (and pointers) with the
// memory order picked at compile time by a tag argument. Every tag is
// accepted everywhere: a store under acquire, acq_rel or seq_cst is a full
// barrier exchange, a load under release is a seq_cst load. Read-modify-write
// operations are locked instructions whatever the tag.

#include <stdint.h>
#include <type_traits>

struct memory_order_relaxed_t {};
struct memory_order_acquire_t {};
struct memory_order_release_t {};
struct memory_order_acq_rel_t {};
struct memory_order_seq_cst_t {};

static constexpr memory_order_relaxed_t memory_order_relaxed = {};
static constexpr memory_order_acquire_t memory_order_acquire = {};
static constexpr memory_order_release_t memory_order_release = {};
static constexpr memory_order_acq_rel_t memory_order_acq_rel = {};
static constexpr memory_order_seq_cst_t memory_order_seq_cst = {};

namespace atomic_detail
{
    template<typename T>
    struct IsAtomicOperand
        : std::integral_constant<bool, (std::is_integral<T>::value || std::is_pointer<T>::value) && (sizeof(T) == 4 || sizeof(T) == 8)>
    {
    };

    // The increment of fetch-add: a count of elements for pointers.
    template<typename T>
    struct Difference
    {
        typedef T type;
    };

    template<typename T>
    struct Difference<T*>
    {
        typedef intptr_t type;
    };

    // The builtin orders of a tag: loads, and stores that stay plain stores.
    template<typename Order>
    struct OrderOf;

    template<>
    struct OrderOf<memory_order_relaxed_t>
    {
        static constexpr int kLoad = __ATOMIC_RELAXED;
        static constexpr bool kStoreIsExchange = false;
        static constexpr int kStore = __ATOMIC_RELAXED;
    };

    template<>
    struct OrderOf<memory_order_acquire_t>
    {
        static constexpr int kLoad = __ATOMIC_ACQUIRE;
        static constexpr bool kStoreIsExchange = true;
        static constexpr int kStore = __ATOMIC_SEQ_CST;
    };

    template<>
    struct OrderOf<memory_order_release_t>
    {
        static constexpr int kLoad = __ATOMIC_SEQ_CST;
        static constexpr bool kStoreIsExchange = false;
        static constexpr int kStore = __ATOMIC_RELEASE;
    };

    template<>
    struct OrderOf<memory_order_acq_rel_t>
    {
        static constexpr int kLoad = __ATOMIC_ACQUIRE;
        static constexpr bool kStoreIsExchange = true;
        static constexpr int kStore = __ATOMIC_SEQ_CST;
    };

    template<>
    struct OrderOf<memory_order_seq_cst_t>
    {
        static constexpr int kLoad = __ATOMIC_SEQ_CST;
        static constexpr bool kStoreIsExchange = true;
        static constexpr int kStore = __ATOMIC_SEQ_CST;
    };
}

#define ATOMIC_OPERAND_CHECK(T) static_assert(atomic_detail::IsAtomicOperand<T>::value, "atomic operations take 32- or 64-bit integers or pointers")

template<typename T, typename Order>
inline T atomic_load_explicit(const volatile T* value, Order)
{
    ATOMIC_OPERAND_CHECK(T);
    return __atomic_load_n(value, atomic_detail::OrderOf<Order>::kLoad);
}

template<typename T>
inline T atomic_load(const volatile T* value)
{
    return atomic_load_explicit(value, memory_order_seq_cst);
}

template<typename T, typename Order>
inline void atomic_store_explicit(volatile T* value, typename std::common_type<T>::type newValue, Order)
{
    ATOMIC_OPERAND_CHECK(T);
    if constexpr (atomic_detail::OrderOf<Order>::kStoreIsExchange)
        (void)__atomic_exchange_n(value, newValue, __ATOMIC_SEQ_CST);
    else
        __atomic_store_n(value, newValue, atomic_detail::OrderOf<Order>::kStore);
}

template<typename T>
inline void atomic_store(volatile T* value, typename std::common_type<T>::type newValue)
{
    atomic_store_explicit(value, newValue, memory_order_seq_cst);
}

// The value held before.
template<typename T, typename Order>
inline T atomic_fetch_add_explicit(volatile T* value, typename atomic_detail::Difference<T>::type amount, Order)
{
    ATOMIC_OPERAND_CHECK(T);
    if constexpr (std::is_pointer<T>::value)
        return __atomic_fetch_add(value, amount * intptr_t(sizeof(*static_cast<T>(nullptr))), __ATOMIC_SEQ_CST);
    else
        return __atomic_fetch_add(value, amount, __ATOMIC_SEQ_CST);
}

template<typename T>
inline T atomic_fetch_add(volatile T* value, typename atomic_detail::Difference<T>::type amount)
{
    return atomic_fetch_add_explicit(value, amount, memory_order_seq_cst);
}

template<typename T, typename Order>
inline T atomic_fetch_sub_explicit(volatile T* value, typename atomic_detail::Difference<T>::type amount, Order order)
{
    return atomic_fetch_add_explicit(value, -amount, order);
}

template<typename T>
inline T atomic_fetch_sub(volatile T* value, typename atomic_detail::Difference<T>::type amount)
{
    return atomic_fetch_sub_explicit(value, amount, memory_order_seq_cst);
}

template<typename T, typename Order>
inline T atomic_exchange_explicit(volatile T* value, typename std::common_type<T>::type newValue, Order)
{
    ATOMIC_OPERAND_CHECK(T);
    return __atomic_exchange_n(value, newValue, __ATOMIC_SEQ_CST);
}

template<typename T>
inline T atomic_exchange(volatile T* value, typename std::common_type<T>::type newValue)
{
    return atomic_exchange_explicit(value, newValue, memory_order_seq_cst);
}

// On success stores desired and leaves *expected alone; on failure writes
// the current value into *expected.
template<typename T, typename SuccessOrder, typename FailureOrder>
inline bool atomic_compare_exchange_strong_explicit(volatile T* value, T* expected, typename std::common_type<T>::type desired,
    SuccessOrder, FailureOrder)
{
    ATOMIC_OPERAND_CHECK(T);
    return __atomic_compare_exchange_n(value, expected, desired, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

// May fail spuriously, but only under contention.
template<typename T, typename SuccessOrder, typename FailureOrder>
inline bool atomic_compare_exchange_weak_explicit(volatile T* value, T* expected, typename std::common_type<T>::type desired,
    SuccessOrder, FailureOrder)
{
    ATOMIC_OPERAND_CHECK(T);
    return __atomic_compare_exchange_n(value, expected, desired, true, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

template<typename T>
inline bool atomic_compare_exchange_strong(volatile T* value, T* expected, typename std::common_type<T>::type desired)
{
    return atomic_compare_exchange_strong_explicit(value, expected, desired, memory_order_seq_cst, memory_order_seq_cst);
}

template<typename T>
inline bool atomic_compare_exchange_weak(volatile T* value, T* expected, typename std::common_type<T>::type desired)
{
    return atomic_compare_exchange_weak_explicit(value, expected, desired, memory_order_seq_cst, memory_order_seq_cst);
}

// Reference counting: retain adds one; release subtracts one and says
// whether the count reached zero.
inline void atomic_retain(volatile int* count)
{
    __atomic_add_fetch(count, 1, __ATOMIC_RELAXED);
}

inline bool atomic_release(volatile int* count)
{
    return __atomic_sub_fetch(count, 1, __ATOMIC_ACQ_REL) == 0;
}

#undef ATOMIC_OPERAND_CHECK
