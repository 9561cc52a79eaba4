/*
 * Feeds a program's input through a callback, the fixed text first and then the repeated text in
 * blocks, and gives up at the first refused write.
 */
#include "process.hpp"

#include <algorithm>

bool feed_input(const std::string& input, const RunOptions& options,
                const std::function<bool(const char*, std::size_t)>& put)
{
    if (!put(input.data(), input.size()))
        return false;
    if (options.repeat <= 0)
        return true;
    // The repeated text goes out some 64 KiB at a time.
    long long per_block = std::max<long long>(1, 65536 / static_cast<long long>(options.repeated.size()));
    std::string block;
    for (long long i = 0; i < per_block; ++i)
        block += options.repeated;
    for (long long left = options.repeat; left > 0; left -= per_block) {
        // The last block is cut: 10000 copies of 8 bytes go as 8192 and then 1808.
        auto copies = static_cast<std::size_t>(std::min(left, per_block));
        if (!put(block.data(), copies * options.repeated.size()))
            return false;
    }
    return true;
}
