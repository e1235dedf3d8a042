// The renderer's entry point: hands the module instance and the arguments to the main road.
#include <windows.h>

#include "app/run_renderer.h"

int main(int argc, char** argv) { return app::RunRenderer(GetModuleHandleW(nullptr), argc, argv); }
