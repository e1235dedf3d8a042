// The renderer's main road, from standard input to the base64 PNG on standard output.
#include "app/run_renderer.h"

#include <errno.h>
#include <objbase.h>
#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <utility>

#include "app/fatal_endings.h"
#include "app/identity.h"
#include "app/log_routing.h"
#include "app/main_window.h"
#include "app/markup_rendering.h"
#include "app/my_ring.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "uiextension/views/extension_registration.h"
#include "uiextension/views/roundbutton/round_button.h"
#include "uiextension/views/skiacontrol/skia_layer_util.h"
#include "uiextension/views/ui_util.h"
#include "uiframework/control/button.h"
#include "uiframework/control/container.h"
#include "uiframework/control/option.h"
#include "uiframework/core/control_factory.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/window_bounds.h"

namespace app {

// Turns markup from standard input into a window's control tree and writes the resulting text to
// standard output with an exit code. RunRenderer prepares the process, collects the bytes and
// options, hands them to RenderMarkup and writes the text that comes back, also after a failure.
// RenderMarkup takes one rendering through parse, build, layout, paint and encode, stopping at the
// first step that fails. The command line must be initialised before a switch is read, and the one
// write closes standard output, so nothing can be printed after it.
const wchar_t kContainWindowMarkup[] =
    L"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
    L"<Window size=\"1200,800\">\n"
    L"    <VerticalLayoutEx>\n"
    L"    </VerticalLayoutEx>\n"
    L"</Window>\n";

// The text says in Chinese that the XML could not be parsed or is not a UIFW UI XML file.
const wchar_t kErrorWindowMarkup[] =
    L"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
    L"<Window size=\"390,272\" sizebox=\"4,4,4,4\" showshadow=\"true\" shadowsize=\"9\" "
    L"shadowimage=\"TaskSkin\\bk\\bgshadw.png\" shadowcorner=\"25,25,25,25\">\n"
    L"    <VerticalLayoutEx width=\"390\" height=\"272\" bkcolor=\"#FFFF0000\" "
    L"roundcorner=\"16\" childalign=\"center\" childvalign=\"vcenter\">\n"
    L"\t\t<Text text=\"XML\u89e3\u6790\u5931\u8d25\uff0c\u6216\u8005\u4e0d\u662f\u4e00\u4e2a"
    L"UIFW UI XML\u6587\u4ef6\uff01\" padding=\"0,19,0,0\" align=\"center\" "
    L"multiline=\"true\" width=\"200\" height=\"45\" textcolor=\"#FFFFFFFF\" font=\"104\" />\n"
    L"    </VerticalLayoutEx>\n"
    L"</Window>\n";

namespace {

// WS_VISIBLE is absent, so creating the window does not show it.
constexpr DWORD kWindowStyle =
    WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = WS_EX_WINDOWEDGE;
constexpr int kDefaultRootWidth = 1200;
constexpr int kDefaultRootHeight = 800;
constexpr DWORD kReadChunkSize = 64 * 1024;

constexpr char kNoStdinMessage[] = "no stdin data\n";
constexpr char kInputTooLargeMessage[] = "UI XML data is too large!\n";
constexpr char kStdoutClosedMessage[] =
    "standard output is closed at start: the picture has nowhere to go";

// Writes the whole text and closes standard output, so that a failure of any write, of the flush
// or of the close (a full device, an I/O error) is seen; false, with a line in the log, on one.
bool WriteOutput(const std::string& text) {
  // Cleared so that a value left by an earlier call is not reported; from here the first non-zero
  // errno is kept, since the later calls may change it.
  errno = 0;
  bool written = fwrite(text.data(), 1, text.size(), stdout) == text.size();
  int error = errno;
  // The call stands before `written` so that it runs even after a failed write. A short text can
  // fit the stdio buffer, so on a full device fwrite may succeed and the error shows only here.
  written = fflush(stdout) == 0 && written;
  if (error == 0) error = errno;
  written = fclose(stdout) == 0 && written;
  if (error == 0) error = errno;
  if (written) return true;
  LOG(ERROR) << "standard output could not be written: " << strerror(error);
  return false;
}

// Everything the handle gives until a read fails or reads nothing, in *bytes; false as soon as
// that is more than kMaxInputBytes, having read at most one chunk past the bound.
bool ReadAllInput(HANDLE input, std::string* bytes) {
  // The bound is inclusive: at exactly 16 MiB one more read must tell the end of input (true) from
  // a further byte (false).
  while (bytes->size() <= kMaxInputBytes) {
    const size_t size = bytes->size();
    bytes->resize(size + kReadChunkSize);
    DWORD read = 0;
    const bool more = ReadFile(input, bytes->data() + size, kReadChunkSize, &read, nullptr);
    // Cuts off the unused part of the chunk: a first read of 100 bytes takes the size from 0 to
    // 65536 and back to 100. A failed read adds nothing and counts as the end, which is how a pipe
    // reports that its writer has closed it.
    bytes->resize(size + (more ? read : 0));
    if (!more || read == 0) return true;
  }
  return false;
}

// Creates the hidden native window (which builds the tree) and returns the root, or null.
uifw::CControlUI* CreateRendererWindow(MainWindow* window) {
  window->Create(nullptr, GetAppIdentity().window_name.c_str(), kWindowStyle, kWindowExStyle,
                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr);
  return window->GetPaintManager().GetRoot();
}

// Drops a window whose markup built nothing: its native window goes first, so that no message
// can reach the released object.
void DiscardWindow(std::unique_ptr<MainWindow>* window) {
  if ((*window)->GetHWND() != nullptr) DestroyWindow((*window)->GetHWND());
  window->reset();
}

// An empty client area gives way to the root's fixed size scaled for DPI, and each side falls back
// by itself: a scaled width of 300 with a height of 0 gives 300 x 800. The defaults are not
// scaled. As `rect` starts as zeros, a failed GetClientRect takes the same way.
RECT RootRect(HWND window, uifw::CControlUI* root) {
  RECT rect = {0, 0, 0, 0};
  GetClientRect(window, &rect);
  if (IsRectEmpty(&rect)) {
    uifw::CPaintManagerUI* pm = root->GetManager();
    rect.right = uiext::DpiScale(pm, root->GetFixedWidth());
    rect.bottom = uiext::DpiScale(pm, root->GetFixedHeight());
    if (rect.right == 0) rect.right = kDefaultRootWidth;
    if (rect.bottom == 0) rect.bottom = kDefaultRootHeight;
  }
  return rect;
}

}  // namespace

void RegisterControlClasses() {
  uifw::CControlFactory* factory = uifw::CControlFactory::GetInstance();
  factory->RegisterControl(L"CRoundButtonUI", &uiext::CRoundButtonUI::CreateControl);
  uiext::RegisterExtensionControls();
  factory->RegisterControl(L"CMYRingUI", &CMYRingUI::CreateControl);
}

std::unique_ptr<uifw::CLayoutBuilder> ParseMarkup(std::wstring text) {
  auto parsed = std::make_unique<uifw::CLayoutBuilder>();
  if (!parsed->GetMarkup()->Load(std::move(text))) return nullptr;
  return parsed;
}

std::unique_ptr<MainWindow> CreateWindowForMarkup(std::unique_ptr<uifw::CLayoutBuilder> parsed,
                                                  bool contain, uifw::CControlUI** root) {
  auto window = std::make_unique<MainWindow>();
  // Both markups are set before the window is created, because creation builds the tree.
  if (contain) window->set_skin_markup(kContainWindowMarkup);
  window->set_parsed_markup(std::move(parsed));
  *root = CreateRendererWindow(window.get());
  if (*root != nullptr) return window;
  DiscardWindow(&window);
  // A fresh window, as the parsed input was moved into the first one; this one gets only the error
  // markup.
  window = std::make_unique<MainWindow>();
  window->set_skin_markup(kErrorWindowMarkup);
  *root = CreateRendererWindow(window.get());
  if (*root == nullptr) window.reset();
  return window;
}

bool PlaceRoot(HWND window, uifw::CControlUI* root) {
  const RECT rect = RootRect(window, root);
  // Widened to 64 bits before subtracting: the difference of two extreme LONG values, or a product
  // such as 65536 x 65536 = 2^32, does not fit in 32 bits.
  const int64_t width = int64_t{rect.right} - rect.left;
  const int64_t height = int64_t{rect.bottom} - rect.top;
  // A hostile size ends at once instead of costing minutes and gigabytes.
  if (width > uifw::kMaxWindowSide || height > uifw::kMaxWindowSide ||
      width * height > uifw::kMaxWindowPixels) {
    LOG(WARNING) << "a bitmap of " << width << "x" << height << " is refused: at most "
                 << uifw::kMaxWindowSide << " a side and " << uifw::kMaxWindowPixels << " pixels";
    return false;
  }
  root->SetPos(rect, true);
  return true;
}

void InitResources() {
  uifw::CPaintManagerUI::SetResourceType(1);
  const cr_base::CommandLine* command_line = cr_base::CommandLine::ForCurrentProcess();
  const std::wstring folder =
      command_line != nullptr ? command_line->GetSwitchValueNative("skin_path") : std::wstring();
  uifw::CPaintManagerUI::SetResourcePath(folder.c_str());
}

// Names match exactly, so "Hover" gives 0, the same as "normal", and RenderMarkup then leaves the
// buttons alone.
int ParseButtonState(const std::string& value) {
  static constexpr struct {
    const char* name;
    int state;
  } kStates[] = {
      {"normal", 0},
      {"hover", uifw::ButtonStateHot},
      {"push", uifw::ButtonStatePushed},
      {"disable", uifw::ButtonStateDisabled},
      {"select", uifw::ButtonStateSelected},
  };
  for (const auto& entry : kStates) {
    if (value == entry.name) return entry.state;
  }
  return 0;
}

void ApplyButtonState(int state, uifw::CControlUI* root) {
  auto* container = static_cast<uifw::CContainerUI*>(root->GetInterface(L"Container"));
  if (container == nullptr) return;
  uiext::ForEachChildControl(container, [state](uifw::CControlUI* control) {
    // With "select" only controls that answer to Option are touched; another state goes to those
    // that answer to Button.
    if (state == uifw::ButtonStateSelected) {
      if (auto* option = static_cast<uifw::COptionUI*>(control->GetInterface(L"Option"))) {
        option->Selected(true, true);
      }
    } else if (auto* button = static_cast<uifw::CButtonUI*>(control->GetInterface(L"Button"))) {
      button->SetButtonState(static_cast<UINT>(state));
    }
  });
}

int RunRenderer(HINSTANCE instance, int argc, const char* const* argv) {
  RouteDiagnosticsToLog();
  InstallFatalEndings();
  // The platform gave a closed standard stream /dev/null, and a null handle.
  if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr) {
    LOG(ERROR) << kStdoutClosedMessage;
    return 1;
  }
  CoInitialize(nullptr);
  // InitResources reads skin_path from the command line, so this must come before it.
  cr_base::CommandLine::Init(argc, argv);
  uifw::CPaintManagerUI::SetInstance(instance);
  InitResources();
  RegisterControlClasses();

