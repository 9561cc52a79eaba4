/* The purchase check as a plain scanf/printf program, for comparison. */
#include <stdio.h>

int main(void)
{
    int hundreds, rest;
    scanf("%d %d", &hundreds, &rest);
    if (hundreds * 100 + rest >= 10000)
        printf("You can buy the Mobile.");
    else
        printf("you cannot buy the Mobile.");
    return 0;
}
