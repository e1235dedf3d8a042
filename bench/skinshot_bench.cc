// Times the renderer's steps on three fixed documents and checks them against their budgets:
// building, layout and painting together within a quarter of the PNG encoding, and a process
// that renders a 1200 x 800 window within 100 MiB.
#include <fcntl.h>
#include <spawn.h>
#include <stb_image_write.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "bench/hostile_documents.h"
#include "app/png_output.h"
#include "app/run_renderer.h"
#include "base/command_line.h"
#include "base/strings/stringprintf.h"
#include "base/strings/sys_string_conversions.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiframework/core/markup.h"
#include "uiframework/core/paint_manager.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 7;
constexpr double kMaxPeakMiB = 100.0;

struct Document {
  const char* name;
  std::string markup;
  // The process-memory budget applies to 1200 x 800 windows.
  bool full_window;
};

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A PNG of a diagonal colour ramp, with alpha falling off towards the corners when `fade`.
void WriteRampPng(const std::string& path, int side, bool fade) {
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int alpha =
          fade ? 255 - (std::abs(x - side / 2) + std::abs(y - side / 2)) * 255 / side : 255;
      pixels.insert(pixels.end(),
                    {static_cast<uint8_t>(x * 255 / side), static_cast<uint8_t>(y * 255 / side),
                     static_cast<uint8_t>((x + y) * 127 / side), static_cast<uint8_t>(alpha)});
    }
  }
  stbi_write_png(path.c_str(), side, side, 4, pixels.data(), side * 4);
}

std::string SmallDialog() {
  return "<Window size=\"400,240\"><VerticalLayoutEx bkcolor=\"#FFF4F6FA\" roundcorner=\"8\" "
         "inset=\"16,12,16,12\" childpadding=\"8\">"
         "<LabelEx text=\"Settings saved\" height=\"28\" textcolor=\"#FF202020\"/>"
         "<TextEx text=\"Your changes take effect the next time the program starts.\" "
         "height=\"60\" textcolor=\"#FF505050\"/>"
         "<HorizontalLayoutEx height=\"36\" childpadding=\"12\"><Control/>"
         "<RoundButton width=\"96\" text=\"Cancel\" roundcorner=\"6\" bordersize=\"1\" "
         "bordercolor=\"#FFB0B0B0\" bkcolor=\"#FFFFFFFF\"/>"
         "<RoundButton width=\"96\" text=\"OK\" roundcorner=\"6\" bkcolor=\"#FF2D7FF9\" "
         "textcolor=\"#FFFFFFFF\"/></HorizontalLayoutEx></VerticalLayoutEx></Window>";
}

// The "Contain" template with 30 rows of 10 controls.
std::string ManyControls() {
  std::string markup = "<Contain>";
  for (int row = 0; row < 30; ++row) {
    markup += cr_base::StringPrintf(
        "<HorizontalLayoutEx height=\"26\" bkcolor=\"#FF%02X%02XF0\" childpadding=\"2\">",
        200 + row, 220 - row);
    for (int column = 0; column < 10; ++column) {
      if (column % 3 == 0) {
        markup +=
            cr_base::StringPrintf("<LabelEx width=\"110\" text=\"Item %d.%d\"/>", row, column);
      } else if (column % 3 == 1) {
        markup +=
            "<RoundButton width=\"110\" text=\"Open\" roundcorner=\"4\" "
            "bkcolor=\"#FFDDE6F5\" hotbkcolor=\"#FFC5D5F0\"/>";
      } else {
        markup += "<OptionEx width=\"110\" text=\"Pick\" group=\"g\" bkcolor=\"#FFEFEFEF\"/>";
      }
    }
    markup += "</HorizontalLayoutEx>";
  }
  return markup + "</Contain>";
}

// A skin with images, gradients, rounded corners, shadows and blur.
std::string Skin() {
  std::string markup =
      "<Window size=\"1200,800\"><VerticalLayoutEx bkimage=\"ramp.png\" inset=\"40,40,40,40\" "
      "childpadding=\"24\">";
  for (int row = 0; row < 3; ++row) {
    markup += "<HorizontalLayoutEx height=\"200\" childpadding=\"24\">";
    for (int card = 0; card < 4; ++card) {
      markup += cr_base::StringPrintf(
          "<RoundButton width=\"254\" roundcorner=\"16\" shadowblursize=\"12\" "
          "shadowoffset=\"0,4\" shadowbkcolor=\"#60000000\" bkblur=\"%d,%d\" "
          "bkgradientcolors=\"#C0FFFFFF,#80E0E8FF\" gradient=\"%ddeg\" bordersize=\"1\" "
          "bordercolor=\"#FFFFFFFF\" normalimage=\"file='icon.png' dest='20,20,84,84'\" "
          "imgblur=\"%d,%d\" text=\"Card\"/>",
          4 + card, 4 + card, 45 * card, card % 2, card % 2);
    }
    markup += "</HorizontalLayoutEx>";
  }
  return markup + "</VerticalLayoutEx></Window>";
}

