// Runs one of our programs beside plain counterparts on the same input
// and prints the wall time of several runs (tallymean's: the median and
// the best, the others: the best), the CPU time, the peak memory, and the
// ratios.
//
//   compare tallymean OURS SCANF BUFFERED [VALUES] [LABEL=PATH...]
//       10 million random values by default, from a file and through a
//       pipe from cat, beside a scanf loop, a simple buffered reader, and
//       as one pass over the same bytes a plain read in 256 KiB blocks to
//       nowhere (dd) and wc -l, and the tallymean of any other
//       build given that has been built (i386=build/linux-i386/tallymean/tallymean)
//   compare divwalk OURS PLAIN
//   compare everyday NAME PLAIN LABEL=PATH... [, NAME PLAIN LABEL=PATH...]
//       the usual run, one small input per program (halfprod, tallymean,
//       pursecheck, divwalk; any other name: no input), of each build
//       given that has been built (ours=build/bench/halfprod/halfprod,
//       static=...) beside a plain C program of the same job, in turn
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct Measure {
    double seconds = 1e99;     // wall time
    double cpu_seconds = 1e99; // user and system time of the program
    long peak_kib = 0;
    std::string out;
};

enum class Feed { file, pipe };

using Command = std::vector<std::string>;

pid_t spawn(const Command& command, posix_spawn_file_actions_t* actions, posix_spawnattr_t* attributes = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], actions, attributes, argv.data(), environ) != 0)
        std::exit(2);
    return pid;
}

// One run: standard input from the file, or from `cat file` through a
// pipe. posix_spawn, so that the child starts without a copy of this
// process.
Measure run_once(const Command& program, const std::string& input_file, Feed feed)
{
    int out[2], in[2] = {-1, -1};
    if (pipe(out) != 0 || (feed == Feed::pipe && pipe(in) != 0))
        std::exit(2);
    int input = feed == Feed::pipe ? in[0] : open(input_file.c_str(), O_RDONLY);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (in[1] >= 0)
        posix_spawn_file_actions_addclose(&actions, in[1]);

    auto start = std::chrono::steady_clock::now();
    pid_t cat = -1;
    if (feed == Feed::pipe) {
        posix_spawn_file_actions_t feeding;
        posix_spawn_file_actions_init(&feeding);
        posix_spawn_file_actions_adddup2(&feeding, in[1], 1);
        posix_spawn_file_actions_addclose(&feeding, in[0]);
        posix_spawn_file_actions_addclose(&feeding, out[0]);
        posix_spawn_file_actions_addclose(&feeding, out[1]);
        cat = spawn({"cat", input_file}, &feeding);
        posix_spawn_file_actions_destroy(&feeding);
    }
    pid_t pid = spawn(program, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(input);
    close(out[1]);
    if (in[1] >= 0)
        close(in[1]);
    Measure m;
    char buffer[65536];
    long n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        m.out.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    if (cat > 0)
        waitpid(cat, &status, 0);
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peak_kib = usage.ru_maxrss;
    m.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return m;
}

void keep_best(Measure& best, Measure m)
{
    best.peak_kib = std::max(best.peak_kib, m.peak_kib);
    best.cpu_seconds = std::min(best.cpu_seconds, m.cpu_seconds);
    if (m.seconds < best.seconds) {
        best.seconds = m.seconds;
        best.out = std::move(m.out);
    }
}

// The runs of the two alternate, so that a busy moment of the machine
// weighs on both alike; the best of each counts.
bool side_by_side(const char* what, const std::string& ours, const std::string& plain, const std::string& input,
                  Feed feed, int our_runs, int plain_runs)
{
    Measure a, b;
    for (int i = 0; i < std::max(our_runs, plain_runs); ++i) {
        if (i < our_runs)
            keep_best(a, run_once({ours}, input, feed));
        if (i < plain_runs)
            keep_best(b, run_once({plain}, input, feed));
    }
    bool same = a.out == b.out;
    std::printf("%-22s ours %8.4f s (cpu %7.4f) %5ld KiB | plain %8.4f s (cpu %7.4f) %5ld KiB | ratio %7.1fx (cpu "
                "%7.1fx) | output %s\n",
                what, a.seconds, a.cpu_seconds, a.peak_kib, b.seconds, b.cpu_seconds, b.peak_kib, b.seconds / a.seconds,
                b.cpu_seconds / std::max(a.cpu_seconds, 1e-6), same ? "same" : "DIFFERS");
    if (!same)
        std::printf("  ours: %.60s\n  plain: %.60s\n", a.out.c_str(), b.out.c_str());
    return same;
}

template <typename T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Contender {
    const char* name;
    Command command;
    bool averages; // prints the average, which must be tallymean's
};

// tallymean and the others on the same input, their runs taken in turn
// (so that a busy moment of the machine weighs on all alike): each one's
// median and best time, and its median time over tallymean's. Pinned to
// one core (taskset -c N compare ...), every run is on that core.
bool line_up(const char* what, const std::vector<Contender>& contenders, const std::string& input, Feed feed, int runs)
{
    std::vector<Measure> best(contenders.size());
    std::vector<std::vector<double>> seconds(contenders.size());
    for (int i = 0; i < runs; ++i)
        for (std::size_t c = 0; c < contenders.size(); ++c) {
            Measure m = run_once(contenders[c].command, input, feed);
            seconds[c].push_back(m.seconds);
            keep_best(best[c], std::move(m));
        }
    std::vector<double> medians;
    medians.reserve(seconds.size());
    for (const std::vector<double>& s : seconds)
        medians.push_back(median(s));
    std::printf("%s, median (best) of %d:\n", what, runs);
    bool same = true;
    for (std::size_t c = 0; c < contenders.size(); ++c) {
        bool differs = contenders[c].averages && best[c].out != best[0].out;
        same &= !differs;
        std::printf("  %-28s %8.4f s (%8.4f)  cpu %7.4f s  %6ld KiB  %7.2fx tallymean's time%s\n", contenders[c].name,
                    medians[c], best[c].seconds, best[c].cpu_seconds, best[c].peak_kib, medians[c] / medians[0],
                    differs ? "  OUTPUT DIFFERS" : "");
    }
    // The floors: one pass over the same bytes, which tallymean's time is
    // measured against.
    for (std::size_t c = 0; c < contenders.size(); ++c)
        if (!contenders[c].averages)
            std::printf("  tallymean over %s: %.2fx (best over best %.2fx)\n", contenders[c].name,
                        medians[0] / medians[c], best[0].seconds / best[c].seconds);
    return same;
}

// Copies the file in 1 MiB reads and writes, and has it on disk before
// anything is timed.
void copy_in_large_writes(const std::string& from, const std::string& to)
{
    int in = open(from.c_str(), O_RDONLY);
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0)
        std::exit(2);
    std::vector<char> buffer(std::size_t{1} << 20);
    long n;
    while ((n = read(in, buffer.data(), buffer.size())) > 0)
        if (write(out, buffer.data(), static_cast<std::size_t>(n)) != n)
            std::exit(2);
    fsync(out);
    close(in);
    close(out);
}

