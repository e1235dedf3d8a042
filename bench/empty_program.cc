// An empty program linked as the renderer is: what starting the process alone costs.
int main() { return 0; }
