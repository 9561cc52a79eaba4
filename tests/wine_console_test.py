#!/usr/bin/env python3
"""halfprod.exe's key wait in a real console: Wine's, on a pseudo-terminal
that this test owns. Usage: wine_console_test.py WINE_RUN HALFPROD_EXE KEY

KEY names the key pressed after the area appears (letter, ctrl-c, up, f5).
Passes when the area is shown on the console, the program is still
running a generous pause later (it waits: a program that skipped the
wait would have ended by then; a slow machine can only make this pass),
and that one key, read from the console and not echoed, then ends the
program with status 0."""
import os
import pty
import select
import sys
import termios
import time

KEYS = {"letter": b"q", "ctrl-c": b"\x03", "up": b"\x1b[A", "f5": b"\x1b[15~"}


def read_some(fd, deadline):
    """What the terminal shows next: b"" once no one holds its other side
    (the program has ended), None if nothing comes before the deadline."""
    left = deadline - time.monotonic()
    if left <= 0 or not select.select([fd], [], [], left)[0]:
        return None
    try:
        return os.read(fd, 4096)
    except OSError:  # EIO
        return b""


def read_until(fd, text, screen):
    deadline = time.monotonic() + 60
    while text not in screen:
        chunk = read_some(fd, deadline)
        if chunk is None:
            raise SystemExit("the screen never showed %r; it holds %r" % (text, screen))
        if not chunk:
            raise SystemExit("the program ended before showing %r; screen: %r" % (text, screen))
        screen += chunk
    return screen


def wait_for_raw_mode(fd):
    """Until Wine's console has taken the terminal: typed before that, the
    terminal's own line editing would turn Enter into a line feed."""
    while termios.tcgetattr(fd)[3] & termios.ICANON:
        select.select([], [], [], 0.01)


def main():
    wine_run, program, key = sys.argv[1], sys.argv[2], KEYS[sys.argv[3]]
    pid, master = pty.fork()
    if pid == 0:
        os.execv(wine_run, [wine_run, program])
    wait_for_raw_mode(master)
    os.write(master, b"3 4\r")
    screen = b""
    screen = read_until(master, b"6.000000", screen)
    # What the program writes meanwhile is kept, so that it cannot block.
    pause_end = time.monotonic() + 3
    while chunk := read_some(master, pause_end):  # until the pause is over or the program has ended
        screen += chunk
    done, _ = os.waitpid(pid, os.WNOHANG)
    if done:
        raise SystemExit("halfprod ended without waiting for a key")
    os.write(master, key)
    _, status = os.waitpid(pid, 0)
    # What the program wrote last reaches this side a moment later: read to
    # the end (EIO once no one holds the terminal), within a deadline, in
    # case a process that Wine started keeps it open.
    deadline = time.monotonic() + 30
    while chunk := read_some(master, deadline):
        screen += chunk
    after = screen[screen.index(b"6.000000") + 8:]
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        raise SystemExit("halfprod did not end with status 0: %r" % status)
    if key == b"q" and b"q" in after:
        raise SystemExit("the key was echoed: %r" % after)
    print("halfprod.exe waited for one key (%s) in Wine's console" % sys.argv[3])


main()
