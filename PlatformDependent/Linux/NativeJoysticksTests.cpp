#include "PlatformDependent/Linux/NativeJoysticks.h"

#include "PlatformDependent/Linux/JoystickInputCodes.h"
#include "PlatformDependent/Linux/NativeEvents.h"
#include "PlatformDependent/Linux/NativeHaptics.h"
#include "PlatformDependent/Linux/NativeJoystickEvents.h"
#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "PlatformDependent/Linux/USBNameDatabase.h"
#include "Runtime/Testing/Testing.h"

#include <SDL.h>

#include <fcntl.h>
#include <stdio.h>
#include <linux/uinput.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

namespace
{
    void StartJoysticksWithoutWindow()
    {
        SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    }

    // Opening a device queues its initial axis states; only the device
    // events of that batch are reported.
    void ReportQueuedJoystickEvents(bool devicesOnly)
    {
        unsigned char record[56];
        PumpNativeEvents();
        while (PopNativeEvent(record))
        {
            const int type = GetTypeFromEvent(record);
            if (devicesOnly && type != SDL_JOYDEVICEADDED && type != SDL_CONTROLLERDEVICEADDED)
                continue;
            switch (type)
            {
                case SDL_JOYDEVICEADDED: ReportLine("joystick added %d", GetDeviceIdForJoystickEvent(record)); break;
                case SDL_CONTROLLERDEVICEADDED: ReportLine("controller added %d", GetDeviceIdForControllerEvent(record)); break;
                case SDL_JOYDEVICEREMOVED: ReportLine("joystick removed %d", GetDeviceIdForJoystickEvent(record)); break;
                case SDL_CONTROLLERDEVICEREMOVED: ReportLine("controller removed %d", GetDeviceIdForControllerEvent(record)); break;
                case SDL_JOYAXISMOTION:
                    ReportLine("joystick axis %d value %d of %d", GetAxisFromNativeJoystickAxisEvent(record),
                        GetValueFromNativeJoystickAxisEvent(record), GetInstanceIdFromNativeJoystickAxisEvent(record));
                    break;
                case SDL_JOYBALLMOTION:
                    ReportLine("joystick ball %d moved %d %d", GetBallFromNativeJoystickBallEvent(record),
                        GetXRelativeValueFromNativeJoystickBallEvent(record), GetYRelativeValueFromNativeJoystickBallEvent(record));
                    break;
                case SDL_JOYHATMOTION:
                    ReportLine("joystick hat %d value %d of %d", GetHatFromNativeJoystickHatEvent(record),
                        GetValueFromNativeJoystickHatEvent(record), GetInstanceIdFromNativeJoystickHatEvent(record));
                    break;
                case SDL_JOYBUTTONDOWN:
                    ReportLine("joystick button %d of %d", GetButtonFromNativeJoystickButtonEvent(record),
                        GetInstanceIdFromNativeJoystickButtonEvent(record));
                    break;
                case SDL_CONTROLLERAXISMOTION:
                    ReportLine("controller axis %d value %d of %d", GetAxisFromNativeControllerAxisEvent(record),
                        GetValueFromNativeControllerAxisEvent(record), GetInstanceIdFromNativeControllerAxisEvent(record));
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                    ReportLine("controller button %d of %d", GetButtonFromNativeControllerButtonEvent(record),
                        GetInstanceIdFromNativeControllerButtonEvent(record));
                    break;
                default: break;
            }
        }
    }

