#pragma once

// Tells where the bytes of one key press from a terminal end: a plain
// byte, a UTF-8 character of two to four bytes, or an escape sequence
// (ESC [ ... final byte, ESC O x, or ESC and one character for Alt).
class KeyBytes {
public:
    // Adds the next byte read; true while the key may have more bytes.
    bool add(unsigned char byte);

private:
    enum class State { start, utf8, escape, csi, ss3, done };
    State state_ = State::start;
    int utf8_left_ = 0;
    int count_ = 0;
};
