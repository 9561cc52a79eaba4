/* The triangle area as a plain scanf/printf program, for comparison,
   with the same key wait at the terminal (none without one). */
#include <fcntl.h>
#include <stdio.h>
#include <termios.h>
#include <unistd.h>

int main(void)
{
    float base, height;
    scanf("%f", &base);
    scanf("%f", &height);
    printf("%f", (double)base * height / 2);
    fflush(stdout);
    int tty = open("/dev/tty", O_RDWR);
    if (tty >= 0) {
        struct termios saved, raw;
        char key;
        tcgetattr(tty, &saved);
        raw = saved;
        cfmakeraw(&raw);
        tcsetattr(tty, TCSANOW, &raw);
        read(tty, &key, 1);
        tcsetattr(tty, TCSANOW, &saved);
    }
    return 0;
}
