#pragma once
// Fixed-capacity lists of plain function pointers through which subsystems
// learn about events without calling each other. Registration, removal and
// invocation never allocate and take no lock: arrays are filled on the main
// thread and invoked on the thread that raises the event.

#include "Runtime/Logging/LogAssert.h"

#include <stdint.h>

enum { kMaxCallback = 128 };

template<typename FunctionType, typename FunctionTypeWithUserData>
class CallbackArrayBase
{
public:
    constexpr CallbackArrayBase()
        : m_Callbacks{}
        , m_NumRegistered(0)
        , m_Invoking(nullptr)
        , m_NeedsCompaction(false)
    {
    }

    // Appends one entry: fn without the user-data mark when given, otherwise
    // fnWithUserData with it. The user data is stored either way. Equal
    // entries are not detected; each registration is called.
    void Register(FunctionType fn, FunctionTypeWithUserData fnWithUserData, void* userData)
    {
        // Fatal: more than kMaxCallback registrations is a programming error.
        if (ReportIfFull(kError | kFatal))
            return;
        CallbackInfo& info = m_Callbacks[m_NumRegistered++];
        info.function = fn != nullptr ? reinterpret_cast<GenericFunction>(fn) : reinterpret_cast<GenericFunction>(fnWithUserData);
        info.userData = userData;
        info.hasUserData = fn == nullptr;
    }

    void Register(FunctionType fn) { Register(fn, nullptr, nullptr); }
    void Register(FunctionTypeWithUserData fn, void* userData) { Register(nullptr, fn, userData); }

    // Removes the first entry whose function and user data both match; the
    // plain form matches entries without user data. During an invocation of
    // this array the entry is only cleared and removed when the pass ends.
    void Unregister(FunctionType fn, void* userData = nullptr) { UnregisterImpl(reinterpret_cast<GenericFunction>(fn), userData); }
    void Unregister(FunctionTypeWithUserData fn, void* userData) { UnregisterImpl(reinterpret_cast<GenericFunction>(fn), userData); }

    bool IsRegistered(FunctionType fn, void* userData = nullptr) const
    {
        return Find(reinterpret_cast<GenericFunction>(fn), userData) >= 0;
    }
    bool IsRegistered(FunctionTypeWithUserData fn, void* userData) const
    {
        return Find(reinterpret_cast<GenericFunction>(fn), userData) >= 0;
    }

    bool AnyRegistered() const { return m_NumRegistered != 0; }
    // During an invocation this still counts entries cleared in it.
    uint32_t GetNumRegistered() const { return m_NumRegistered; }

    void Clear()
    {
        for (CallbackInfo& info : m_Callbacks)
            info = CallbackInfo();
        m_NumRegistered = 0;
        m_NeedsCompaction = false;
    }

protected:
    // Logs the full array's message with the mode and answers true when
    // nothing more fits.
    bool ReportIfFull(LogMessageFlags mode) const
    {
        if (m_NumRegistered < kMaxCallback)
            return false;
        DebugStringToFile("Callback registration failed. Increase kMaxCallback.", __FILE__, __LINE__, -1, mode);
        return true;
    }

    // Function pointers of either kind are stored as this type and cast back
    // before the call.
    typedef void (*GenericFunction)();

    struct CallbackInfo
    {
        GenericFunction function = nullptr; // null marks a removed entry
        void* userData = nullptr;
        bool hasUserData = false; // the function takes the user data first
    };

    // Calls every entry in index order; call(info) returns true to stop the
    // pass. Entries appended by a callback are called in the same pass;
    // entries removed by one are skipped and compacted afterwards.
    template<typename Call>
    void InvokeEntries(Call call)
    {
        m_Invoking = this;
        for (uint32_t i = 0; i < m_NumRegistered; ++i)
        {
            const CallbackInfo info = m_Callbacks[i];
            if (info.function != nullptr && call(info))
                break;
        }
        if (m_NeedsCompaction)
            Compact();
        m_Invoking = nullptr;
    }

    static FunctionType AsPlain(const CallbackInfo& info) { return reinterpret_cast<FunctionType>(info.function); }
    static FunctionTypeWithUserData AsWithUserData(const CallbackInfo& info)
    {
        return reinterpret_cast<FunctionTypeWithUserData>(info.function);
    }

private:
    int Find(GenericFunction fn, const void* userData) const
    {
        for (uint32_t i = 0; i < m_NumRegistered; ++i)
        {
            if (m_Callbacks[i].function == fn && m_Callbacks[i].userData == userData)
                return int(i);
        }
        return -1;
    }

    void UnregisterImpl(GenericFunction fn, void* userData)
    {
        const int index = Find(fn, userData);
        if (index < 0)
            return;
        if (m_Invoking == this)
        {
            m_Callbacks[index] = CallbackInfo();
            m_NeedsCompaction = true;
            return;
        }
        RemoveAt(uint32_t(index));
    }

