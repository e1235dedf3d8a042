// Times the renderer on fixed documents: each step in this process, and whole runs of the
// program against a bare program that only starts and encodes a picture of the same size with
// stb's PNG writer. Prints the ratios beside their targets and exits with 1 when one is missed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "app/png_output.h"
#include "app/run_renderer.h"
#include "base/command_line.h"
#include "base/strings/sys_string_conversions.h"
#include "bench/bench_document.h"
#include "bench/hostile_documents.h"
#include "bench/process_run.h"
#include "bench/scoped_temp_dir.h"
#include "bench/step_documents.h"
#include "bench/target_documents.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiframework/core/markup.h"
#include "uiframework/core/paint_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 7;
// Peak memory of a whole run that renders a 1200 x 800 window.
constexpr double kMaxPeakMiB = 60.0;
constexpr int kMemoryWidth = 1200;
constexpr int kMemoryHeight = 800;

const bench::DocumentSet kDocumentSets[] = {
    &bench::TargetDocuments,
    &bench::StepDocuments,
};

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  return static_cast<bool>(file);
}

struct Steps {
  double build = 0;
  double paint = 0;
  double encode = 0;
};

// One rendering in this process, step by step.
bool TimeSteps(const std::string& markup, Steps* steps) {
  const std::wstring input = cr_base::SysUTF8ToWide(markup);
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
  steps->build = Milliseconds(built - start);
  steps->paint = Milliseconds(painted - built);
  steps->encode = Milliseconds(done - painted);
  return encoded;
}

// Medians of alternating runs of two programs, so that both see the same load.
struct Comparison {
  bench::ProcessRun first;
  bench::ProcessRun second;
};

bool Compare(const std::vector<std::string>& first, const std::string& first_input,
             const std::vector<std::string>& second, Comparison* comparison) {
  std::vector<double> wall[2], cpu[2];
  double peak = 0;
  for (int run = 0; run < kRuns; ++run) {
    bench::ProcessOptions first_options;
    first_options.input_file = first_input;
    const bench::ProcessRun runs[2] = {bench::RunProcess(first, first_options),
                                       bench::RunProcess(second, {})};
    for (int i = 0; i < 2; ++i) {
      if (!runs[i].ok) return false;
      wall[i].push_back(runs[i].wall_ms);
      cpu[i].push_back(runs[i].cpu_ms);
    }
    peak = std::max(peak, runs[0].peak_mib);
  }
  comparison->first = {.ok = true, .wall_ms = Median(wall[0]), .cpu_ms = Median(cpu[0]),
                       .peak_mib = peak};
  comparison->second = {.ok = true, .wall_ms = Median(wall[1]), .cpu_ms = Median(cpu[1])};
  return true;
}

std::vector<std::string> RendererCommand(const std::string& skin) {
  return {SKINSHOT_EXE, "--skin_path=" + skin};
}

std::vector<std::string> ReferenceCommand(int width, int height) {
  return {REFERENCE_PNG_EXE, std::to_string(width), std::to_string(height)};
}

// The step medians of rendering the document in this process.
bool TimeDocumentSteps(const std::string& markup, Steps* medians) {
  std::vector<double> build, paint, encode;
  for (int run = 0; run < kRuns; ++run) {
    Steps steps;
    if (!TimeSteps(markup, &steps)) return false;
    build.push_back(steps.build);
    paint.push_back(steps.paint);
    encode.push_back(steps.encode);
  }
  *medians = {Median(build), Median(paint), Median(encode)};
  return true;
}

// Whole runs of the renderer on the document against the reference encoder at its size.
bool TimeWholeRuns(const bench::BenchDocument& document, const std::string& skin,
                   Comparison* whole) {
  const std::string input_file = skin + "/input.xml";
  return WriteFile(input_file, document.markup) &&
         Compare(RendererCommand(skin), input_file,
                 ReferenceCommand(document.width, document.height), whole);
}