struct Figures {
  double build = 0;
  double paint = 0;
  double encode = 0;
  double process = 0;
  double peak_mib = 0;
};

// One in-process rendering, step by step.
bool TimeSteps(const Document& document, double* build, double* paint, double* encode) {
  const std::wstring input = cr_base::SysUTF8ToWide(document.markup);
  uifw::CXmlMarkup check;
  if (!check.Load(input.c_str())) return false;
  uifw::CXmlNode root_node = check.GetRoot();
  const bool contain = root_node.IsValid() && _wcsicmp(root_node.GetName(), L"Contain") == 0;

  const Clock::time_point start = Clock::now();
  uifw::CControlUI* root = nullptr;
  std::unique_ptr<app::MainWindow> window = app::CreateWindowForMarkup(input, contain, &root);
  if (!window) return false;
  app::PlaceRoot(window->GetHWND(), root);
  const Clock::time_point built = Clock::now();
  HBITMAP bitmap = uiext::SkiaCanvasManager::GetInstance()->RenderToBitmap(root);
  const Clock::time_point painted = Clock::now();
  if (bitmap == nullptr) return false;
  std::string png;
  const bool encoded = app::EncodeBitmapAsPng(bitmap, &png);
  const Clock::time_point done = Clock::now();
  DeleteObject(bitmap);
  *build = Milliseconds(built - start);
  *paint = Milliseconds(painted - built);
  *encode = Milliseconds(done - painted);
  return encoded;
}

// One run of the renderer program; its wall time and peak resident memory.
bool TimeProcess(const std::string& input_file, const std::string& skin, double* ms,
                 double* peak_mib) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string program = SKINSHOT_EXE;
  std::string skin_switch = "--skin_path=" + skin;
  char* argv[] = {program.data(), skin_switch.data(), nullptr};
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  rusage usage = {};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  *ms = Milliseconds(Clock::now() - start);
  *peak_mib = usage.ru_maxrss / 1024.0;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  cr_base::CommandLine::Init(argc, argv);
  char folder_pattern[] = "/tmp/skinshot_bench_XXXXXX";
  if (mkdtemp(folder_pattern) == nullptr) return 2;
  const std::string skin = folder_pattern;
  WriteRampPng(skin + "/ramp.png", 512, false);
  WriteRampPng(skin + "/icon.png", 64, true);

  uifw::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
  uifw::CPaintManagerUI::SetResourceType(1);
  uifw::CPaintManagerUI::SetResourcePath(cr_base::SysUTF8ToWide(skin).c_str());
  app::RegisterControlClasses();

  const Document documents[] = {
      {"small dialog", SmallDialog(), false},
      {"Contain, 300 controls", ManyControls(), true},
      {"skin: images, gradients, shadows, blur", Skin(), true},
  };
  std::printf("%-40s %10s %10s %10s %10s %10s  %s\n", "document", "build+lay", "paint", "png",
              "process", "peak MiB", "budgets");
  bool within_budgets = true;
  for (const Document& document : documents) {
    const std::string input_file = skin + "/input.xml";
    WriteFile(input_file, document.markup);
    std::vector<double> build, paint, encode, process, peak;
    for (int run = 0; run < kRuns; ++run) {
      double b = 0, p = 0, e = 0, ms = 0, mib = 0;
      if (!TimeSteps(document, &b, &p, &e) || !TimeProcess(input_file, skin, &ms, &mib)) {
        std::printf("%s: the rendering failed\n", document.name);
        return 2;
      }
      build.push_back(b);
      paint.push_back(p);
      encode.push_back(e);
      process.push_back(ms);
      peak.push_back(mib);
    }
    Figures f{Median(build), Median(paint), Median(encode), Median(process),
              *std::max_element(peak.begin(), peak.end())};
    const bool speed_ok = f.build + f.paint <= f.encode / 4;
    const bool memory_ok = !document.full_window || f.peak_mib < kMaxPeakMiB;
    within_budgets = within_budgets && speed_ok && memory_ok;
    std::printf("%-40s %8.2fms %8.2fms %8.2fms %8.2fms %10.1f  build+paint %.2f <= png/4 %.2f %s",
                document.name, f.build, f.paint, f.encode, f.process, f.peak_mib, f.build + f.paint,
                f.encode / 4, speed_ok ? "ok" : "EXCEEDED");
    if (document.full_window) {
      std::printf("; peak < %.0f MiB %s", kMaxPeakMiB, memory_ok ? "ok" : "EXCEEDED");
    }
    std::printf("\n");
  }
  within_budgets = bench::RunHostileDocuments(skin) && within_budgets;
  return within_budgets ? 0 : 1;
}
