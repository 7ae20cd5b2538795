// STUB: the zorve command, to be written.
int main() { return 0; }
