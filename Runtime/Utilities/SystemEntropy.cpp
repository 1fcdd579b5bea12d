#include "Runtime/Utilities/SystemEntropy.h"

#include <fcntl.h>
#include <unistd.h>

bool GetSystemEntropy(unsigned char* buffer, size_t size)
{
    int device = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (device < 0)
        device = open("/dev/random", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (device < 0)
        return false;

    const ssize_t count = read(device, buffer, size);
    close(device);
    return count >= 0 && size_t(count) == size;
}
