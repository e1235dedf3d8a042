// Times the renderer on fixed documents: whole runs of the program against a bare program that
// only starts and encodes a picture of the same size with stb's PNG writer, and the share of each
// step of a run. Prints the ratios beside their targets and exits with 1 when one is missed.
//
// skinshot_bench --write_documents=FOLDER writes the documents (and the images they use) into
// the folder instead, to profile the renderer on them by hand.
// --renderer=PROGRAM times another build of the renderer (an older revision, say) by whole runs
// only: its steps, hostile documents and start-up are not measured.
// --same_pixels_as=PROGRAM compares the decoded pictures of every document with that program's
// instead of timing anything.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/run_renderer.h"
#include "base/command_line.h"
#include "base/strings/sys_string_conversions.h"
#include "bench/bench_document.h"
#include "bench/function_order_share.h"
#include "bench/hostile_documents.h"
#include "bench/median.h"
#include "bench/pixel_check.h"
#include "bench/process_run.h"
#include "bench/quickest_cpu.h"
#include "bench/stage_times.h"
#include "bench/step_documents.h"
#include "bench/target_documents.h"
#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/core/paint_manager.h"

namespace {

// Whole runs of each program in a comparison, and child runs of each step timing.
constexpr int kRuns = 11;
constexpr int kStageRuns = 9;
// Peak memory of a whole run of any document.
constexpr double kMaxPeakMiB = 60.0;
// The CPU time a 1 x 1 render may add to starting an empty program linked the same way.
constexpr double kMaxStartUpMs = 3.0;
// The share of the names in the function order that the renderer must still define: below it
// the list is stale (scripts/function-order rewrites it).
constexpr double kMinFunctionOrderShare = 0.9;

constexpr char kRendererSwitch[] = "renderer";
constexpr char kSamePixelsAsSwitch[] = "same_pixels_as";
constexpr char kStagesSwitch[] = "stages";
constexpr char kWriteDocumentsSwitch[] = "write_documents";

const bench::DocumentSet kDocumentSets[] = {
    &bench::TargetDocuments,
    &bench::StepDocuments,
};

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  return static_cast<bool>(file);
}

// Medians of alternating runs of two programs, so that both see the same load.
struct Comparison {
  double cpu_ms = 0;
  double wall_ms = 0;
  double peak_mib = 0;
  double other_cpu_ms = 0;
  double other_wall_ms = 0;
  // The median of the ratios of the CPU times of each pair of runs.
  double cpu_ratio = 0;
};

bool Compare(const std::vector<std::string>& first, const std::string& first_input,
             const std::vector<std::string>& second, Comparison* comparison) {
  std::vector<double> wall[2], cpu[2], ratios;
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
    ratios.push_back(runs[0].cpu_ms / runs[1].cpu_ms);
    peak = std::max(peak, runs[0].peak_mib);
  }
  *comparison = {bench::Median(cpu[0]), bench::Median(wall[0]), peak,
                 bench::Median(cpu[1]), bench::Median(wall[1]), bench::Median(ratios)};
  return true;
}

std::vector<std::string> RendererCommand(const std::string& renderer, const std::string& skin) {
  return {renderer, "--skin_path=" + skin};
}

std::vector<std::string> StagesCommand(const std::string& skin) {
  return {BENCH_EXE, std::string("--") + kStagesSwitch, "--skin_path=" + skin};
}

std::vector<std::string> ReferenceCommand(int width, int height) {
  return {REFERENCE_PNG_EXE, std::to_string(width), std::to_string(height)};
}

struct Measurement {
  Comparison whole;
  // The steps of the document with its texts emptied, and what its texts add to them; none for
  // another program.
  bool has_steps = false;
  bench::StageTimes without_texts;
  double text_ms = 0;
};

