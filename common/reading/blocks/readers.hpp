#pragma once
#include "streams/input.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

// Readers of whole 64-byte blocks of plain numbers: blocks that hold
// nothing but digits, white space and signs that begin numbers, where the
// byte classes show every number's start and end at once. Each reads up
// to `wanted` numbers as read_whole() would, stops at the first block it
// cannot take whole, and returns how many it read. It never takes the
// last wanted number, so that the cursor ends right after that number's
// last digit, read one by one.
//
// What a whole number's text is, is said in syntax.hpp; the general reader
// (read_whole) and each path's byte classes must agree with it. What a
// block of plain numbers is, for every path, is said in layout.hpp, and
// the one loop over the blocks in walk.hpp.
using BlockReader = std::size_t (*)(Input& in, std::int32_t* values, std::size_t wanted);

// One way to read blocks, for the instructions of some CPUs.
struct BlockPath {
    const char* name;
    BlockReader read;
    bool (*runs_here)(); // whether this CPU has the instructions
    int longest_run;     // the most digits of one number that it takes in a block (any_length: any)
};

// The AVX2 and NEON paths convert each number from the 16 bytes that end
// with its last digit.
inline constexpr int window_digits = 16;

// Every path this build holds, the plain one first and the fastest last.
std::span<const BlockPath> block_paths();

// The fastest path that this CPU runs, picked at the first call.
BlockReader fastest_block_reader();

// The paths, one per file.
std::size_t read_blocks_plain(Input& in, std::int32_t* values, std::size_t wanted);
std::size_t read_blocks_sse2(Input& in, std::int32_t* values, std::size_t wanted);
std::size_t read_blocks_avx2(Input& in, std::int32_t* values, std::size_t wanted);
std::size_t read_blocks_neon(Input& in, std::int32_t* values, std::size_t wanted);
