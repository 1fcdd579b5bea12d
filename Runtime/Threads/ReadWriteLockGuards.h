#pragma once
// Scoped holds on any lock with ReadLock/ReadUnlock and WriteLock/WriteUnlock
// (ReadWriteLock, ReadWriteSpinLock).

template<typename Lock>
class AutoReadLockT
{
public:
    explicit AutoReadLockT(Lock& lock) : m_Lock(lock) { m_Lock.ReadLock(); }
    ~AutoReadLockT() { m_Lock.ReadUnlock(); }

    AutoReadLockT(const AutoReadLockT&) = delete;
    AutoReadLockT& operator=(const AutoReadLockT&) = delete;

private:
    Lock& m_Lock;
};

template<typename Lock>
class AutoWriteLockT
{
public:
    explicit AutoWriteLockT(Lock& lock) : m_Lock(lock) { m_Lock.WriteLock(); }
    ~AutoWriteLockT() { m_Lock.WriteUnlock(); }

    AutoWriteLockT(const AutoWriteLockT&) = delete;
    AutoWriteLockT& operator=(const AutoWriteLockT&) = delete;

private:
    Lock& m_Lock;
};