struct Sample {
    double seconds;
    long page_faults;
};

// One run on a small input from a file, output to /dev/null, in a session
// of its own (no terminal, so halfprod's key wait returns at once).
Sample run_small(const std::string& program, const std::string& input_file)
{
    int input = open(input_file.c_str(), O_RDONLY);
    int null = open("/dev/null", O_WRONLY);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_adddup2(&actions, null, 1);
    posix_spawn_file_actions_adddup2(&actions, null, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = spawn({program}, &actions, &attributes);
    int status;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(input);
    close(null);
    return {seconds, usage.ru_minflt + usage.ru_majflt};
}

// The plain program and each build in turn, `pairs` times after a
// warm-up: each one's median time and page faults, and the median of its
// time over the plain program's in the same round.
void everyday(const std::string& name, const std::string& plain, const std::vector<std::string>& builds, int pairs)
{
    const char* input = name == "halfprod"     ? "3 4"
                        : name == "tallymean"  ? "3 1 1 2"
                        : name == "pursecheck" ? "99 99"
                        : name == "divwalk"    ? "45"
                                               : "";
    std::vector<std::pair<std::string, std::string>> contenders; // label, path
    for (const std::string& build : builds) {
        std::size_t eq = build.find('=');
        std::string path = build.substr(eq + 1);
        if (access(path.c_str(), X_OK) == 0)
            contenders.emplace_back(build.substr(0, eq), path);
    }
    std::string file = "everyday-input.txt";
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fputs(input, f);
    std::fclose(f);
    for (int i = 0; i < 20; ++i) {
        run_small(plain, file);
        for (const auto& c : contenders)
            run_small(c.second, file);
    }
    std::vector<double> plain_times;
    std::vector<long> plain_faults;
    std::vector<std::vector<double>> ratios(contenders.size()), times(contenders.size());
    std::vector<std::vector<long>> faults(contenders.size());
    for (int i = 0; i < pairs; ++i) {
        Sample p = run_small(plain, file);
        plain_times.push_back(p.seconds);
        plain_faults.push_back(p.page_faults);
        for (std::size_t c = 0; c < contenders.size(); ++c) {
            Sample a = run_small(contenders[c].second, file);
            ratios[c].push_back(a.seconds / p.seconds);
            times[c].push_back(a.seconds);
            faults[c].push_back(a.page_faults);
        }
    }
    std::remove(file.c_str());
    char quoted[32];
    std::snprintf(quoted, sizeof quoted, "'%s'", input);
    std::printf("everyday %-10s %-9s plain C %6.3f ms %3ld faults", name.c_str(), quoted, median(plain_times) * 1e3,
                median(plain_faults));
    for (std::size_t c = 0; c < contenders.size(); ++c)
        std::printf(" | %s %6.3f ms %3ld faults %5.2fx", contenders[c].first.c_str(), median(times[c]) * 1e3,
                    median(faults[c]), median(ratios[c]));
    std::printf("  (medians of %d rounds)\n", pairs);
}

} // namespace

