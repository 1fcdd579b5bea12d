#pragma once
// Internal to core::AllocPtr: where the deleter is kept beside the pointer.
// A deleter without state takes no room (the empty base); any other deleter,
// a function pointer or a label-carrying policy, is held by value.

#include <type_traits>

namespace core
{
    namespace detail
    {
        template<typename Deleter, bool Empty = std::is_empty<Deleter>::value && !std::is_final<Deleter>::value>
        class DeleterValueStorage
        {
        public:
            DeleterValueStorage() : m_Deleter() {}
            explicit DeleterValueStorage(const Deleter& deleter) : m_Deleter(deleter) {}

            Deleter& GetDeleter() { return m_Deleter; }
            const Deleter& GetDeleter() const { return m_Deleter; }

        private:
            Deleter m_Deleter;
        };

        template<typename Deleter>
        class DeleterValueStorage<Deleter, true> : private Deleter
        {
        public:
            DeleterValueStorage() {}
            explicit DeleterValueStorage(const Deleter& deleter) : Deleter(deleter) {}

            Deleter& GetDeleter() { return *this; }
            const Deleter& GetDeleter() const { return *this; }
        };
    }
}
