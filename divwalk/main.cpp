// divwalk: reads a whole number, lists its odd divisors between 2 and the
// number, each followed by a comma, then how many there were.
#include "divwalk/odd_divisors.hpp"
#include "reading/complain_if_unread.hpp"
#include "reading/read_whole.hpp"
#include "streams/decimal.hpp"
#include "streams/diagnostics.hpp"
#include "streams/input.hpp"
#include "streams/output.hpp"

#include <cstdint>

int main()
{
    program_name = "divwalk";
    Input in(0);
    Output out;

    std::int32_t number;
    if (complain_if_unread(read_whole(in, number), in, "the number", "a whole number"))
        return finish(out, 1);

    OddDivisors divisors(number);
    for (std::uint32_t divisor : divisors) {
        char text[decimal_size + 1];
        char* end = put_decimal(text, divisor);
        *end++ = ',';
        out.print({text, static_cast<std::size_t>(end - text)}); // one print per divisor, as "%d,"
    }
    out.print("Total odd factorial is = ");
    out.print(static_cast<long long>(divisors.size()));
    out.print("\n");
    return finish(out);
}