int main(int argc, char** argv)
{
    std::string which = argc > 1 ? argv[1] : "";
    if (which == "everyday" && argc >= 5) {
        for (int i = 2; i + 2 < argc;) {
            std::string name = argv[i], plain = argv[i + 1];
            std::vector<std::string> builds;
            for (i += 2; i < argc && std::string(argv[i]) != ","; ++i)
                builds.push_back(argv[i]);
            ++i; // the comma
            everyday(name, plain, builds, 1000);
        }
        return 0;
    }
    if (!((which == "tallymean" && argc >= 5) || (which == "divwalk" && argc >= 4))) {
        std::fprintf(stderr, "usage: compare tallymean OURS SCANF BUFFERED [VALUES]\n"
                             "       compare divwalk OURS PLAIN\n"
                             "       compare everyday NAME PLAIN LABEL=PATH... [, NAME PLAIN LABEL=PATH...]\n");
        return 2;
    }
    bool same = true;
    if (which == "tallymean") {
        long values = 10000000;
        std::vector<std::string> others; // LABEL=PATH: another build's tallymean
        for (int i = 5; i < argc; ++i) {
            const char* equals = std::strchr(argv[i], '=');
            if (equals == nullptr)
                values = std::atol(argv[i]);
            else if (access(equals + 1, X_OK) == 0)
                others.emplace_back(argv[i]);
        }
        // Written straight to the file: this process stays small, since a
        // child's peak memory counts what its parent held when it started.
        std::string input = "compare-input.txt";
        std::FILE* f = std::fopen(input.c_str(), "w");
        std::mt19937 random(12345);
        std::fprintf(f, "%ld\n", values);
        for (long i = 0; i < values; ++i)
            std::fprintf(f, "%d%c", static_cast<int>(random()), i % 10 == 9 ? '\n' : ' ');
        long size = std::ftell(f);
        std::fflush(f);
        fsync(fileno(f)); // no write-back of it while the programs are timed
        std::fclose(f);
        std::printf("tallymean: %ld random 32-bit values, %.1f MB\n", values, static_cast<double>(size) / 1e6);
        // The same bytes written again in 1 MiB writes, as cp writes a
        // copy: on Linux the page cache may then hold them in larger
        // pages, which every reader reads faster (a plain read of them
        // about twice as fast with ext4 as of the file above, which
        // stdio wrote in 4 KiB writes).
        std::string copied = "compare-input-large-writes.txt";
        copy_in_large_writes(input, copied);
        std::vector<Contender> contenders = {
            {"tallymean", {argv[2]}, true},
            {"scanf loop", {argv[3]}, true},
            {"fread blocks, digits by hand", {argv[4]}, true},
        };
        std::vector<std::string> labels; // the contenders' names point into it: no reallocation
        labels.reserve(others.size());
        for (const std::string& other : others) {
            std::size_t equals = other.find('=');
            labels.push_back("tallymean, " + other.substr(0, equals) + " build");
            contenders.push_back({labels.back().c_str(), {other.substr(equals + 1)}, true});
        }
        contenders.push_back({"plain read, 256 KiB blocks", {"dd", "bs=256k", "of=/dev/null", "status=none"}, false});
        contenders.push_back({"wc -l (one pass, no parsing)", {"wc", "-l"}, false});
        same &= line_up("from a file", contenders, input, Feed::file, 30);
        // tallymean and the single passes only: the others take long.
        std::vector<Contender> passes = {contenders[0], contenders[contenders.size() - 2], contenders.back()};
        same &= line_up("from a file written in 1 MiB writes", passes, copied, Feed::file, 30);
        std::remove(copied.c_str());
        contenders[contenders.size() - 2].name = "cat | plain read";
        contenders.back().name = "cat | wc -l";
        same &= line_up("through a pipe from cat", contenders, input, Feed::pipe, 9);
        std::remove(input.c_str());
    } else {
        for (const char* number : {"2147483647", "2147483646", "1073741823"}) {
            std::string input = "compare-input.txt";
            std::FILE* f = std::fopen(input.c_str(), "w");
            std::fputs(number, f);
            std::fclose(f);
            same &=
                side_by_side((std::string("divwalk ") + number).c_str(), argv[2], argv[3], input, Feed::file, 20, 1);
            std::remove(input.c_str());
        }
    }
    return same ? 0 : 1;
}
