#pragma once
// Which connected game controller is legacy joystick 1, 2, ...: the numbers
// scripts and stored axis bindings use. A freed number goes to the next
// device. Main thread, inside the event pass.

struct OzmarJoystick
{
    int instanceId = -1; // SDL's id for the opened device
    int number = 0;      // legacy joystick number, from 1
    void* handle = nullptr;
    bool isGameController = false;
};

// The smallest number from 1 upward that no registered device holds.
int GetFirstAvailableOzmarJoystickIndex();

// A controller-added event (the event names SDL's device index): devices SDL
// reports as game controllers are opened and numbered; a device already
// registered keeps its entry.
void processControllerDeviceAddedEvent(void* event);

// Null when no game controller of that instance id is registered.
const OzmarJoystick* FindRegisteredGamepad(int instanceId);
