#include "streams/output.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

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
    fcntl(p[0], F_SETFL, O_NONBLOCK);
    Output out(p[1]);
    out.print(std::string(4000, 'a'));
    EXPECT_EQ(drain(p[0]), "");
    out.print(std::string(100, 'b'));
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
    signal(SIGPIPE, SIG_IGN);
    Output out(p[1]);
    out.print("lost");
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(out.error(), EPIPE);
    close(p[1]);
}

} // namespace
