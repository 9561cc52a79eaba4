#pragma once
#include "reading/blocks/readers.hpp"
#include "reading/read_status.hpp"
#include "streams/input.hpp"

#include <cstddef>
#include <cstdint>

// Reads up to `wanted` whole numbers into `values`, as many calls of
// read_whole() would, but faster: `got` tells how many were read, and
// the status is that of the first that could not be.
ReadStatus read_wholes(Input& in, std::int32_t* values, std::size_t wanted, std::size_t& got);

// Reads up to `wanted` whole numbers as read_wholes() does, but adds each
// to `total` rather than storing it.
ReadStatus add_wholes(Input& in, std::size_t wanted, std::int64_t& total, std::size_t& got);

// The same with the given reader or adder of whole blocks of plain
// numbers (the fastest that the CPU runs, for the two above).
ReadStatus read_wholes_by(BlockReader read_blocks, Input& in, std::int32_t* values, std::size_t wanted,
                          std::size_t& got);
ReadStatus add_wholes_by(BlockAdder add_blocks, Input& in, std::size_t wanted, std::int64_t& total, std::size_t& got);
