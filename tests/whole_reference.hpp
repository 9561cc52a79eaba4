#pragma once
#include "reading/read_status.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An independent reading of "%d" over a whole text: the values in order,
// then where and why the reading stopped.
struct WholeReading {
    std::vector<std::int32_t> values;
    ReadStatus stop;
    std::size_t stop_at;             // where the first unread character is
    std::vector<std::size_t> ends{}; // just after each value's last digit
};

inline WholeReading whole_reference(const std::string& text)
{
    WholeReading r;
    std::size_t i = 0;
    auto space = [&](std::size_t k) {
        return k < text.size() && std::string(" \t\n\v\f\r").find(text[k]) != std::string::npos;
    };
    auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    for (;;) {
        while (space(i))
            ++i;
        if (i == text.size())
            return {r.values, ReadStatus::ended, i, r.ends};
        bool negative = text[i] == '-';
        if (text[i] == '-' || text[i] == '+')
            ++i;
        if (!digit(i))
            return {r.values, ReadStatus::invalid, i, r.ends}; // a sign before it is taken
        std::uint64_t v = 0;
        while (digit(i))
            v = (v * 10 + static_cast<std::uint64_t>(text[i++] - '0')) % 4294967296u;
        if (negative)
            v = (4294967296u - v) % 4294967296u;
        r.values.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
        r.ends.push_back(i);
    }
}
