#pragma once
#include "reading/blocks/cpu_paths.hpp"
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

// The same, but each value is added to `total` rather than stored.
using BlockAdder = std::size_t (*)(Input& in, std::size_t wanted, std::int64_t& total);

// Where a walk over the blocks ended, in the text and in the values.
struct BlocksRead {
    const char* end;
    std::int32_t* values_end;
};

// Where a walk that adds up the values ended, how many it added, and
// their sum.
struct BlocksAdded {
    const char* end;
    std::size_t added;
    std::int64_t total;
};

// What each path's file gives, one file per instruction set, compiled for
// it: the walk over the blocks from `start`, with the input's characters
// ending at `limit`, into the values from `values` up to `values_end`;
// and the most digits of one number that it takes in a block
// (any_length: any); and the same walk adding up to `wanted` values
// rather than storing them. (Apart, so that a program that only adds, or
// only stores, links only the walks that it takes.) Nothing else in such
// a file is seen outside it but the one classification that
// byte_classes.hpp declares, which the tests compare with the portable
// classes.
struct BlockWalk {
    BlocksRead (*walk)(const char* start, const char* limit, std::int32_t* values, std::int32_t* values_end);
    int longest_run;
};
using BlockSums = BlocksAdded (*)(const char* start, const char* limit, std::size_t wanted);
extern const BlockWalk plain_blocks;
extern const BlockSums plain_block_sums;
// <name>_blocks and <name>_block_sums for each instruction set
// (cpu_paths.hpp).
#define DECLARE_BLOCK_WALK(name, ...)                                                                                  \
    extern const BlockWalk name##_blocks;                                                                              \
    extern const BlockSums name##_block_sums;
INSTRUCTION_SETS(DECLARE_BLOCK_WALK)
#undef DECLARE_BLOCK_WALK

// One way to read blocks, for the instructions of some CPUs.
struct BlockPath {
    const char* name;
    BlockReader read;
    bool (*runs_here)(); // whether this CPU has the instructions
    const BlockWalk* blocks;
};

// Every path this build holds, the plain one first and the fastest last.
std::span<const BlockPath> block_paths();

// The adders of the same paths, in the same order.
struct BlockAdding {
    const char* name;
    BlockAdder add;
    bool (*runs_here)();
    const BlockSums* sums;
};
std::span<const BlockAdding> block_adders();

// The fastest path that this CPU runs, picked at the first call.
BlockReader fastest_block_reader();
BlockAdder fastest_block_adder();

// The plain path, which every CPU runs.
std::size_t read_blocks_plain(Input& in, std::int32_t* values, std::size_t wanted);
std::size_t add_blocks_plain(Input& in, std::size_t wanted, std::int64_t& total);
