// A halfprod that prints the area and ends without waiting for a key:
// the console test must fail on it, which shows that it can.
#include <cstdio>
#include <io.h>

int main()
{
    float base, height;
    if (std::scanf("%f %f", &base, &height) != 2)
        return 1;
    // In one write, as halfprod writes it (the C library's stream writes
    // to a console a character at a time, each between escape sequences).
    char area[64];
    int n = std::snprintf(area, sizeof area, "%f", static_cast<double>(base) * height / 2);
    _write(1, area, static_cast<unsigned>(n));
    return 0;
}