    void AttachVirtualControllerAndReadIt(const std::string&)
    {
        StartJoysticksWithoutWindow();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
        ReportLine("index %d of %d, controller %d", index, SDL_NumJoysticks(), IsGameController(index) ? 1 : 0);
        void* joystick = OpenNativeJoystick(index);
        ReportLine("%s: %d axes %d buttons %d hats %d balls", GetJoystickName(joystick), GetNativeJoystickAxisCount(joystick),
            GetNativeJoystickButtonCount(joystick), GetNativeJoystickHatCount(joystick), GetNativeJoystickBallCount(joystick));
        unsigned char guid[kJoystickGUIDSize];
        GetJoystickGUID(joystick, guid);
        ReportLine("guid %s", GetJoystickGUIDAsString(guid).c_str());
        // A virtual device has no event device behind it.
        ReportLine("usage axis 0 %d axis 32 %d button 0 %d", GetJoystickAxisUsage(joystick, 0),
            GetJoystickAxisUsage(joystick, 32), GetJoystickButtonUsage(joystick, 0));

        void* controller = OpenNativeGameController(index);
        unsigned char controllerGuid[kJoystickGUIDSize];
        GetGameControllerGUID(controller, controllerGuid);
        ReportLine("controller %s, same guid %d, same instance %d, mapped %d", GetGameControllerName(controller),
            memcmp(guid, controllerGuid, kJoystickGUIDSize) == 0 ? 1 : 0,
            GetInstanceIdFromController(controller) == GetInstanceIdFromJoystick(joystick) ? 1 : 0,
            GetGameControllerMapping(controller).empty() ? 0 : 1);
        ReportLine("haptic %d", GameControllerIsHaptic(controller) ? 1 : 0);
        ReportQueuedJoystickEvents(true);

        SDL_Joystick* device = static_cast<SDL_Joystick*>(joystick);
        SDL_JoystickSetVirtualAxis(device, 1, -16385);
        SDL_JoystickSetVirtualHat(device, 0, SDL_HAT_UP | SDL_HAT_LEFT);
        SDL_JoystickSetVirtualButton(device, 2, SDL_PRESSED);
        SDL_JoystickUpdate();
        SDL_Event ball;
        memset(&ball, 0, sizeof(ball));
        ball.type = SDL_JOYBALLMOTION;
        ball.jball.ball = 3;
        ball.jball.xrel = -300;
        ball.jball.yrel = 7;
        SDL_PushEvent(&ball);
        ReportQueuedJoystickEvents(false);

        CloseNativeGameController(controller);
        CloseNativeJoystick(joystick);
        SDL_JoystickDetachVirtual(index);
        SDL_Quit();
    }

    void AttachVirtualControllerWithUSBIds(const std::string& folder)
    {
        WriteTextFile(folder + "/usb.ids", "045e  Microsoft Corp.\n\t028e  Xbox360 Controller\n");
        SetUSBNameDatabasePaths({ core::string((folder + "/usb.ids").c_str()) });
        StartJoysticksWithoutWindow();
        SDL_VirtualJoystickDesc desc;
        memset(&desc, 0, sizeof(desc));
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 6;
        desc.nbuttons = 15;
        desc.nhats = 1;
        desc.vendor_id = 0x045e;
        desc.product_id = 0x028e;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        void* joystick = OpenNativeJoystick(index);
        unsigned char guid[kJoystickGUIDSize];
        GetJoystickGUID(joystick, guid);
        core::string vendor, product, version;
        const bool parsed = ParseInfoFromSDLGUID(guid, vendor, product, version);
        ReportLine("guid %s", GetJoystickGUIDAsString(guid).c_str());
        ReportLine("parsed %d: %s / %s / %s", parsed ? 1 : 0, vendor.c_str(), product.c_str(), version.c_str());
        CloseNativeJoystick(joystick);
        SDL_Quit();
        SetUSBNameDatabasePaths({});
    }

    void SetMappingsAndReportResults(const std::string&)
    {
        StartJoysticksWithoutWindow();
        const char* mapping = "03000000aaaa0000bbbb000000000000,Test Pad,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,";
        ReportLine("added %d", SetGameControllerMapping(mapping) ? 1 : 0);
        ReportLine("replaced %d", SetGameControllerMapping(mapping) ? 1 : 0);
        ReportLine("garbage %d", SetGameControllerMapping("not a mapping") ? 1 : 0);
        SDL_Quit();
    }

    // Records what the haptic layer asks of the device.
    struct HapticRecord
    {
        void* joystick = nullptr;
        int opened = 0, closed = 0, created = 0, updated = 0;
        int runEffect = -1;
        unsigned runIterations = 0;
    };
    HapticRecord s_Haptic;
    int s_HapticDevice;

