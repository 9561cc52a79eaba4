#pragma once

// How reading one number went.
enum class ReadStatus {
    ok,      // the number was read
    ended,   // the input ended before the number began
    invalid, // the text there cannot begin a number; it is left unread
    failed,  // the input could not be read (Input::error() tells why)
};
