#include "PlatformDependent/Linux/SingleAppInstance.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

SingleAppInstance::SingleAppInstance(const core::string& folder)
    : m_LockFilePath(AppendPathName(folder, core::string("Lock", kMemTempAlloc)), kMemString)
    , m_Descriptor(-1)
{
    // Without a folder the bare name would put the lock in whatever folder
    // the player was started from.
    if (folder.empty())
    {
        printf_console("Error opening %s: %s\n", m_LockFilePath.c_str(), strerror(ENOENT));
        return;
    }
    // Close-on-exec: a program the player starts must not inherit the lock
    // and keep it after the player has ended.
    do
        m_Descriptor = open(m_LockFilePath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    while (m_Descriptor < 0 && errno == EINTR);
    if (m_Descriptor < 0)
        printf_console("Error opening %s: %s\n", m_LockFilePath.c_str(), strerror(errno));
}

SingleAppInstance::~SingleAppInstance()
{
    if (m_Descriptor < 0)
        return;
    flock(m_Descriptor, LOCK_UN | LOCK_NB);
    close(m_Descriptor);
}

bool SingleAppInstance::CheckOtherInstance()
{
    if (m_Descriptor < 0)
        return false;
    int result;
    do
        result = flock(m_Descriptor, LOCK_EX | LOCK_NB);
    while (result < 0 && errno == EINTR);
    if (result == 0)
        return false;
    if (errno != EWOULDBLOCK)
        printf_console("Error acquiring lock on %s: %s\n", m_LockFilePath.c_str(), strerror(errno));
    return true;
}