    int RecordIsHaptic(void* joystick) { s_Haptic.joystick = joystick; return 1; }
    void* RecordOpen(void* joystick) { s_Haptic.joystick = joystick; ++s_Haptic.opened; return &s_HapticDevice; }
    void RecordClose(void*) { ++s_Haptic.closed; }
    int RecordNewEffect(void*, HapticEffect*) { return s_Haptic.created++ == 0 ? 4 : -1; }
    int RecordUpdateEffect(void*, int effectId, HapticEffect*) { ++s_Haptic.updated; return effectId == 4 ? 0 : -1; }
    int RecordRunEffect(void*, int effectId, unsigned iterations)
    {
        s_Haptic.runEffect = effectId;
        s_Haptic.runIterations = iterations;
        return effectId == 4 ? 0 : -1;
    }
    const NativeHapticCalls kRecordingHaptics = {
        RecordIsHaptic, RecordOpen, RecordClose, RecordNewEffect, RecordUpdateEffect, RecordRunEffect
    };

    void RumbleThroughRecordingHaptics(const std::string&)
    {
        StartJoysticksWithoutWindow();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
        void* controller = OpenNativeGameController(index);
        SetNativeHapticCalls(&kRecordingHaptics);
        const bool haptic = GameControllerIsHaptic(controller);
        void* device = OpenNativeHapticController(controller);
        SDL_HapticEffect effect;
        memset(&effect, 0, sizeof(effect));
        effect.type = SDL_HAPTIC_LEFTRIGHT;
        effect.leftright.length = 100;
        effect.leftright.large_magnitude = 0x4000;
        const int id = CreateNativeHapticEffect(device, &effect);
        const int failedId = CreateNativeHapticEffect(device, &effect);
        const bool updated = UpdateNativeHapticEffect(device, id, &effect);
        const bool updatedMissing = UpdateNativeHapticEffect(device, 9, &effect);
        const bool started = StartNativeHapticEffect(device, id);
        CloseNativeHapticDevice(device);
        SetNativeHapticCalls(nullptr);
        ReportLine("haptic %d, on the controller's joystick %d, device %d", haptic ? 1 : 0,
            s_Haptic.joystick == SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(controller)) ? 1 : 0,
            device == &s_HapticDevice ? 1 : 0);
        ReportLine("effect %d, second %d, updated %d %d, started %d (effect %d, %u time)", id, failedId, updated ? 1 : 0,
            updatedMissing ? 1 : 0, started ? 1 : 0, s_Haptic.runEffect, s_Haptic.runIterations);
        ReportLine("opened %d closed %d, back on SDL: haptic %d", s_Haptic.opened, s_Haptic.closed,
            GameControllerIsHaptic(controller) ? 1 : 0);
        CloseNativeGameController(controller);
        SDL_Quit();
    }

    // The codes of a common wired pad, as its event device reports them.
    const int kPadAbsoluteCodes[] = { ABS_HAT0Y, ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ, ABS_HAT0X };
    const int kPadKeyCodes[] = { BTN_MODE, BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_TL, BTN_TR, BTN_SELECT, BTN_START,
        BTN_THUMBL, BTN_THUMBR };
}

