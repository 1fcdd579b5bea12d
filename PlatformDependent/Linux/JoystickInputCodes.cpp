#include "PlatformDependent/Linux/JoystickInputCodes.h"

#include <algorithm>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
    const int kMaxUsageIndex = 31;

    bool TestBit(const unsigned long* bits, int bit)
    {
        const int perWord = int(sizeof(unsigned long) * 8);
        return (bits[bit / perWord] >> (bit % perWord)) & 1UL;
    }

    bool IsHatAxis(int code)
    {
        return code >= ABS_HAT0X && code <= ABS_HAT3Y;
    }
}

JoystickInputCodes OrderJoystickInputCodes(const std::vector<int>& absoluteCodes, const std::vector<int>& keyCodes)
{
    JoystickInputCodes ordered;
    std::vector<int> axes = absoluteCodes;
    std::sort(axes.begin(), axes.end());
    axes.erase(std::unique(axes.begin(), axes.end()), axes.end());
    for (int code : axes)
    {
        if (code >= 0 && code < ABS_MISC && !IsHatAxis(code))
            ordered.axisCodes.push_back(code);
    }
    std::vector<int> keys = keyCodes;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (int code : keys)
    {
        if (code >= BTN_JOYSTICK && code < KEY_MAX)
            ordered.buttonCodes.push_back(code);
    }
    for (int code : keys)
    {
        if (code >= 0 && code < BTN_JOYSTICK)
            ordered.buttonCodes.push_back(code);
    }
    return ordered;
}

bool ReadJoystickInputCodes(const char* devicePath, JoystickInputCodes& out)
{
    if (devicePath == nullptr || devicePath[0] == '\0')
        return false;
    const int fd = open(devicePath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const int perWord = int(sizeof(unsigned long) * 8);
    unsigned long absoluteBits[ABS_MAX / perWord + 1] = {};
    unsigned long keyBits[KEY_MAX / perWord + 1] = {};
    const bool read = ioctl(fd, EVIOCGBIT(EV_ABS, sizeof(absoluteBits)), absoluteBits) >= 0
        && ioctl(fd, EVIOCGBIT(EV_KEY, sizeof(keyBits)), keyBits) >= 0;
    close(fd);
    if (!read)
        return false;
    std::vector<int> absoluteCodes, keyCodes;
    for (int code = 0; code < ABS_MAX; ++code)
    {
        if (TestBit(absoluteBits, code))
            absoluteCodes.push_back(code);
    }
    for (int code = 0; code < KEY_MAX; ++code)
    {
        if (TestBit(keyBits, code))
            keyCodes.push_back(code);
    }
    out = OrderJoystickInputCodes(absoluteCodes, keyCodes);
    return true;
}

int AxisUsageFromInputCodes(const JoystickInputCodes& codes, int axis)
{
    if (axis < 0 || axis > kMaxUsageIndex || size_t(axis) >= codes.axisCodes.size())
        return 0;
    const int code = codes.axisCodes[size_t(axis)];
    return code <= 23 ? code + 1 : 0;
}

int ButtonUsageFromInputCodes(const JoystickInputCodes& codes, int button)
{
    if (button < 0 || button > kMaxUsageIndex || size_t(button) >= codes.buttonCodes.size())
        return 0;
    const int code = codes.buttonCodes[size_t(button)];
    return code >= 288 && code <= 318 ? code - 287 : 0;
}
