// tallymean on a file that is cut short: before it starts, or while it
// reads it. It must end with the one line that says how many values it
// read, status 1 and no signal, or (where it read the whole file before
// the cut) print the right average. Where what it read ends right after
// a minus sign, the last value is that sign alone, which is no whole
// number, as %d reads it: it says so, of that value.
#include "process.hpp"
#include "program_paths.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// A count and that many random 32-bit values, in pairs that add up to 3,
// so that their average is 1.5 whatever they are; and where each value's
// text begins. About 3.3 MB: a dozen of the reader's 256 KiB blocks.
struct ValuesFile {
    static constexpr long long count = 300000;
    std::string text;
    std::vector<long long> starts;

    ValuesFile()
    {
        std::mt19937 random(43);
        text = std::to_string(count) + "\n";
        for (long long i = 0; i < count; i += 2) {
            auto v = static_cast<std::int32_t>(random() | 4); // none of the four least: 3 - v fits
            for (std::int64_t value : {std::int64_t{v}, 3 - std::int64_t{v}}) {
                starts.push_back(static_cast<long long>(text.size()));
                text += std::to_string(value) + (starts.size() % 10 == 0 ? "\n" : " ");
            }
        }
    }

    // How many values begin in the file's first `length` bytes: those that
    // a reader of only those bytes takes, a value cut short among them.
    long long begun_before(long long length) const
    {
        long long k = 0;
        while (k < count && starts[static_cast<std::size_t>(k)] < length)
            ++k;
        return k;
    }

    // Whether value k (from 1) is negative: its text begins with a minus.
    bool negative(long long k) const
    {
        return text[static_cast<std::size_t>(starts[static_cast<std::size_t>(k - 1)])] == '-';
    }

    // Whether the first `length` bytes end with a minus sign.
    bool minus_at_end(long long length) const { return text[static_cast<std::size_t>(length - 1)] == '-'; }
};

const ValuesFile& values_file()
{
    static const ValuesFile file;
    return file;
}

std::string not_a_number(long long k)
{
    return text_mode("tallymean: value " + std::to_string(k) + " of " + std::to_string(ValuesFile::count) +
                     " is not a whole number\n");
}

std::string ended_after(long long k)
{
    return text_mode("tallymean: the input ended after " + std::to_string(k) + " of " +
                     std::to_string(ValuesFile::count) + " values\n");
}

// The lengths at which the file is cut: right after the count, in the first
// value, around the reader's first blocks (a read of 256 KiB ends near
// these), on both sides of a line break, and at lengths drawn at random; but
// never within the last value (the file would still hold every value) nor
// right after a minus sign (a sign alone is no value).
std::vector<long long> cut_lengths()
{
    const ValuesFile& f = values_file();
    const long long block = 256LL * 1024;
    std::vector<long long> lengths = {f.starts[0],   f.starts[0] + 1,  block - 1,    block,          block + 1,
                                      2 * block + 3, f.starts[10] - 1, f.starts[10], f.starts.back()};
    std::mt19937 random(7);
    std::uniform_int_distribution<long long> anywhere(f.starts[0], f.starts.back());
    for (int i = 0; i < 12; ++i)
        lengths.push_back(anywhere(random));
    for (long long& length : lengths)
        if (f.text[static_cast<std::size_t>(length - 1)] == '-')
            ++length;
    return lengths;
}

// Cut before it starts: exactly the values that the shorter file holds.
TEST(TallymeanOnAFileCutShort, SaysHowManyValuesTheFileHeld)
{
    const ValuesFile& f = values_file();
    const std::string file = "cut-short-before.txt";
    for (long long length : cut_lengths()) {
        std::ofstream(file, std::ios::binary).write(f.text.data(), length);
        Outcome r = run_program(program_path("tallymean"), "", RunOptions().input_from(file));
        EXPECT_EQ(r.out, "") << "cut at " << length;
        long long k = f.begun_before(length);
        EXPECT_EQ(r.err, f.minus_at_end(length) ? not_a_number(k) : ended_after(k)) << "cut at " << length;
        EXPECT_EQ(r.status, 1) << "cut at " << length;
        EXPECT_EQ(r.signal, 0) << "cut at " << length;
    }
    std::remove(file.c_str());
}

