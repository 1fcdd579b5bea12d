#pragma once
// core::function_ref and core::mutable_function_ref: non-owning references to
// a callable (an object pointer and a call thunk). They allocate nothing and
// must not outlive what they refer to. function_ref calls the target's const
// call operator, mutable_function_ref its non-const one.

#include <stddef.h>
#include <memory>
#include <type_traits>
#include <utility>

namespace core
{
    namespace detail
    {
        template<bool IsConst, typename Signature>
        class function_ref_base;

        template<bool IsConst, typename R, typename... Args>
        class function_ref_base<IsConst, R(Args...)>
        {
            typedef R (*Thunk)(void* object, Args... args);

            template<typename F>
            using EnableIfCallable = typename std::enable_if<!std::is_base_of<function_ref_base, typename std::decay<F>::type>::value &&
                !std::is_same<typename std::decay<F>::type, std::nullptr_t>::value>::type;

        public:
            function_ref_base() : m_Object(nullptr), m_Thunk(nullptr) {}
            function_ref_base(std::nullptr_t) : m_Object(nullptr), m_Thunk(nullptr) {}

            template<typename F, typename = EnableIfCallable<F> >
            function_ref_base(F&& callable)
            {
                Bind(callable);
            }

            template<typename F, typename = EnableIfCallable<F> >
            function_ref_base& operator=(F&& callable)
            {
                Bind(callable);
                return *this;
            }

            void reset()
            {
                m_Object = nullptr;
                m_Thunk = nullptr;
            }

            explicit operator bool() const { return m_Thunk != nullptr; }

            // An empty reference must not be called.
            R operator()(Args... args) const { return m_Thunk(m_Object, std::forward<Args>(args)...); }

        private:
            template<typename F>
            void Bind(F& callable)
            {
                typedef typename std::remove_reference<F>::type Target;
                if constexpr (std::is_function<Target>::value)
                {
                    // A function is referred to by its address.
                    m_Object = reinterpret_cast<void*>(&callable);
                    m_Thunk = [](void* object, Args... args) -> R {
                        return static_cast<R>(reinterpret_cast<Target*>(object)(std::forward<Args>(args)...));
                    };
                }
                else if constexpr (std::is_pointer<Target>::value && std::is_function<typename std::remove_pointer<Target>::type>::value)
                {
                    m_Object = reinterpret_cast<void*>(callable);
                    m_Thunk = [](void* object, Args... args) -> R {
                        return static_cast<R>(reinterpret_cast<Target>(object)(std::forward<Args>(args)...));
                    };
                }
                else
                {
                    typedef typename std::conditional<IsConst, const Target, typename std::remove_const<Target>::type>::type Callee;
                    m_Object = const_cast<void*>(static_cast<const void*>(std::addressof(callable)));
                    m_Thunk = [](void* object, Args... args) -> R {
                        return static_cast<R>((*static_cast<Callee*>(object))(std::forward<Args>(args)...));
                    };
                }
            }

            void* m_Object;
            Thunk m_Thunk;
        };
    }

    template<typename Signature>
    class function_ref;

    template<typename R, typename... Args>
    class function_ref<R(Args...)> : public detail::function_ref_base<true, R(Args...)>
    {
        typedef detail::function_ref_base<true, R(Args...)> Base;

    public:
        using Base::Base;
        using Base::operator=;
    };

    template<typename Signature>
    class mutable_function_ref;

    template<typename R, typename... Args>
    class mutable_function_ref<R(Args...)> : public detail::function_ref_base<false, R(Args...)>
    {
        typedef detail::function_ref_base<false, R(Args...)> Base;

    public:
        using Base::Base;
        using Base::operator=;
    };
}