  HANDLE input_handle = GetStdHandle(STD_INPUT_HANDLE);
  if (input_handle == nullptr) {
    WriteOutput(kNoStdinMessage);
    return 1;
  }
  std::string input;
  if (!ReadAllInput(input_handle, &input)) {
    WriteOutput(kInputTooLargeMessage);
    return 1;
  }

  const cr_base::CommandLine* command_line = cr_base::CommandLine::ForCurrentProcess();
  const int button_state = ParseButtonState(command_line->GetSwitchValueASCII("button_state"));
  const std::wstring language = command_line->GetSwitchValueNative("language");
  if (!language.empty()) uiext::LoadUiLanguage(language);

  std::string text;
  const int exit_code = RenderMarkup(std::move(input), button_state, &text);
  // The text is written whatever the exit code, and a failed write turns even a good rendering
  // into 1.
  return WriteOutput(text) ? exit_code : 1;
}

int RenderMarkup(std::string input, int button_state, std::string* output) {
  output->clear();
  MarkupRendering rendering;
  // Parse is given `output` and may leave its own text there, which a failure on this line returns
  // unchanged; failures of the later steps replace the text with kErrorExitMessage.
  if (!rendering.Parse(std::move(input), output) || !rendering.Build()) return 1;
  // The tree must exist by now, and the state is set before layout and paint so that both see it.
  if (button_state != 0) ApplyButtonState(button_state, rendering.root());
  if (!rendering.Layout() || !rendering.Paint() || !rendering.Encode(output)) {
    *output = kErrorExitMessage;
    return 1;
  }
  return 0;
}

}  // namespace app
