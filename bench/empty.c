/* A program that only starts and ends: the floor under every run. */
int main(void) { return 0; }
