// Linked with every object of the grid library and nothing above it (see
// CMakeLists.txt): that it links at all is the test. Running it does nothing.
int main() { return 0; }
