#include "console_key.hpp"
#include "key_bytes.hpp"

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
        {"\x1b\xc3\xa9z", 3},
        // A broken UTF-8 lead takes the byte that fails to continue it.
        {"\xc3z", 2},
        {"\xe9z", 2},
        {"\x1b[" + std::string(50, '1') + "~", 32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bytes_of_one_key(c.typed), c.taken) << testing::PrintToString(c.typed);
}

TEST(ConsoleKey, CountsPressesThatYieldACharacterOrAnExtendedCode)
{
    struct {
        ConsoleKeyEvent event;
        bool counts;
    } cases[] = {
        {{true, u'a', 0x41}, true},  {{false, u'a', 0x41}, false}, // release
        {{true, 0x03, 0x43}, true},                                // Ctrl+C is a key
        {{true, u'\r', 0x0d}, true}, {{true, u'\u00e9', 0}, true},
        {{true, 0, 0x26}, true},     {{true, 0, 0x2e}, true},  // Up, Delete
        {{true, 0, 0x70}, true},     {{true, 0, 0x7b}, true},  // F1, F12
        {{true, 0, 0x21}, true},     {{true, 0, 0x24}, true},  // Page Up, Home
        {{true, 0, 0x10}, false},    {{true, 0, 0x11}, false}, // Shift, Ctrl
        {{true, 0, 0x12}, false},    {{true, 0, 0x14}, false}, // Alt, Caps Lock
        {{true, 0, 0x90}, false},    {{true, 0, 0x5b}, false}, // Num Lock, Windows
        {{false, 0, 0x26}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(counts_as_key_press(c.event), c.counts) << "key " << c.event.virtual_key;
}

} // namespace
