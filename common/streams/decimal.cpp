#include "streams/decimal.hpp"

// By hand rather than std::to_chars: LLVM's C++ library (libc++ 14) has
// the conversion in its shared library, which the programs would then
// have to load.
char* put_decimal(char* to, long long number)
{
    unsigned long long magnitude =
        number < 0 ? 0 - static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number);
    char digits[decimal_size];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        *to++ = '-';
    while (count > 0)
        *to++ = digits[--count];
    return to;
}
