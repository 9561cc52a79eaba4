// Each block path that this build holds and this CPU runs, on the same
// random 32-bit values, one after another: the bytes of text that it reads
// per cycle of the CPU (user space only, where the CPU counts cycles for
// this process: perf_event_open on Linux) and per nanosecond. The text
// is copied into the reader's buffer block by block, as a read() of a
// file copies it, and every value is added up as tallymean adds them.
//
//   bytes_per_cycle [VALUES] [PASSES]
//       1 million values (about 11 MB) by default, the median of 15
//       passes over them on each path
//
// A benchmark, not a test: it prints its figures and checks only that
// every path gives the same total.
#include "memory_source.hpp"
#include "reading/blocks/readers.hpp"
#include "reading/read_wholes.hpp"
#include "streams/input.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#ifdef __linux__
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// The CPU's cycles spent in this thread's user space, where the system
// lets it count them: not in a virtual machine that shows no counters,
// nor where perf_event_paranoid forbids it.
class CycleCounter {
public:
    CycleCounter()
    {
#ifdef __linux__
        perf_event_attr attributes{};
        attributes.type = PERF_TYPE_HARDWARE;
        attributes.size = sizeof attributes;
        attributes.config = PERF_COUNT_HW_CPU_CYCLES;
        attributes.disabled = 1;
        attributes.exclude_kernel = 1;
        attributes.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
        if (fd_ < 0)
            why_not_ = errno == EACCES || errno == EPERM ? "perf_event_paranoid forbids it"
                       : errno == ENOENT || errno == EOPNOTSUPP
                           ? "the CPU (or the virtual machine) shows no cycle counter"
                           : std::strerror(errno);
#else
        why_not_ = "no cycle counter that this bench can open on this system";
#endif
    }
    ~CycleCounter()
    {
#ifdef __linux__
        if (fd_ >= 0)
            close(fd_);
#endif
    }
    CycleCounter(const CycleCounter&) = delete;
    CycleCounter& operator=(const CycleCounter&) = delete;

    bool counts() const { return fd_ >= 0; }
    const std::string& why_not() const { return why_not_; }

    void start()
    {
#ifdef __linux__
        if (fd_ >= 0) {
            ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
            ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
        }
#endif
    }
    // The cycles since start(), 0 where none are counted.
    std::uint64_t stop()
    {
        std::uint64_t cycles = 0;
#ifdef __linux__
        if (fd_ >= 0) {
            ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
            if (read(fd_, &cycles, sizeof cycles) != static_cast<long>(sizeof cycles))
                cycles = 0;
        }
#endif
        return cycles;
    }

private:
    int fd_ = -1;
    std::string why_not_;
};

std::string random_values(long count)
{
    std::mt19937 random(12345);
    std::string text = std::to_string(count) + "\n";
    for (long i = 0; i < count; ++i)
        text += std::to_string(static_cast<std::int32_t>(random())) + (i % 10 == 9 ? "\n" : " ");
    return text;
}

// One pass over the values after the count, as tallymean makes it: each
// added to the total as its block is read.
std::int64_t total_by(BlockAdder add_blocks, const std::string& text, long count)
{
    MemorySource source{&text};
    Input in(MemorySource::read, &source);
    std::int64_t total = 0;
    std::size_t got;
    add_wholes_by(add_blocks, in, 1, total, got); // the count
    total = 0;
    if (add_wholes_by(add_blocks, in, static_cast<std::size_t>(count), total, got) != ReadStatus::ok) {
        std::fprintf(stderr, "bytes_per_cycle: the text could not be read\n");
        std::exit(2);
    }
    return total;
}

template <typename T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    long count = argc > 1 ? std::atol(argv[1]) : 1000000;
    int passes = argc > 2 ? std::atoi(argv[2]) : 15;
    if (count < 1 || passes < 1) {
        std::fprintf(stderr, "usage: bytes_per_cycle [VALUES] [PASSES]\n");
        return 2;
    }
    const std::string text = random_values(count);
    const auto bytes = static_cast<double>(text.size());
    CycleCounter cycles;
    std::printf("bytes_per_cycle: %ld random 32-bit values, %.1f MB, median of %d passes on each path%s%s\n", count,
                bytes / 1e6, passes, cycles.counts() ? "" : "; cycles not counted here, ",
                cycles.counts() ? "" : cycles.why_not().c_str());
    bool same = true;
    std::int64_t first_total = 0;
    bool first = true;
    for (const BlockAdding& path : block_adders()) {
        if (!path.runs_here()) {
            std::printf("  %-8s skipped, this CPU lacks its instructions\n", path.name);
            continue;
        }
        std::int64_t total = total_by(path.add, text, count); // a warm-up
        std::vector<double> nanoseconds;
        std::vector<std::uint64_t> counted;
        for (int i = 0; i < passes; ++i) {
            auto start = std::chrono::steady_clock::now();
            cycles.start();
            total = total_by(path.add, text, count);
            counted.push_back(cycles.stop());
            nanoseconds.push_back(
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        }
        bool differs = !first && total != first_total;
        same &= !differs;
        if (first)
            first_total = total, first = false;
        std::printf("  %-8s %6.3f bytes per ns", path.name, bytes / median(nanoseconds));
        if (cycles.counts())
            std::printf("  %6.3f bytes per cycle", bytes / static_cast<double>(median(counted)));
        std::printf("%s\n", differs ? "  TOTAL DIFFERS" : "");
    }
    return same ? 0 : 1;
}
