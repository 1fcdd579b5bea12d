#pragma once
// Fixed-capacity lists of plain function pointers through which subsystems
// learn about events without calling each other. Nothing here allocates.
// Arrays are usually filled on the main thread; any thread may invoke one,
// also several at once (log callbacks run on whichever thread logs). A short
// lock orders registration, removal, the start and end of each pass and the
// compaction after it; callbacks themselves run outside it, so a callback may
// invoke, register or unregister on the same array.

#include "Runtime/Logging/LogAssert.h"

#include <stdint.h>
#include <atomic>
#include <mutex>

enum { kMaxCallback = 128 };

template<typename FunctionType, typename FunctionTypeWithUserData>
class CallbackArrayBase
{
public:
    constexpr CallbackArrayBase()
        : m_Entries{}
        , m_NumRegistered(0)
        , m_ActiveInvocations(0)
        , m_NeedsCompaction(false)
    {
    }

    // Appends one entry: fn without the user-data mark when given, otherwise
    // fnWithUserData with it. The user data is stored either way. Equal
    // entries are not detected; each registration is called.
    void Register(FunctionType fn, FunctionTypeWithUserData fnWithUserData, void* userData)
    {
        // Fatal: more than kMaxCallback registrations is a programming error.
        if (!TryRegister(fn, fnWithUserData, userData))
            ReportFull(kError | kFatal);
    }

    void Register(FunctionType fn) { Register(fn, nullptr, nullptr); }
    void Register(FunctionTypeWithUserData fn, void* userData) { Register(nullptr, fn, userData); }

    // Removes the first entry whose function and user data both match; the
    // plain form matches entries without user data. While any invocation of
    // this array runs the entry is only cleared, and removed when the last
    // pass ends.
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

    bool AnyRegistered() const { return m_NumRegistered.load(std::memory_order_acquire) != 0; }
    // During an invocation this still counts entries cleared in it.
    uint32_t GetNumRegistered() const { return m_NumRegistered.load(std::memory_order_acquire); }

    // Not while the array is being invoked.
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        for (Entry& entry : m_Entries)
            entry.Reset();
        m_NumRegistered.store(0, std::memory_order_release);
        m_NeedsCompaction = false;
    }

protected:
    // Function pointers of every kind are stored as this type and cast back
    // to their own type before the call.
    typedef void (*GenericFunction)();

    // Adds the entry unless the array is full; false when nothing more fits.
    bool TryRegister(FunctionType fn, FunctionTypeWithUserData fnWithUserData, void* userData)
    {
        if (fn != nullptr)
            return TryRegisterEntry(reinterpret_cast<GenericFunction>(fn), false, nullptr, userData);
        return TryRegisterEntry(reinterpret_cast<GenericFunction>(fnWithUserData), true, nullptr, userData);
    }

    // fn is the registered function as it was given; caller, when not null,
    // is the function that casts fn back to that type and calls it, for
    // functions whose type is neither FunctionType nor FunctionTypeWithUserData.
    bool TryRegisterEntry(GenericFunction fn, bool hasUserData, GenericFunction caller, void* userData)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        const uint32_t count = m_NumRegistered.load(std::memory_order_relaxed);
        if (count == kMaxCallback)
            return false;
        // The entry is complete before the count that makes it visible.
        Entry& entry = m_Entries[count];
        entry.userData = userData;
        entry.hasUserData = hasUserData;
        entry.caller = caller;
        entry.function.store(fn, std::memory_order_relaxed);
        m_NumRegistered.store(count + 1, std::memory_order_release);
        return true;
    }

    void RegisterEntry(GenericFunction fn, bool hasUserData, GenericFunction caller, void* userData)
    {
        if (!TryRegisterEntry(fn, hasUserData, caller, userData))
            ReportFull(kError | kFatal);
    }

    static void ReportFull(LogMessageFlags mode)
    {
        DebugStringToFile("Callback registration failed. Increase kMaxCallback.", __FILE__, __LINE__, -1, mode);
    }

    // One entry as a pass sees it.
    struct CallbackInfo
    {
        GenericFunction function;
        void* userData;
        bool hasUserData; // the function takes the user data first
        GenericFunction caller; // calls function through its own type; null when that is FunctionType or FunctionTypeWithUserData
    };

    // Calls every entry in index order; call(info) returns true to stop the
    // pass. Entries appended by a callback are called in the same pass;
    // entries removed by one are skipped and compacted once no pass runs.
    template<typename Call>
    void InvokeEntries(Call call)
    {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            ++m_ActiveInvocations;
        }
        for (uint32_t i = 0; i < m_NumRegistered.load(std::memory_order_acquire); ++i)
        {
            const Entry& entry = m_Entries[i];
            const CallbackInfo info = { entry.function.load(std::memory_order_acquire), entry.userData, entry.hasUserData, entry.caller };
            if (info.function != nullptr && call(info))
                break;
        }
        std::lock_guard<std::mutex> lock(m_Lock);
        if (--m_ActiveInvocations == 0 && m_NeedsCompaction)
            Compact();
    }

    static FunctionType AsPlain(const CallbackInfo& info) { return reinterpret_cast<FunctionType>(info.function); }
    static FunctionTypeWithUserData AsWithUserData(const CallbackInfo& info)
    {
        return reinterpret_cast<FunctionTypeWithUserData>(info.function);
    }

