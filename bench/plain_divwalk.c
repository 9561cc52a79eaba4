/* The odd divisor walk over every candidate, for comparison. */
#include <stdio.h>

int main(void)
{
    int number, candidate, count = 0;
    scanf("%d", &number);
    for (candidate = 2; candidate < number; candidate++) {
        if (number % candidate == 0 && candidate % 2 != 0) {
            count++;
            printf("%d,", candidate);
        }
    }
    printf("Total odd factorial is = %d\n", count);
    return 0;
}
