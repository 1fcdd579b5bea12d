#pragma once
// core::function and core::mutable_function: owning, type-erased callables.
// Every stored callable lives on the heap in a DispatchT made with
// core::make_unique under the wrapper's label (kMemTempAlloc unless one is
// given); there is no inline storage. core::function calls the callable's
// const call operator, core::mutable_function its non-const one.

#include "Runtime/Core/unique_ptr.h"

#include <stddef.h>
#include <type_traits>
#include <utility>

namespace core
{
    namespace detail
    {
        template<bool IsConst, typename R, typename... Args>
        struct IDispatch;

        template<typename R, typename... Args>
        struct IDispatch<true, R, Args...>
        {
            virtual ~IDispatch() {}
            virtual R Dispatch(Args... args) const = 0;
        };

        template<typename R, typename... Args>
        struct IDispatch<false, R, Args...>
        {
            virtual ~IDispatch() {}
            virtual R Dispatch(Args... args) = 0;
        };

        template<bool IsConst, typename F, typename R, typename... Args>
        struct DispatchT;

        template<typename F, typename R, typename... Args>
        struct DispatchT<true, F, R, Args...> : IDispatch<true, R, Args...>
        {
            explicit DispatchT(F&& f) : callable(std::move(f)) {}
            explicit DispatchT(const F& f) : callable(f) {}
            R Dispatch(Args... args) const override { return static_cast<R>(callable(std::forward<Args>(args)...)); }
            F callable;
        };

        template<typename F, typename R, typename... Args>
        struct DispatchT<false, F, R, Args...> : IDispatch<false, R, Args...>
        {
            explicit DispatchT(F&& f) : callable(std::move(f)) {}
            explicit DispatchT(const F& f) : callable(f) {}
            R Dispatch(Args... args) override { return static_cast<R>(callable(std::forward<Args>(args)...)); }
            F callable;
        };

        template<bool IsConst, typename Signature>
        class function_base;

        template<bool IsConst, typename R, typename... Args>
        class function_base<IsConst, R(Args...)>
        {
            typedef IDispatch<IsConst, R, Args...> Dispatcher;

            template<typename F>
            using DecayedCallable = typename std::decay<F>::type;

            template<typename F>
            using EnableIfCallable = typename std::enable_if<!std::is_base_of<function_base, DecayedCallable<F> >::value &&
                !std::is_same<DecayedCallable<F>, std::nullptr_t>::value>::type;

        public:
            function_base() : m_Label(kMemTempAlloc) {}
            function_base(std::nullptr_t) : m_Label(kMemTempAlloc) {}
            explicit function_base(const MemLabelId& label) : m_Label(label) {}

            template<typename F, typename = EnableIfCallable<F> >
            function_base(F&& callable, const MemLabelId& label = kMemTempAlloc) : m_Label(label)
            {
                Store(std::forward<F>(callable));
            }

            // Takes the callable and the label; the source is left empty.
            function_base(function_base&& other) : m_Dispatch(std::move(other.m_Dispatch)), m_Label(other.m_Label) {}

            function_base& operator=(function_base&& other)
            {
                m_Dispatch = std::move(other.m_Dispatch);
                m_Label = other.m_Label;
                return *this;
            }

            // The new callable is made under this wrapper's label before the
            // old one goes; the label stays.
            template<typename F, typename = EnableIfCallable<F> >
            function_base& operator=(F&& callable)
            {
                Store(std::forward<F>(callable));
                return *this;
            }

            function_base& operator=(std::nullptr_t)
            {
                m_Dispatch.reset();
                return *this;
            }

            explicit operator bool() const { return m_Dispatch.get() != nullptr; }
            const MemLabelId& mem_label() const { return m_Label; }

            function_base(const function_base&) = delete;
            function_base& operator=(const function_base&) = delete;

        protected:
            Dispatcher* GetDispatch() const { return m_Dispatch.get(); }

        private:
            template<typename F>
            void Store(F&& callable)
            {
                typedef DispatchT<IsConst, DecayedCallable<F>, R, Args...> Holder;
                unique_ptr<Holder> created = make_unique<Holder>(m_Label, std::forward<F>(callable));
                m_Dispatch = std::move(created);
            }

            unique_ptr<Dispatcher> m_Dispatch;
            MemLabelId m_Label;
        };
    }

    template<typename Signature>
    class function;

    template<typename R, typename... Args>
    class function<R(Args...)> : public detail::function_base<true, R(Args...)>
    {
        typedef detail::function_base<true, R(Args...)> Base;

    public:
        using Base::Base;
        using Base::operator=;

        // An empty wrapper must not be called.
        R operator()(Args... args) const { return Base::GetDispatch()->Dispatch(std::forward<Args>(args)...); }
    };

    template<typename Signature>
    class mutable_function;

    template<typename R, typename... Args>
    class mutable_function<R(Args...)> : public detail::function_base<false, R(Args...)>
    {
        typedef detail::function_base<false, R(Args...)> Base;

    public:
        using Base::Base;
        using Base::operator=;

        R operator()(Args... args) const { return Base::GetDispatch()->Dispatch(std::forward<Args>(args)...); }
    };
}
