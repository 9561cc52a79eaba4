// pursecheck: reads an amount as two whole numbers, the first counted in
// hundreds, and says whether it reaches the price of the Mobile.
#include "reading/complain_if_unread.hpp"
#include "reading/read_whole.hpp"
#include "streams/diagnostics.hpp"
#include "streams/input.hpp"
#include "streams/output.hpp"

#include <cstdint>

int main()
{
    program_name = "pursecheck";
    Input in(0);
    Output out;

    std::int32_t hundreds, units;
    if (complain_if_unread(read_whole(in, hundreds), in, "the first number", "a whole number") ||
        complain_if_unread(read_whole(in, units), in, "the second number", "a whole number"))
        return finish(out, 1);

    constexpr std::int64_t price = 10000;
    std::int64_t amount = std::int64_t{hundreds} * 100 + units; // 64 bits: no wrap-around
    out.print(amount < price ? "you cannot buy the Mobile." : "You can buy the Mobile.");
    return finish(out);
}
