#include "chunked_source.hpp"
#include "reading/read_whole.hpp"
#include "streams/input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#ifdef _WIN32
#include <io.h>
#define lseek _lseek
#else
#include <unistd.h>
#endif

namespace {

std::size_t place_in_page(const char* p) { return reinterpret_cast<std::uintptr_t>(p) % Input::page; }

// A source that notes, for each read, whether the characters landed at
// the same place within a page as they lie in the text.
struct PlacedSource : ChunkedSource {
    int misplaced = 0;

    static long read(void* context, char* buffer, std::size_t size)
    {
        auto& self = *static_cast<PlacedSource*>(context);
        if (place_in_page(buffer) != self.at % Input::page)
            ++self.misplaced;
        return ChunkedSource::read(context, buffer, size);
    }
};

TEST(InputReads, LandWhereTheyLieInAPageAndKeepWhatWasNotTaken)
{
    std::string text;
    for (int i = 0; text.size() < 3 * 262144; ++i)
        text += std::to_string(i * 7919) + ' ';
    for (std::size_t chunk : {1000u, 4097u, 70001u, 1u << 20}) {
        for (std::size_t left : {0u, 7u, 300u}) {
            PlacedSource source;
            source.text = text;
            source.chunk = chunk;
            Input in(PlacedSource::read, &source);
            std::string seen;
            while (in.more()) {
                // Take all but `left` characters, as a reader stopped in a
                // number does.
                std::size_t n = static_cast<std::size_t>(in.limit() - in.cursor());
                const char* to = in.limit() - std::min(n, left);
                seen.append(in.cursor(), to);
                in.take(to);
            }
            seen.append(in.cursor(), in.limit());
            EXPECT_EQ(seen, text) << "chunk " << chunk << ", left " << left;
            EXPECT_EQ(source.misplaced, 0) << "chunk " << chunk << ", left " << left;
        }
    }
}

// A read that fills the whole buffer, from each place in a page where a
// file's reading can begin, writes the characters and the sentinel inside
// it, and a reader scanning digits 8 bytes at a time at its very end reads
// inside it too: the sanitizer build stops at a byte past its end.
TEST(InputReads, FillTheWholeBufferFromEveryPlaceInAPage)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string text;
    while (text.size() < Input::page + Input::capacity)
        text += "1234567\n";
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
    for (long offset = 0; offset < static_cast<long>(Input::page); ++offset) {
        // The descriptor's own offset: the stream's seek may keep a place
        // of its own, which the reads here move behind its back.
        ASSERT_EQ(lseek(fileno(file), offset, SEEK_SET), offset);
        Input in(fileno(file));
        ASSERT_TRUE(in.more()) << "from " << offset;
        ASSERT_EQ(place_in_page(in.cursor()), static_cast<std::size_t>(offset));
        ASSERT_EQ(static_cast<std::size_t>(in.limit() - in.cursor()), Input::capacity) << "from " << offset;
        ASSERT_EQ(*in.limit(), '\0') << "from " << offset;
        in.take(in.limit() - 5); // in the last number, which the buffer's end cuts
        std::int32_t value;
        ASSERT_EQ(read_whole(in, value), ReadStatus::ok) << "from " << offset;
    }
    std::fclose(file);
}

TEST(InputReads, BeginAtTheFilesPlaceInAPage)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string text(10000, '5');
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
    std::fseek(file, 5000, SEEK_SET);
    {
        Input in(fileno(file));
        ASSERT_TRUE(in.more());
        EXPECT_EQ(place_in_page(in.cursor()), 5000 % Input::page);
        EXPECT_EQ(in.limit() - in.cursor(), 5000);
    }
    std::fclose(file);
}

} // namespace