#ifndef _WIN32
// K of a message that is `before`, K and `after`, if `message` is one.
std::optional<long long> number_between(const std::string& message, const std::string& before, const std::string& after)
{
    if (message.size() <= before.size() + after.size() || message.compare(0, before.size(), before) != 0 ||
        message.compare(message.size() - after.size(), after.size(), after) != 0)
        return std::nullopt;
    std::string digits = message.substr(before.size(), message.size() - before.size() - after.size());
    if (digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(digits);
}

// Cut while it reads: once it has read past `reached` (or after a long
// deadline, should it never get there), the file is cut to `length`,
// behind what it has read or ahead of it. It has then read at least the
// values that begin before the cut, and it says so (or, where what it
// read ends with a minus sign, that that value, a negative one, is no
// whole number); or it had read the whole file before the cut and prints
// the average.
TEST(TallymeanOnAFileCutShort, SaysHowManyItReadWhenCutWhileItReads)
{
    const ValuesFile& f = values_file();
    const auto size = static_cast<long long>(f.text.size());
    struct Cut {
        long long reached;
        long long length;
    };
    const long long block = 256LL * 1024;
    long long negative = f.begun_before(3 * size / 4);
    while (!f.negative(negative))
        ++negative;
    const Cut cuts[] = {
        {1, size / 2},                                                    // ahead, as soon as it has read
        {block, block / 2},                                               // behind its first block
        {size / 2, size / 4},                                             // far behind
        {size / 4, 3 * size / 4},                                         // far ahead
        {2 * block, 2 * block + 1},                                       // just ahead, within a number or after it
        {size / 3, f.starts.back() - 1},                                  // ahead, in the value before the last
        {size / 2, f.starts[static_cast<std::size_t>(negative - 1)] + 1}, // ahead, right after a minus sign
    };
    const std::string file = "cut-short-while.txt";
    for (const Cut& cut : cuts) {
        std::ofstream(file, std::ios::binary) << f.text;
        long long length = cut.length;
        auto cut_once_read = [&](int input) {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (lseek(input, 0, SEEK_CUR) < cut.reached && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            ASSERT_EQ(truncate(file.c_str(), length), 0);
        };
        Outcome r = run_program(program_path("tallymean"), "", RunOptions().input_from(file).meanwhile(cut_once_read));
        std::string where = "cut to " + std::to_string(length) + " once past " + std::to_string(cut.reached);
        EXPECT_EQ(r.signal, 0) << where;
        std::optional<long long> ended =
            number_between(r.err, "tallymean: the input ended after ",
                           text_mode(" of " + std::to_string(ValuesFile::count) + " values\n"));
        std::optional<long long> sign =
            number_between(r.err, "tallymean: value ",
                           text_mode(" of " + std::to_string(ValuesFile::count) + " is not a whole number\n"));
        if (r.status == 0) {
            EXPECT_EQ(r.out, "1.500000") << where;
            EXPECT_EQ(r.err, "") << where;
        } else if (ended || sign) {
            EXPECT_EQ(r.out, "") << where;
            EXPECT_EQ(r.status, 1) << where;
            long long k = ended ? *ended : *sign;
            EXPECT_GE(k, f.begun_before(length)) << where;
            EXPECT_LT(k, ValuesFile::count) << where;
            if (sign) {
                EXPECT_TRUE(f.negative(k)) << where << ": value " << k << " is not a minus sign alone";
            }
        } else {
            ADD_FAILURE() << where << ": status " << r.status << ", out \"" << r.out << "\", err \"" << r.err << '"';
        }
    }
    std::remove(file.c_str());
}
#endif

} // namespace
