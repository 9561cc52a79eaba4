#include "console/key_bytes.hpp"
#include "console/windows_key_event.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// How many bytes of `typed` the key wait takes as one key.
std::size_t bytes_of_one_key(const std::string& typed)
{
    KeyBytes key;
    std::size_t n = 0;
    while (n < typed.size() && key.add(static_cast<unsigned char>(typed[n++]))) {}
    return n;
}

TEST(KeyBytes, TakesOneKeyWhole)
{
    struct {
        std::string typed;
        std::size_t taken;
    } cases[] = {
        {"ab", 1},
        {"\x03z", 1},
        {"\r\n", 1},
        {"\x1b[Az", 3},
        {"\x1b[1;5Cz", 6},
        {"\x1b[15~z", 5},
        {"\x1bOPz", 3},
        {"\x1b[[Az", 4},
        {"\033az", 2}, // Alt+a
        {"\x1b\x1bz", 2},
        {"\xc3\xa9z", 2},
        {"\xe2\x82\xacz", 3},
        {"\xf0\x9f\x98\x80z", 4},
        {"\x1b\xc3\xa9z", 3}, // Alt and a letter of two, three and four UTF-8 bytes
        {"\x1b\xe2\x82\xacz", 4},
        {"\x1b\xf0\x9f\x98\x80z", 5},
        // A broken UTF-8 lead takes the byte that fails to continue it.
        {"\xc3z", 2},
        {"\xe9z", 2},
        // Each end of the UTF-8 leads: C0, C1 and F5-FF begin no sequence
        // and are keys of their own.
        {"\xc0\x80z", 1},
        {"\xc1\x80z", 1},
        {"\xc2\x80z", 2},
        {"\xdf\xbfz", 2},
        {"\xe0\xa0\x80z", 3},
        {"\xef\xbf\xbfz", 3},
        {"\xf0\x90\x80\x80z", 4},
        {"\xf4\x8f\xbf\xbfz", 4},
        {"\xf5\x80z", 1},
        {"\xff\x80z", 1},
        // An escape sequence runs through its parameter and intermediate
        // bytes (0x20-0x3f) to its final byte.
        {"\x1b[?25hz", 6},
        {"\x1b[2 qz", 5},
        {"\x1b[0;1;2@z", 8},
        {"\x1b[\x1fz", 3}, // a control byte cannot continue it
        {"\x1b[" + std::string(50, '1') + "~", 32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bytes_of_one_key(c.typed), c.taken) << testing::PrintToString(c.typed);
}

TEST(WindowsKeyEvent, CountsPressesThatYieldACharacterOrAnExtendedCode)
{
    struct {
        WindowsKeyEvent event;
        bool counts;
    } cases[] = {
        {{true, u'a', 0x41}, true},
        {{false, u'a', 0x41}, false}, // a release
        {{true, 0x03, 0x43}, true},   // Ctrl+C is a key
        {{true, u'\r', 0x0d}, true},
        {{true, u'\u00e9', 0}, true},
        {{true, 0, 0x26}, true},   // Up
        {{true, 0, 0x2e}, true},   // Delete
        {{true, 0, 0x70}, true},   // F1
        {{true, 0, 0x7b}, true},   // F12
        {{true, 0, 0x21}, true},   // Page Up
        {{true, 0, 0x24}, true},   // Home
        {{true, 0, 0x10}, false},  // Shift
        {{true, 0, 0x11}, false},  // Ctrl
        {{true, 0, 0x12}, false},  // Alt
        {{true, 0, 0x14}, false},  // Caps Lock
        {{true, 0, 0x90}, false},  // Num Lock
        {{true, 0, 0x5b}, false},  // Windows
        {{false, 0, 0x26}, false}, // Up released
        // Each range's neighbours, without a character.
        {{true, 0, 0x0b}, false},
        {{true, 0, 0x0c}, true},  // Clear
        {{true, 0, 0x0d}, false}, // Enter without a character
        {{true, 0, 0x20}, false}, // Space without a character
        {{true, 0, 0x28}, true},  // Down
        {{true, 0, 0x29}, false}, // Select
        {{true, 0, 0x2c}, false}, // Print Screen
        {{true, 0, 0x2d}, true},  // Insert
        {{true, 0, 0x2f}, false}, // Help
        {{true, 0, 0x6f}, false}, // keypad / without a character
        {{true, 0, 0x87}, true},  // F24
        {{true, 0, 0x88}, false}, // past F24
    };
    for (const auto& c : cases)
        EXPECT_EQ(counts_as_key_press(c.event), c.counts) << "key " << c.event.virtual_key;
}

} // namespace
