/*
 * Waits for one key press on the console, returning 0 even when the console cannot be opened, and
 * ends the process with a status made from a signal number.
 */
#include "console/key_wait.hpp"

#include "console/windows_key_event.hpp"

#include <cstdlib>
#include <windows.h>

int wait_for_key()
{
    HANDLE console = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return 0;
    DWORD saved;
    if (GetConsoleMode(console, &saved)) {
        // With processed input off, Ctrl+C arrives as a key event and ends the wait like other
        // keys.
        DWORD raw = saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT);
        if (SetConsoleMode(console, raw)) {
            for (;;) {
                INPUT_RECORD record;
                DWORD got = 0;
                if (!ReadConsoleInputW(console, &record, 1, &got) || got != 1)
                    break;
                if (record.EventType != KEY_EVENT)
                    continue;
                const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
                WindowsKeyEvent event = {key.bKeyDown != FALSE, static_cast<char16_t>(key.uChar.UnicodeChar),
                                         key.wVirtualKeyCode};
                if (counts_as_key_press(event))
                    break;
            }
            // The mode belongs to the console and outlives this handle, so both breaks in the loop
            // lead here.
            SetConsoleMode(console, saved);
        }
    }
    CloseHandle(console);
    return 0;
}

// Signal 2 gives status 130; _Exit runs no atexit handlers or static destructors.
void end_by_signal(int signal) { std::_Exit(128 + signal); }
