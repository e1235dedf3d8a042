// The renderer's entry point: hands the module instance and the arguments to the main road.
#include <windows.h>

#include "app/run_renderer.h"
#include "webclient/client/http_interface.h"

// The process's web-API client, made before the entry point; it stays idle and is never deleted.
HttpInterface* g_http_interface = new HttpInterface;

int main(int argc, char** argv) { return app::RunRenderer(GetModuleHandleW(nullptr), argc, argv); }