// The steps are timed by this program's own build of the renderer, so only with `with_steps`.
bool Measure(const bench::BenchDocument& document, const std::string& renderer, bool with_steps,
             const std::string& skin, Measurement* measurement) {
  const std::string input_file = skin + "/input.xml";
  const std::string bare_file = skin + "/input_without_texts.xml";
  if (!WriteFile(input_file, document.markup) ||
      !Compare(RendererCommand(renderer, skin), input_file,
               ReferenceCommand(document.width, document.height), &measurement->whole)) {
    return false;
  }
  if (!with_steps) return true;
  bench::StageTimes with_texts;
  if (!WriteFile(bare_file, bench::WithoutTexts(document.markup)) ||
      !bench::MeasureStageTimes(StagesCommand(skin), input_file, kStageRuns, &with_texts) ||
      !bench::MeasureStageTimes(StagesCommand(skin), bare_file, kStageRuns,
                                &measurement->without_texts)) {
    return false;
  }
  const bench::StageTimes& bare = measurement->without_texts;
  measurement->text_ms = (with_texts.build + with_texts.layout + with_texts.paint) -
                         (bare.build + bare.layout + bare.paint);
  // The encoder's share belongs to the picture with its texts.
  measurement->without_texts.encode = with_texts.encode;
  measurement->has_steps = true;
  return true;
}

// Prints the document's rows; false when it misses a target.
bool PrintDocument(const bench::BenchDocument& document, const Measurement& measurement,
                   double start_ms) {
  const Comparison& whole = measurement.whole;
  std::printf("%-36s %8.1fms %8.1fms %6.2fx %6.2fx %8.1f ", document.name.c_str(), whole.cpu_ms,
              whole.other_cpu_ms, whole.cpu_ratio, whole.wall_ms / whole.other_wall_ms,
              whole.peak_mib);
  bool met = true;
  if (document.max_cpu_ratio > 0) {
    const bool fast = whole.cpu_ratio <= document.max_cpu_ratio;
    met = met && fast;
    std::printf(" cpu <= %.1fx %s", document.max_cpu_ratio, fast ? "ok" : "MISSED");
  }
  const bool small = whole.peak_mib < kMaxPeakMiB;
  met = met && small;
  std::printf(" peak < %.0f MiB %s\n", kMaxPeakMiB, small ? "ok" : "MISSED");
  if (!measurement.has_steps) return met;

  const bench::StageTimes& steps = measurement.without_texts;
  const std::pair<const char*, double> shares[] = {
      {"start", start_ms},    {"build", steps.build},        {"layout", steps.layout},
      {"paint", steps.paint}, {"text", measurement.text_ms}, {"encode", steps.encode},
  };
  double rest = whole.cpu_ms;
  std::printf("%-4s", "");
  for (const auto& [name, ms] : shares) {
    std::printf(" %s %.0f%% (%.1fms)", name, 100 * ms / whole.cpu_ms, ms);
    rest -= ms;
  }
  std::printf(" rest %.0f%%\n", 100 * rest / whole.cpu_ms);
  return met;
}

// Prints how much of the function order the renderer holds; false below the minimum.
bool PrintFunctionOrderShare(const std::string& renderer) {
  const std::optional<bench::FunctionOrderShare> share =
      bench::MeasureFunctionOrderShare(renderer, FUNCTION_ORDER_FILE);
  if (!share || share->listed == 0) {
    std::printf("function order: the renderer's symbols or %s could not be read: MISSED\n",
                FUNCTION_ORDER_FILE);
    return false;
  }
  const double held = static_cast<double>(share->held) / share->listed;
  const bool current = held >= kMinFunctionOrderShare;
  std::printf(
      "function order: the renderer defines %d of the %d functions listed (%.1f%%) >= %.0f%% %s\n",
      share->held, share->listed, 100 * held, 100 * kMinFunctionOrderShare,
      current ? "ok" : "MISSED (scripts/function-order)");
  return current;
}

