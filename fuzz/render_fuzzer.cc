// Fuzz target for the whole road: markup bytes in, a PNG (or the renderer's error text) out, all in
// this process. A leading byte 0x01..0x04 picks the button state every button takes (hover, push,
// disable, select) and is not part of the markup.
#include <objbase.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/run_renderer.h"
#include "base/command_line.h"
#include "uiframework/core/paint_manager.h"

namespace {

constexpr const char* kButtonStates[] = {"hover", "push", "disable", "select"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv) {
  // The fuzzer's own switches are no renderer switches: the renderer sees only the program name.
  const char* const program[] = {(*argv)[0]};
  CoInitialize(nullptr);
  cr_base::CommandLine::Init(1, program);
  uifw::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
  app::InitResources();
  app::RegisterControlClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int button_state = 0;
  if (size > 0 && data[0] >= 1 && data[0] <= 4) {
    button_state = app::ParseButtonState(kButtonStates[data[0] - 1]);
    ++data;
    --size;
  }
  std::string output;
  app::RenderMarkup(std::string(reinterpret_cast<const char*>(data), size), button_state, &output);
  return 0;
}