UNIT_TEST_SUITE(NativeJoysticks)
{
    TEST(NativeHatPositionToAxes_LeftAndUpWin)
    {
        struct Case { int hat; float x, y; };
        const Case cases[] = {
            { 0, 0, 0 }, { 9, -1, -1 }, { 6, 1, 1 }, { 10, -1, 0 }, { 5, 0, -1 }, { 1, 0, -1 }, { 4, 0, 1 }, { 2, 1, 0 }, { 15, -1, -1 },
        };
        for (const Case& c : cases)
        {
            const Vector2f axes = NativeHatPositionToAxes(c.hat);
            CHECK_EQUAL(c.x, axes.x);
            CHECK_EQUAL(c.y, axes.y);
        }
    }

    TEST(InputCodes_OrderedLikeSDLNumbersAxesAndButtons)
    {
        const JoystickInputCodes codes = OrderJoystickInputCodes(
            std::vector<int>(kPadAbsoluteCodes, kPadAbsoluteCodes + 8), std::vector<int>(kPadKeyCodes, kPadKeyCodes + 11));
        // Hat axes become hats; buttons ascend by code.
        CHECK_EQUAL(6u, codes.axisCodes.size());
        CHECK_EQUAL(ABS_RZ, codes.axisCodes[5]);
        CHECK_EQUAL(11u, codes.buttonCodes.size());
        CHECK_EQUAL(BTN_SOUTH, codes.buttonCodes[0]);
        CHECK_EQUAL(BTN_THUMBR, codes.buttonCodes[10]);
    }

    TEST(InputCodes_UsageNumbers)
    {
        const JoystickInputCodes pad = OrderJoystickInputCodes(
            std::vector<int>(kPadAbsoluteCodes, kPadAbsoluteCodes + 8), std::vector<int>(kPadKeyCodes, kPadKeyCodes + 11));
        CHECK_EQUAL(1, AxisUsageFromInputCodes(pad, 0));
        CHECK_EQUAL(6, AxisUsageFromInputCodes(pad, 5));
        CHECK_EQUAL(0, AxisUsageFromInputCodes(pad, 6));
        CHECK_EQUAL(0, AxisUsageFromInputCodes(pad, 32));
        CHECK_EQUAL(0, AxisUsageFromInputCodes(pad, -1));
        CHECK_EQUAL(BTN_SOUTH - 287, ButtonUsageFromInputCodes(pad, 0));
        CHECK_EQUAL(BTN_THUMBR - 287, ButtonUsageFromInputCodes(pad, 10));
        CHECK_EQUAL(0, ButtonUsageFromInputCodes(pad, 11));

        // Codes past the usage ranges count 0; buttons below the joystick
        // range come after it; axis and button numbers above 31 count 0.
        std::vector<int> absoluteCodes, keyCodes = { BTN_LEFT, BTN_TRIGGER_HAPPY1, BTN_TRIGGER, BTN_DEAD };
        for (int code = 0; code <= 34; ++code)
        {
            if (code < ABS_HAT0X || code > ABS_HAT3Y)
                absoluteCodes.push_back(code);
        }
        for (int code = BTN_JOYSTICK; code < BTN_JOYSTICK + 40; ++code)
            keyCodes.push_back(code);
        const JoystickInputCodes wide = OrderJoystickInputCodes(absoluteCodes, keyCodes);
        CHECK_EQUAL(24 - 8, AxisUsageFromInputCodes(wide, 15)); // ABS_HAT0X to ABS_HAT3Y are skipped before code 24
        CHECK_EQUAL(0, AxisUsageFromInputCodes(wide, 16));       // ABS_PRESSURE, code 24
        CHECK_EQUAL(1, ButtonUsageFromInputCodes(wide, 0));      // BTN_TRIGGER
        CHECK_EQUAL(BTN_DEAD - 287, ButtonUsageFromInputCodes(wide, 15));
        CHECK_EQUAL(0, ButtonUsageFromInputCodes(wide, 31));     // code 319
        CHECK_EQUAL(0, ButtonUsageFromInputCodes(wide, 32));
    }

    TEST(ReadJoystickInputCodes_MissingDevice_Fails)
    {
        JoystickInputCodes codes;
        CHECK(!ReadJoystickInputCodes(nullptr, codes));
        CHECK(!ReadJoystickInputCodes("", codes));
        CHECK(!ReadJoystickInputCodes("/nonexistent/event0", codes));
        CHECK(!ReadJoystickInputCodes("/dev/null", codes));
    }

    TEST(ReadJoystickInputCodes_UinputDevice_ReadsItsCodes)
    {
        const int fd = open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
        {
            printf("skipped ReadJoystickInputCodes_UinputDevice_ReadsItsCodes: /dev/uinput is not writable\n");
            return;
        }
        ioctl(fd, UI_SET_EVBIT, EV_KEY);
        ioctl(fd, UI_SET_EVBIT, EV_ABS);
        ioctl(fd, UI_SET_KEYBIT, BTN_EAST);
        ioctl(fd, UI_SET_KEYBIT, BTN_SOUTH);
        for (int code : { ABS_X, ABS_Y, ABS_HAT0X, ABS_HAT0Y, ABS_RZ })
        {
            uinput_abs_setup abs;
            memset(&abs, 0, sizeof(abs));
            abs.code = __u16(code);
            abs.absinfo.minimum = -32768;
            abs.absinfo.maximum = 32767;
            ioctl(fd, UI_ABS_SETUP, &abs);
        }
        uinput_setup setup;
        memset(&setup, 0, sizeof(setup));
        setup.id.bustype = BUS_USB;
        setup.id.vendor = 0x1234;
        setup.id.product = 0x5678;
        strcpy(setup.name, "Input code test pad");
        char sysname[64] = {};
        const bool created = ioctl(fd, UI_DEV_SETUP, &setup) >= 0 && ioctl(fd, UI_DEV_CREATE) >= 0
            && ioctl(fd, UI_GET_SYSNAME(sizeof(sysname)), sysname) >= 0;
        CHECK(created);
        std::string devicePath;
        if (created)
        {
            // The event node is the one child of the device's sysfs folder
            // that is named eventN; udev may need a moment to make it.
            const std::string folder = std::string("/sys/devices/virtual/input/") + sysname;
            for (int number = 0; number < 64 && devicePath.empty(); ++number)
            {
                if (PathExists(folder + "/event" + std::to_string(number)))
                    devicePath = "/dev/input/event" + std::to_string(number);
            }
            JoystickInputCodes codes;
            bool read = false;
            for (int attempt = 0; attempt < 100 && !(read = ReadJoystickInputCodes(devicePath.c_str(), codes)); ++attempt)
                usleep(10000);
            CHECK(read);
            CHECK_EQUAL(3u, codes.axisCodes.size());
            CHECK_EQUAL(2u, codes.buttonCodes.size());
            CHECK_EQUAL(6, AxisUsageFromInputCodes(codes, 2));
            CHECK_EQUAL(BTN_EAST - 287, ButtonUsageFromInputCodes(codes, 1));
            ioctl(fd, UI_DEV_DESTROY);
        }
        close(fd);
    }

    TEST(VirtualController_WrappersAndEventAccessors)
    {
        const std::string output = RunSDLScenario(&AttachVirtualControllerAndReadIt);
        CHECK_EQUAL(
            "index 0 of 1, controller 1\n"
            "Virtual Controller: 6 axes 15 buttons 1 hats 0 balls\n"
            "guid ff0013db5669727475616c2043007601\n"
            "usage axis 0 0 axis 32 0 button 0 0\n"
            "controller Virtual Controller, same guid 1, same instance 1, mapped 1\n"
            "haptic 0\n"
            "controller added 0\n"
            "joystick added 0\n"
            "controller axis 1 value -16385 of 0\n"
            "joystick axis 1 value -16385 of 0\n"
            "controller button 2 of 0\n"
            "joystick button 2 of 0\n"
            "joystick hat 0 value 9 of 0\n"
            "joystick ball 3 moved -300 7\n",
            output);
    }

    TEST(VirtualControllerWithUSBIds_GUIDNamesTheVendorAndProduct)
    {
        // Bytes 2 and 3 are a checksum of the device name.
        const std::string output = RunSDLScenario(&AttachVirtualControllerWithUSBIds);
        CHECK_EQUAL(
            "guid ff0013db5e0400008e02000000007601\n"
            "parsed 1: Microsoft Corp. / Xbox360 Controller / 0\n",
            output);
    }

    TEST(SetGameControllerMapping_AddedOrReplacedIsTrue)
    {
        CHECK_EQUAL("added 1\nreplaced 1\ngarbage 0\n", RunSDLScenario(&SetMappingsAndReportResults));
    }

    TEST(Haptics_GoToTheControllersJoystickAndRunOnce)
    {
        CHECK_EQUAL(
            "haptic 1, on the controller's joystick 1, device 1\n"
            "effect 4, second -1, updated 1 0, started 1 (effect 4, 1 time)\n"
            "opened 1 closed 1, back on SDL: haptic 0\n",
            RunSDLScenario(&RumbleThroughRecordingHaptics));
    }
}
