/* The average as a plain scanf loop, for comparison; the total is kept in
   64 bits so that its output is the same as tallymean's. */
#include <stdio.h>

int main(void)
{
    int count, value, i;
    long long total = 0;
    int number_read = 0;
    scanf("%d", &count);
    for (i = 1; i <= count; i++) {
        scanf("%d", &value);
        total += value;
        number_read++;
    }
    printf("%f", (double)total / number_read);
    return 0;
}