private:
    // Passes read entries without the lock: the function is atomic, the user
    // data and its mark change only while no pass runs.
    struct Entry
    {
        std::atomic<GenericFunction> function{nullptr}; // null marks a removed entry
        void* userData = nullptr;
        bool hasUserData = false;
        GenericFunction caller = nullptr;

        void Reset()
        {
            function.store(nullptr, std::memory_order_relaxed);
            userData = nullptr;
            hasUserData = false;
            caller = nullptr;
        }

        void CopyFrom(const Entry& other)
        {
            function.store(other.function.load(std::memory_order_relaxed), std::memory_order_relaxed);
            userData = other.userData;
            hasUserData = other.hasUserData;
            caller = other.caller;
        }
    };

    int Find(GenericFunction fn, const void* userData) const
    {
        const uint32_t count = m_NumRegistered.load(std::memory_order_acquire);
        for (uint32_t i = 0; i < count; ++i)
        {
            if (m_Entries[i].function.load(std::memory_order_acquire) == fn && m_Entries[i].userData == userData)
                return int(i);
        }
        return -1;
    }

    void UnregisterImpl(GenericFunction fn, void* userData)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        const int index = Find(fn, userData);
        if (index < 0)
            return;
        if (m_ActiveInvocations != 0)
        {
            m_Entries[index].function.store(nullptr, std::memory_order_release);
            m_NeedsCompaction = true;
            return;
        }
        RemoveAt(uint32_t(index));
    }

    // Under the lock, with no pass running.
    void RemoveAt(uint32_t index)
    {
        const uint32_t count = m_NumRegistered.load(std::memory_order_relaxed);
        for (uint32_t i = index + 1; i < count; ++i)
            m_Entries[i - 1].CopyFrom(m_Entries[i]);
        m_Entries[count - 1].Reset();
        m_NumRegistered.store(count - 1, std::memory_order_release);
    }

    // Under the lock, with no pass running.
    void Compact()
    {
        const uint32_t count = m_NumRegistered.load(std::memory_order_relaxed);
        uint32_t kept = 0;
        for (uint32_t i = 0; i < count; ++i)
        {
            if (m_Entries[i].function.load(std::memory_order_relaxed) != nullptr)
            {
                if (kept != i)
                    m_Entries[kept].CopyFrom(m_Entries[i]);
                ++kept;
            }
        }
        for (uint32_t i = kept; i < count; ++i)
            m_Entries[i].Reset();
        m_NumRegistered.store(kept, std::memory_order_release);
        m_NeedsCompaction = false;
    }

    Entry m_Entries[kMaxCallback]; // the first m_NumRegistered are in use, in registration order
    std::atomic<uint32_t> m_NumRegistered;
    std::mutex m_Lock;
    uint32_t m_ActiveInvocations; // passes running on any thread; under the lock
    bool m_NeedsCompaction; // an entry was cleared while a pass ran; under the lock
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
    // Calling such a function through the untyped pointer's type would be
    // undefined, so the entry keeps a caller made for T alongside it. The
    // entry matches the same function and user data registered untyped.
    template<typename T>
    void Register(Result (*fn)(T*, Args...), T* userData)
    {
        Base::RegisterEntry(reinterpret_cast<GenericFunction>(fn), true, reinterpret_cast<GenericFunction>(&CallTyped<T>),
            ToUserData(userData));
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
    typedef typename Base::GenericFunction GenericFunction;

    static Result Call(const CallbackInfo& info, Args... args)
    {
        if (info.caller != nullptr)
            return reinterpret_cast<TypedCaller>(info.caller)(info.function, info.userData, args...);
        if (info.hasUserData)
            return Base::AsWithUserData(info)(info.userData, args...);
        return Base::AsPlain(info)(args...);
    }

private:
    typedef Result (*TypedCaller)(GenericFunction fn, void* userData, Args... args);

    template<typename T>
    static Result CallTyped(GenericFunction fn, void* userData, Args... args)
    {
        return reinterpret_cast<Result (*)(T*, Args...)>(fn)(static_cast<T*>(userData), args...);
    }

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
        if (!this->TryRegister(fn, nullptr, nullptr))
            Base::ReportFull(kError);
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
