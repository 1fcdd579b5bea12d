#pragma once
// SingleAppInstance: one running player per user and game. An advisory lock
// on the file "Lock" in the given folder, held while the object lives; the
// system drops it when the process ends, so a crashed player blocks nothing.

#include "Runtime/Core/Containers/String.h"

class SingleAppInstance
{
public:
    // Opens or creates the lock file (mode 0600, closed across exec); prints
    // "Error opening <path>: <error>" when that fails.
    explicit SingleAppInstance(const core::string& folder);
    virtual ~SingleAppInstance();

    // True when another process holds the lock, or when taking it failed for
    // another reason (printed). False when the lock is ours, or when the
    // file could not be opened: that never blocks the start.
    bool CheckOtherInstance();

    const core::string& GetLockFilePath() const { return m_LockFilePath; }

    SingleAppInstance(const SingleAppInstance&) = delete;
    SingleAppInstance& operator=(const SingleAppInstance&) = delete;

private:
    core::string m_LockFilePath;
    int m_Descriptor;
};
