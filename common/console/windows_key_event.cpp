#include "console/windows_key_event.hpp"

bool counts_as_key_press(const WindowsKeyEvent& event)
{
    if (!event.key_down)
        return false;
    if (event.character != 0)
        return true;
    std::uint16_t vk = event.virtual_key;
    return vk == 0x0c                     // Clear: keypad 5 without Num Lock
           || (vk >= 0x21 && vk <= 0x28)  // Page Up, Page Down, End, Home, arrows
           || vk == 0x2d || vk == 0x2e    // Insert, Delete
           || (vk >= 0x70 && vk <= 0x87); // F1 to F24
}
