// An empty program: the build links a whole layer library into it to show that every symbol the
// layer uses is found in the layer or below it.
int main() { return 0; }
