// The renderer's main road: markup on standard input to the base64 text of a PNG on standard
// output.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "uiframework/control/control.h"
#include "uiframework/core/layout_builder.h"

namespace app {

// The window used for a "Contain" root: the input's controls go inside its VerticalLayoutEx.
extern const wchar_t kContainWindowMarkup[];
// The window rendered when the input builds no root control.
extern const wchar_t kErrorWindowMarkup[];

// Runs the whole road once; the result is the process exit code (0 after a rendering was
// written, 1 after every failure).
int RunRenderer(HINSTANCE instance, int argc, const char* const* argv);

// Renders one input (the bytes read from standard input) with every button below the root in
// `button_state`; *output receives the text for standard output. The result is the exit code.
// The process set-up of RunRenderer (instance, resources, control classes) must have been done.
int RenderMarkup(std::string input, int button_state, std::string* output);

// The resource folder from `skin_path`, resources read as plain files.
void InitResources();

// Registers "CRoundButtonUI", the extension control classes and "CMYRingUI", in this order.
void RegisterControlClasses();

// The markup text parsed (where it lies, when it has room for one more character) into a
// builder, ready to build; null when it is not well-formed.
std::unique_ptr<uifw::CLayoutBuilder> ParseMarkup(std::wstring text);

// Creates the hidden window for the parsed input (built inside the "Contain" template when
// `contain`) and sets *root to its root control; when the input builds no root, the error window
// instead. Null, with *root null, when even that builds none.
std::unique_ptr<MainWindow> CreateWindowForMarkup(std::unique_ptr<uifw::CLayoutBuilder> parsed,
                                                  bool contain, uifw::CControlUI** root);

// Standard input above this many bytes is refused: markup is kilobytes (a 10 MB text still
// fits), and what a rendering holds grows with its input, the wide text alone four bytes a byte.
constexpr size_t kMaxInputBytes = size_t{16} << 20;

// Places the root at the window's client area, or at its fixed size (1200 x 800 where it has
// none) when the window has no area, which lays the tree out. False, with nothing placed, when
// that area is above the bitmap bounds.
bool PlaceRoot(HWND window, uifw::CControlUI* root);

// The button state word of a `button_state` value; 0 for anything not in the table.
int ParseButtonState(const std::string& value);

// Gives every button below a container root the state, or with "select" (2) selects every
// option; the root itself is not changed.
void ApplyButtonState(int state, uifw::CControlUI* root);

}  // namespace app
