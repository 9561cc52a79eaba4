/*
 * Checks that printed text reaches its destination whole, in order and once, and that a failed
 * write is reported. An Output is built either on a write function with a context, which lets a
 * test script short, interrupted and failing writes, or on a descriptor, here a pipe's end. Each
 * test prints, calls flush() to push out what is still buffered, and compares what arrived or the
 * error kept.
 */
#include "streams/output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A destination that takes at most `most` bytes a write, as a terminal
// write cut by a stop signal, a socket or FUSE may, and fails with EINTR
// before taking anything on the writes that `interrupted` names (0 the
// first).
struct PartialSink {
    std::size_t most;
    std::set<int> interrupted{};
    std::string got{};
    int writes = 0;

    static long write(void* context, const char* data, std::size_t size)
    {
        auto& self = *static_cast<PartialSink*>(context);
        // The number goes up on interrupted calls too, so {0, 1, 2} fails three calls in a row and
        // the fourth takes bytes.
        if (self.interrupted.count(self.writes++) != 0) {
            errno = EINTR;
            return -1;
        }
        // With `most` 7 and 10 bytes offered, 7 are kept and 7 is returned; the other 3 arrive
        // only if the caller offers them again.
        std::size_t n = std::min(size, self.most);
        self.got.append(data, n);
        return static_cast<long>(n);
    }
};

// What divwalk prints for 2147483646, and a text longer than the buffer.
void print_a_run(Output& out, std::string& printed)
{
    auto print = [&](const std::string& text) {
        out.print(text);
        printed += text;
    };
    for (int divisor : {3, 7, 9, 11, 21, 31, 33, 63, 77, 357913941})
        print(std::to_string(divisor) + ",");
    print("Total odd factorial is = ");
    // The number goes to print's integer form, which the lambda does not reach, so its text is
    // added by hand.
    out.print(95LL);
    printed += "95";
    print("\n");
    print(std::string(5000, 'x') + "end");
}

TEST(Output, ArrivesWholeOnceAndInOrderThroughWritesTakenInPart)
{
    struct Sink { // at most so many bytes a write, those writes interrupted
        std::size_t most;
        std::set<int> interrupted;
        bool immediate;
    };
    for (const Sink& c : {Sink{7, {}, false}, Sink{7, {}, true}, Sink{1, {0}, true}, Sink{4096, {0, 1, 2}, false},
                          Sink{3, {0, 2, 5, 6}, false}, Sink{5, {1, 3}, true}, Sink{1 << 20, {0}, false}}) {
        PartialSink sink{.most = c.most, .interrupted = c.interrupted};
        Output out(PartialSink::write, &sink, c.immediate);
        std::string printed;
        print_a_run(out, printed);
        EXPECT_TRUE(out.flush()) << "at most " << c.most;
        EXPECT_EQ(sink.got, printed) << "at most " << c.most << (c.immediate ? ", at once" : ", buffered");
    }
}

TEST(Output, PrintsWholeNumbersAsPercentD)
{
    struct Printed {
        long long number;
        std::string text;
    };
    for (const Printed& c :
         {Printed{0, "0"}, Printed{7, "7"}, Printed{-1, "-1"}, Printed{10, "10"}, Printed{-2147483648LL, "-2147483648"},
          Printed{4294967295LL, "4294967295"}, Printed{9223372036854775807LL, "9223372036854775807"},
          Printed{-9223372036854775807LL - 1, "-9223372036854775808"}}) {
        PartialSink sink{.most = 1 << 20};
        Output out(PartialSink::write, &sink, false);
        out.print(c.number);
        EXPECT_TRUE(out.flush());
        EXPECT_EQ(sink.got, c.text);
    }
}

TEST(Output, StopsAtAFailedWriteAndSaysWhy)
{
    auto failing = [](void*, const char*, std::size_t) -> long {
        errno = ENOSPC;
        return -1;
    };
    Output out(failing, nullptr, false);
    out.print("lost");
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(out.error(), ENOSPC);
}

#ifndef _WIN32
std::string drain(int fd)
{
    std::string got;
    char buffer[65536];
    long n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        got.append(buffer, static_cast<std::size_t>(n));
    return got;
}

// To a pipe, output is collected 4096 bytes at a time.
TEST(Output, ToAPipeWritesOnlyFullBuffersUntilTheEnd)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    // The test holds the write end open, so a blocking read of the empty pipe would never return;
    // now it gives -1 and drain() stops.
    fcntl(p[0], F_SETFL, O_NONBLOCK);
    Output out(p[1]);
    out.print(std::string(4000, 'a'));
    EXPECT_EQ(drain(p[0]), "");
    out.print(std::string(100, 'b'));
    // 4000 and 96 make the 4096 that fill the buffer; the last 4 b's stay behind, and the 11
    // characters of the number join them until flush().
    EXPECT_EQ(drain(p[0]), std::string(4000, 'a') + std::string(96, 'b'));
    out.print(-2147483648LL);
    EXPECT_EQ(drain(p[0]), "");
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(drain(p[0]), "bbbb-2147483648");
    close(p[1]);
    close(p[0]);
}

TEST(Output, RemembersTheFirstWriteError)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    close(p[0]);
    // By default SIGPIPE would end the test process at the write, before EPIPE could be reported.
    signal(SIGPIPE, SIG_IGN);
    Output out(p[1]);
    out.print("lost");
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(out.error(), EPIPE);
    close(p[1]);
}

#endif

} // namespace
