#pragma once

// Waits for one key press at the console: the console's own keyboard,
// never standard input, so text piped in does not end the wait. The key
// is not echoed, Ctrl+C and the like are ordinary keys, and a key that
// sends several bytes (a cursor key, a non-ASCII letter) is taken whole.
// The console's mode is as it was afterwards. Without a console it
// returns at once.
//
// Returns 0, or the number of a signal that ended the program's wait from
// outside (SIGTERM, SIGHUP, SIGINT, SIGQUIT): the caller finishes its
// output and then ends by it with end_by_signal().
int wait_for_key();

// Ends the program by `signal`, as if it had never been caught.
[[noreturn]] void end_by_signal(int signal);