    void RemoveAt(uint32_t index)
    {
        for (uint32_t i = index + 1; i < m_NumRegistered; ++i)
            m_Callbacks[i - 1] = m_Callbacks[i];
        m_Callbacks[--m_NumRegistered] = CallbackInfo();
    }

    void Compact()
    {
        uint32_t kept = 0;
        for (uint32_t i = 0; i < m_NumRegistered; ++i)
        {
            if (m_Callbacks[i].function != nullptr)
                m_Callbacks[kept++] = m_Callbacks[i];
        }
        for (uint32_t i = kept; i < m_NumRegistered; ++i)
            m_Callbacks[i] = CallbackInfo();
        m_NumRegistered = kept;
        m_NeedsCompaction = false;
    }

    CallbackInfo m_Callbacks[kMaxCallback]; // the first m_NumRegistered are in use, in registration order
    uint32_t m_NumRegistered;
    const void* m_Invoking; // this array while one of its invocations runs
    bool m_NeedsCompaction; // an entry was cleared during the running invocation
};

// The arrays proper: callbacks return Result and take Args (after the user
// data when they have it). Arguments are passed on unchanged, so every
// callback of a pass sees the same values.
template<typename Result, typename... Args>
class CallbackArrayOf : public CallbackArrayBase<Result (*)(Args...), Result (*)(void*, Args...)>
{
    typedef CallbackArrayBase<Result (*)(Args...), Result (*)(void*, Args...)> Base;

public:
    typedef Result (*FunctionType)(Args...);
    typedef Result (*FunctionTypeWithUserData)(void*, Args...);

    using Base::IsRegistered;
    using Base::Register;
    using Base::Unregister;

    // Typed user data, e.g. a class static method with its class pointer.
    // The function is stored as taking an untyped pointer; the calling
    // convention of the two is the same.
    template<typename T>
    void Register(Result (*fn)(T*, Args...), T* userData)
    {
        Base::Register(nullptr, reinterpret_cast<FunctionTypeWithUserData>(fn), ToUserData(userData));
    }

    template<typename T>
    void Unregister(Result (*fn)(T*, Args...), T* userData)
    {
        Base::Unregister(reinterpret_cast<FunctionTypeWithUserData>(fn), ToUserData(userData));
    }

    template<typename T>
    bool IsRegistered(Result (*fn)(T*, Args...), T* userData) const
    {
        return Base::IsRegistered(reinterpret_cast<FunctionTypeWithUserData>(fn), ToUserData(userData));
    }

protected:
    typedef typename Base::CallbackInfo CallbackInfo;

    static Result Call(const CallbackInfo& info, Args... args)
    {
        if (info.hasUserData)
            return Base::AsWithUserData(info)(info.userData, args...);
        return Base::AsPlain(info)(args...);
    }

private:
    template<typename T>
    static void* ToUserData(T* userData) { return const_cast<void*>(static_cast<const void*>(userData)); }
};

template<typename... Args>
class CallbackArrayVoid : public CallbackArrayOf<void, Args...>
{
    typedef CallbackArrayOf<void, Args...> Base;

public:
    void Invoke(Args... args)
    {
        this->InvokeEntries([&](const typename Base::CallbackInfo& info) {
            Base::Call(info, args...);
            return false;
        });
    }
};

class CallbackArray : public CallbackArrayVoid<>
{
};

template<typename A1>
class CallbackArray1 : public CallbackArrayVoid<A1>
{
};

template<typename A1, typename A2>
class CallbackArray2 : public CallbackArrayVoid<A1, A2>
{
};

template<typename A1, typename A2, typename A3>
class CallbackArray3 : public CallbackArrayVoid<A1, A2, A3>
{
};

template<typename A1, typename A2, typename A3, typename A4>
class CallbackArray4 : public CallbackArrayVoid<A1, A2, A3, A4>
{
};

template<typename A1, typename A2, typename A3, typename A4, typename A5>
class CallbackArray5 : public CallbackArrayVoid<A1, A2, A3, A4, A5>
{
};

// For callbacks registered by native plug-ins: a plug-in filling the array
// is not the engine's error, so a full array logs its message as an error
// and the registration is dropped, without stopping the process.
template<typename A1>
class PluginCallbackArray1 : public CallbackArrayVoid<A1>
{
    typedef CallbackArrayVoid<A1> Base;

public:
    using Base::Register;

    void Register(typename Base::FunctionType fn)
    {
        if (!this->ReportIfFull(kError))
            Base::Register(fn);
    }
};

// Invoke stops at the first callback that returns true and returns true;
// false when none does or nothing is registered.
class CallbackArrayReturnsAnyTrue : public CallbackArrayOf<bool>
{
public:
    bool Invoke()
    {
        bool anyTrue = false;
        InvokeEntries([&anyTrue](const CallbackInfo& info) {
            anyTrue = Call(info);
            return anyTrue;
        });
        return anyTrue;
    }
};
