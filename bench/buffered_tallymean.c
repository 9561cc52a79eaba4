/* The average with a simple buffered reader, for comparison: the input
   in 64 KiB blocks by fread, the digits taken by hand one at a time,
   wrapping modulo 2^32 as %d does here. */
#include <stdio.h>

static char block[1 << 16];
static size_t at, filled;

static int next_char(void)
{
    if (at == filled) {
        filled = fread(block, 1, sizeof block, stdin);
        at = 0;
        if (filled == 0)
            return EOF;
    }
    return (unsigned char)block[at++];
}

static int read_int(int* value)
{
    int c = next_char(), negative = 0;
    unsigned magnitude = 0;
    while (c == ' ' || (c >= '\t' && c <= '\r'))
        c = next_char();
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = next_char();
    }
    if (c < '0' || c > '9')
        return 0;
    for (; c >= '0' && c <= '9'; c = next_char())
        magnitude = magnitude * 10 + (unsigned)(c - '0');
    *value = (int)(negative ? 0u - magnitude : magnitude);
    return 1;
}

int main(void)
{
    int count, value, i;
    long long total = 0;
    if (!read_int(&count))
        return 1;
    for (i = 1; i <= count; i++) {
        if (!read_int(&value))
            return 1;
        total += value;
    }
    printf("%f", (double)total / count);
    return 0;
}
