// halfprod: reads a triangle's base and height, prints its area as
// fixed-point text, then waits for a key press at the console.
#include "console/key_wait.hpp"
#include "reading/complain_if_unread.hpp"
#include "reading/read_single.hpp"
#include "streams/diagnostics.hpp"
#include "streams/input.hpp"
#include "streams/output.hpp"
#include "text/fixed_text.hpp"

#include <cmath>

int main()
{
    program_name = "halfprod";
    Input in(0);
    Output out;

    float base, height;
    bool unread = complain_if_unread(read_single(in, base), in, "the base", "a number") ||
                  complain_if_unread(read_single(in, height), in, "the height", "a number");
    if (!unread) {
        // Exact: a product of two floats fits a double, and so does its half.
        double area = double{base} * double{height} / 2;
        // Infinity times zero is the indefinite value, whatever NaN the CPU makes.
        out.print(FixedText(std::isnan(area) ? indefinite_value() : area).text());
    }

    // What follows the numbers stays for the next reader of a file,
    // however the wait below ends.
    in.give_back();
    // The console window stays readable after an error too.
    int signal = wait_for_key();
    int status = finish(out, unread ? 1 : 0);
    if (signal != 0)
        end_by_signal(signal);
    return status;
}
