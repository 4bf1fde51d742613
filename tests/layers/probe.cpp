// Compiled against one library alone: PROBE_HEADER is either one that library shows
// (must build) or one it does not (must not be found).
#include PROBE_HEADER

int main() { return 0; }
