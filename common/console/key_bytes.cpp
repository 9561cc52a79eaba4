#include "console/key_bytes.hpp"

namespace {

constexpr unsigned char escape = 0x1b;

int continuation_bytes(unsigned char lead)
{
    if (lead >= 0xc2 && lead <= 0xdf)
        return 1;
    if (lead >= 0xe0 && lead <= 0xef)
        return 2;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 3;
    return 0;
}

} // namespace

bool KeyBytes::add(unsigned char byte)
{
    // No key is this long; a stream of bytes that never ends a sequence
    // must not hold the wait.
    if (++count_ >= 32)
        state_ = State::done;

    switch (state_) {
    case State::start:
        if (byte == escape) {
            state_ = State::escape;
        } else if ((utf8_left_ = continuation_bytes(byte)) != 0) {
            state_ = State::utf8;
        } else {
            state_ = State::done;
        }
        break;
    case State::utf8:
        if ((byte & 0xc0) != 0x80 || --utf8_left_ == 0)
            state_ = State::done;
        break;
    case State::escape:
        if (byte == '[') {
            state_ = State::csi;
        } else if (byte == 'O') {
            state_ = State::ss3;
        } else if ((utf8_left_ = continuation_bytes(byte)) != 0) {
            state_ = State::utf8; // Alt and a non-ASCII letter
        } else {
            state_ = State::done; // Alt and a key
        }
        break;
    case State::csi:
        // Parameters and intermediates run 0x20-0x3f; a final byte ends
        // it. The Linux console's F1-F5 are ESC [ [ A to E.
        if (byte == '[' && count_ == 3)
            state_ = State::ss3;
        else if (byte < 0x20 || byte > 0x3f) // a final byte, or one that cannot continue it
            state_ = State::done;
        break;
    case State::ss3:
        state_ = State::done;
        break;
    case State::done:
        break;
    }
    return state_ != State::done;
}
