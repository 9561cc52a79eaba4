#include "console/key_wait.hpp"

#include "console/key_bytes.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/select.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int ending_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int signal_count = sizeof ending_signals / sizeof ending_signals[0];

volatile std::sig_atomic_t caught = 0;

void note_signal(int signal) { caught = signal; }

// Catches the ending signals (those not ignored) for the length of the
// wait; they stay blocked except while it sleeps in pselect, so that one
// cannot slip in between a check and the sleep. (pselect is POSIX and on
// every system; ppoll, which does the same, is not on macOS.)
class CaughtSignals {
public:
    CaughtSignals()
    {
        sigset_t ending;
        sigemptyset(&ending);
        for (int s : ending_signals)
            sigaddset(&ending, s);
        sigprocmask(SIG_BLOCK, &ending, &previous_mask_);
        sleep_mask_ = previous_mask_;
        struct sigaction catcher = {};
        catcher.sa_handler = note_signal;
        sigemptyset(&catcher.sa_mask);
        for (int i = 0; i < signal_count; ++i) {
            sigaction(ending_signals[i], nullptr, &previous_[i]);
            if (previous_[i].sa_handler != SIG_IGN) {
                sigaction(ending_signals[i], &catcher, nullptr);
                sigdelset(&sleep_mask_, ending_signals[i]);
            }
        }
    }

    ~CaughtSignals()
    {
        // A signal still pending is caught here, then the old handlers return.
        sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
        for (int i = 0; i < signal_count; ++i)
            sigaction(ending_signals[i], &previous_[i], nullptr);
    }

    const sigset_t* sleep_mask() const { return &sleep_mask_; }

private:
    sigset_t previous_mask_;
    sigset_t sleep_mask_;
    struct sigaction previous_[signal_count];
};

enum class Wait { forever, briefly };

// One byte from the terminal. Waits forever for the first byte of a key;
// the rest of a key's bytes arrive with it, so for those it waits only
// briefly, and a lone Esc or a single Latin-1 byte is not held up.
bool read_byte(int fd, unsigned char& byte, Wait wait, const CaughtSignals& signals)
{
    struct timespec brief = {0, 50'000'000}; // 50 ms
    for (;;) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(fd, &ready);
        int n =
            pselect(fd + 1, &ready, nullptr, nullptr, wait == Wait::forever ? nullptr : &brief, signals.sleep_mask());
        if (n < 0 && errno == EINTR && !caught)
            continue;
        if (n <= 0)
            return false;
        long got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR && !caught)
            continue;
        return got == 1;
    }
}

void take_one_key(int fd, const CaughtSignals& signals)
{
    KeyBytes key;
    unsigned char byte;
    // A wait that a signal ended (or a failed read) takes no key: one typed
    // meanwhile stays queued for the terminal's next reader.
    if (!read_byte(fd, byte, Wait::forever, signals))
        return;
    while (key.add(byte) && read_byte(fd, byte, Wait::briefly, signals)) {}
}

} // namespace

int wait_for_key()
{
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    if (fd >= FD_SETSIZE) { // pselect cannot wait on it: no wait rather than one that never ends
        ::close(fd);
        return 0;
    }
    caught = 0;
    {
        CaughtSignals signals;
        struct termios saved;
        if (tcgetattr(fd, &saved) == 0) {
            struct termios raw = saved;
            raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
            raw.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | ISTRIP | ICRNL | INLCR | IGNCR);
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            // TCSANOW, not TCSAFLUSH: a key typed ahead is the key pressed.
            if (tcsetattr(fd, TCSANOW, &raw) == 0) {
                take_one_key(fd, signals);
                while (tcsetattr(fd, TCSANOW, &saved) != 0 && errno == EINTR) {}
            }
        }
    }
    ::close(fd);
    return caught;
}

void end_by_signal(int signal)
{
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal);
}