// Prints the document's row; false when it misses a target.
bool PrintDocument(const bench::BenchDocument& document, const Steps& steps,
                   const Comparison& whole) {
  const double ratio = whole.first.wall_ms / whole.second.wall_ms;
  const double cpu_ratio = whole.first.cpu_ms / whole.second.cpu_ms;
  std::printf("%-40s %8.2fms %8.2fms %8.2fms %8.2fms %8.2fms %6.2fx %6.2fx %8.1f",
              document.name.c_str(), steps.build, steps.paint, steps.encode, whole.first.wall_ms,
              whole.second.wall_ms, ratio, cpu_ratio, whole.first.peak_mib);
  bool met = true;
  if (document.max_reference_ratio > 0) {
    const bool fast = ratio <= document.max_reference_ratio;
    met = met && fast;
    std::printf("  time <= %.1fx %s", document.max_reference_ratio, fast ? "ok" : "MISSED");
  }
  if (document.width == kMemoryWidth && document.height == kMemoryHeight) {
    const bool small = whole.first.peak_mib < kMaxPeakMiB;
    met = met && small;
    std::printf("  peak < %.0f MiB %s", kMaxPeakMiB, small ? "ok" : "MISSED");
  }
  std::printf("\n");
  return met;
}

// A 1 x 1 render against the empty program linked the same way: the start-up the renderer
// adds to loading its libraries.
bool TimeStartUp(const std::string& skin, Comparison* start_up) {
  const std::string input_file = skin + "/one_pixel.xml";
  return WriteFile(input_file,
                   "<Window size=\"1,1\"><VerticalLayout bkcolor=\"#FF000000\"/></Window>") &&
         Compare(RendererCommand(skin), input_file, {EMPTY_PROGRAM_EXE}, start_up);
}

}  // namespace

int main(int argc, char** argv) {
  cr_base::CommandLine::Init(argc, argv);
  const bench::ScopedTempDir folder;
  if (folder.path().empty()) return 2;
  const std::string& skin = folder.path();

  uifw::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
  uifw::CPaintManagerUI::SetResourceType(1);
  uifw::CPaintManagerUI::SetResourcePath(cr_base::SysUTF8ToWide(skin).c_str());
  app::RegisterControlClasses();

  std::vector<bench::BenchDocument> documents;
  for (const bench::DocumentSet set : kDocumentSets) {
    for (bench::BenchDocument& document : set(skin)) documents.push_back(std::move(document));
  }
  // Whole runs come first: a spawned program's peak memory includes what this process holds
  // when it spawns it, which stays small until documents are rendered here.
  std::vector<Comparison> wholes(documents.size());
  for (size_t i = 0; i < documents.size(); ++i) {
    if (!TimeWholeRuns(documents[i], skin, &wholes[i])) {
      std::printf("%s: the renderer or the reference failed\n", documents[i].name.c_str());
      return 2;
    }
  }
  Comparison start_up;
  if (!TimeStartUp(skin, &start_up)) {
    std::printf("start-up: the renderer or the empty program failed\n");
    return 2;
  }
  // Hostile documents run in bounded processes of their own, also before this process grows.
  const bool hostile_within_budgets = bench::RunHostileDocuments(skin);

  std::printf("%-40s %10s %10s %10s %10s %10s %7s %7s %8s  %s\n", "document", "build+lay", "paint",
              "png", "process", "reference", "ratio", "cpu", "peak MiB", "targets");
  bool targets_met = true;
  for (size_t i = 0; i < documents.size(); ++i) {
    Steps steps;
    if (!TimeDocumentSteps(documents[i].markup, &steps)) {
      std::printf("%s: the rendering failed\n", documents[i].name.c_str());
      return 2;
    }
    targets_met = PrintDocument(documents[i], steps, wholes[i]) && targets_met;
  }
  std::printf(
      "start-up: 1x1 render %.2fms (cpu %.2fms, peak %.1f MiB); the empty program linked the "
      "same way %.2fms (cpu %.2fms)\n",
      start_up.first.wall_ms, start_up.first.cpu_ms, start_up.first.peak_mib,
      start_up.second.wall_ms, start_up.second.cpu_ms);
  std::printf(
      "process and reference: medians of %d whole runs, alternating; ratio of wall times "
      "(cpu: of user+system times)\n",
      kRuns);
  return targets_met && hostile_within_budgets ? 0 : 1;
}