int WriteDocuments(const std::string& folder) {
  for (const bench::DocumentSet set : kDocumentSets) {
    for (const bench::BenchDocument& document : set(folder)) {
      const std::string path = folder + "/" + document.id + ".xml";
      if (!WriteFile(path, document.markup)) return 2;
      std::printf("%s\t%s\n", path.c_str(), document.name.c_str());
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  cr_base::CommandLine::Init(argc, argv);
  const cr_base::CommandLine* command_line = cr_base::CommandLine::ForCurrentProcess();
  uifw::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
  if (command_line->HasSwitch(kStagesSwitch)) {
    app::InitResources();
    app::RegisterControlClasses();
    return bench::PrintStageTimesOfStandardInput();
  }
  if (command_line->HasSwitch(kWriteDocumentsSwitch)) {
    return WriteDocuments(command_line->GetSwitchValueASCII(kWriteDocumentsSwitch));
  }

  std::optional<ScopedTempFolder> folder;
  try {
    folder.emplace();
  } catch (const std::system_error& error) {
    std::printf("%s\n", error.what());
    return 2;
  }
  const std::string skin = folder->path().string();
  std::vector<bench::BenchDocument> documents;
  for (const bench::DocumentSet set : kDocumentSets) {
    for (bench::BenchDocument& document : set(skin)) documents.push_back(std::move(document));
  }
  const std::string renderer = command_line->HasSwitch(kRendererSwitch)
                                   ? command_line->GetSwitchValueASCII(kRendererSwitch)
                                   : std::string(SKINSHOT_EXE);
  if (command_line->HasSwitch(kSamePixelsAsSwitch)) {
    return bench::SamePixels(documents, skin, renderer,
                             command_line->GetSwitchValueASCII(kSamePixelsAsSwitch))
               ? 0
               : 1;
  }
  const bool own_renderer = renderer == SKINSHOT_EXE;
  // The reference on the settings page's picture is the probe: work of the kind timed here.
  const bench::CpuChoice cpu = bench::PinToQuickestCpu([] {
    const bench::ProcessRun run = bench::RunProcess(ReferenceCommand(1200, 800), {});
    return run.ok ? run.cpu_ms : -1;
  });

  const std::string one_pixel = skin + "/one_pixel.xml";
  Comparison start_up;
  if (own_renderer &&
      (!WriteFile(one_pixel,
                  "<Window size=\"1,1\"><VerticalLayout bkcolor=\"#FF000000\"/></Window>") ||
       !Compare(RendererCommand(renderer, skin), one_pixel, {EMPTY_PROGRAM_EXE}, &start_up))) {
    std::printf("start-up: the renderer or the empty program failed\n");
    return 2;
  }
  std::vector<Measurement> measurements(documents.size());
  for (size_t i = 0; i < documents.size(); ++i) {
    if (!Measure(documents[i], renderer, own_renderer, skin, &measurements[i])) {
      std::printf("%s: the renderer, the reference or the step timing failed\n",
                  documents[i].name.c_str());
      return 2;
    }
  }
  const bool hostile_within_budgets = !own_renderer || bench::RunHostileDocuments(skin);

  std::printf("\n%-36s %10s %10s %7s %7s %8s  %s\n", "document", "cpu", "reference", "ratio",
              "wall", "peak MiB", "targets");
  bool targets_met = true;
  for (size_t i = 0; i < documents.size(); ++i) {
    targets_met = PrintDocument(documents[i], measurements[i], start_up.cpu_ms) && targets_met;
  }
  if (cpu.cpu >= 0) {
    std::printf(
        "every run on cpu %d, the quickest of %d at the 1200x800 reference (%.1fms; the slowest "
        "%.1fms)\n",
        cpu.cpu, cpu.candidates, cpu.quickest_ms, cpu.slowest_ms);
  } else {
    std::printf("runs on any cpu: the bench could not pin itself to one\n");
  }
  if (!own_renderer) {
    std::printf("%s: whole runs only, medians of %d alternating with the reference\n",
                renderer.c_str(), kRuns);
    return targets_met ? 0 : 1;
  }
  const double added = start_up.cpu_ms - start_up.other_cpu_ms;
  const bool quick_start = added <= kMaxStartUpMs;
  std::printf(
      "start-up: 1x1 render cpu %.2fms (wall %.2fms, peak %.1f MiB); the empty program linked "
      "the same way cpu %.2fms (wall %.2fms); added %.2fms <= %.0fms %s\n",
      start_up.cpu_ms, start_up.wall_ms, start_up.peak_mib, start_up.other_cpu_ms,
      start_up.other_wall_ms, added, kMaxStartUpMs, quick_start ? "ok" : "MISSED");
  const bool order_current = PrintFunctionOrderShare(renderer);
  std::printf(
      "cpu and reference: medians of the user+system times of %d whole runs alternating with "
      "the reference; ratio: the median of the pairs' ratios; wall: the ratio of the median wall "
      "times. Shares of a run's cpu: start is the 1x1 render, the steps are medians of %d cold "
      "runs in a process each, text is what the texts add to building, layout and painting\n",
      kRuns, kStageRuns);
  return targets_met && quick_start && order_current && hostile_within_budgets ? 0 : 1;
}
