#include "PlatformDependent/Linux/WorkingDirectory.h"

#include <errno.h>
#include <unistd.h>

#include <vector>

bool GetProcessWorkingDirectory(core::string& out)
{
    const size_t kLargest = size_t(1) << 20;
    for (size_t size = 1024; size <= kLargest; size *= 2)
    {
        std::vector<char> buffer(size);
        if (getcwd(buffer.data(), buffer.size()) != nullptr)
        {
            out.assign(buffer.data());
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    errno = ENAMETOOLONG;
    return false;
}
