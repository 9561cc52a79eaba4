#pragma once
#include <cstdint>

// One keyboard event of the Windows console, in the fields that decide
// whether it ends the key wait. Plain data, built on every system, so
// that the rules are tested anywhere.
struct WindowsKeyEvent {
    bool key_down;
    char16_t character;        // 0 when the key yields no character
    std::uint16_t virtual_key; // the key's virtual-key code
};

// Whether the event is a key press that yields a character or an
// extended key code (cursor, editing and function keys); releases and
// keys that yield neither (Shift, Ctrl, Alt, Caps Lock...) do not count.
bool counts_as_key_press(const WindowsKeyEvent& event);
