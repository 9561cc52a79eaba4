#pragma once
#include <cstdlib>

// How many of a large random table's `rounds` to run: all of them, or one
// in N where the environment says RANDOM_TABLE_SHARE=N (the test presets
// of the CPUs that qemu emulates slowest). The cases are drawn as before,
// only fewer of them, so every kind of case is still tried.
inline int random_rounds(int rounds)
{
    const char* share = std::getenv("RANDOM_TABLE_SHARE");
    int n = share != nullptr ? std::atoi(share) : 1;
    return n > 1 ? rounds / n : rounds;
}
