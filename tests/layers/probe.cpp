// Compiled against one layer's library alone: PROBE_HEADER either belongs to that
// layer or one below it (must build) or to a layer above it (must not be found).
#include PROBE_HEADER

int main() { return 0; }
