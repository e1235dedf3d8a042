// Hostile documents: small markup that would take minutes or gigabytes without the renderer's
// bounds, each rendered by the program in a bounded process, with its figures and budget.
#include "bench/hostile_documents.h"

#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/strings/stringprintf.h"
#include "bench/process_run.h"
#include "platform/fonts/tests/font_collection_test_util.h"

namespace bench {
namespace {

// Bounds of each run: far above what a bounded rendering needs.
constexpr rlim_t kMaxAddressSpace = rlim_t{6} << 30;
constexpr rlim_t kMaxCpuSeconds = 60;
// The memory every run must stay within.
constexpr double kMaxPeakMib = 1536;

struct HostileDocument {
  const char* name;
  std::string markup;
  // CPU time (user and system) the whole process may take.
  double budget_ms;
  // The expected ending: a PNG, or the error exit.
  bool png;
  // Environment entry for the run ("" for none).
  const char* env = "";
};

std::string Repeat(int times, const std::function<std::string(int)>& item) {
  std::string text;
  for (int i = 0; i < times; ++i) text += item(i);
  return text;
}

std::string Window(const std::string& resources, const std::string& body) {
  return "<Window size=\"120,80\">" + resources + "<VerticalLayout bkcolor=\"#FFFFFFFF\">" + body +
         "</VerticalLayout></Window>";
}

// A megabyte of short words, so that text layout has lines to break.
std::string MegabyteOfWords() {
  return Repeat((1 << 20) / 8, [](int i) { return i % 2 ? std::string("lorem 7 ") : "ipsum 9 "; });
}

// Float controls over a window of 8192 x 8192, each as large as the window.
std::string LayersOver8192(int count, const std::string& attributes) {
  return "<Window size=\"8192,8192\"><VerticalLayout bkcolor=\"#FFFFFFFF\">" +
         Repeat(count,
                [&](int) {
                  return "<Control float=\"true\" pos=\"0,0,8192,8192\" " + attributes + "/>";
                }) +
         "</VerticalLayout></Window>";
}

std::vector<HostileDocument> Documents() {
  const int n = 100000;
  return {
      {"100000 <Default>",
       Window(Repeat(n,
                     [](int i) {
                       return cr_base::StringPrintf(
                           "<Default name=\"Class%d\" value=\"height=&quot;4&quot;\"/>", i);
                     }),
              "<Label text=\"x\"/>"),
       2000, true},
      {"100000 <Style>",
       Window(Repeat(n,
                     [](int i) {
                       return cr_base::StringPrintf(
                           "<Style name=\"s%d\" value=\"height=&quot;4&quot;\"/>", i);
                     }),
              "<Label style=\"s99999\"/>"),
       2000, true},
      {"100000 <Image> (one file, linked)",
       Window(
           Repeat(n,
                  [](int i) { return cr_base::StringPrintf("<Image name=\"img/%d.png\"/>", i); }),
           "<Control bkimage=\"img/7.png\"/>"),
       2000, true},
      {"100000 selected options, one group",
       Window(
           "",
           Repeat(n, [](int) { return std::string("<Option group=\"g\" selected=\"true\"/>"); })),
       2000, true},
      {"10000 <Font> at 150 %",
       Window(Repeat(10000,
                     [](int i) {
                       return cr_base::StringPrintf("<Font id=\"%d\" name=\"Tahoma\" size=\"%d\"/>",
                                                    i, 10 + i % 20);
                     }),
              "<Label text=\"x\" font=\"5\"/>"),
       2000, true, "SKINSHOT_DPI=144"},
      {"1 MB <Label> text", Window("", "<Label text=\"" + MegabyteOfWords() + "\"/>"), 2000, true},
      {"1 MB word-wrapped <Text>", Window("", "<Text text=\"" + MegabyteOfWords() + "\"/>"), 5000,
       true},
      {"Include count 1000000, inline source",
       Window("",
              "<Include source=\"&lt;Window&gt;&lt;Label/&gt;&lt;/Window&gt;\" "
              "count=\"1000000\"/>"),
       5000, true},
      {"file including itself 3 times", Window("", "<Include source=\"self.xml\" count=\"3\"/>"),
       10000, true},
      {"16384 x 16384 window",
       "<Window size=\"16384,16384\"><VerticalLayout bkcolor=\"#FFFF0000\"/></Window>", 1000,
       false},
      {"font collection of 60000 faces",
       Window("<Import fontfile=\"faces.ttc\"/>", "<Label text=\"Wave\" font=\"-1\"/>"), 5000,
       true},
      {"64 font collections of 1000 faces",
       Window(Repeat(64,
                     [](int i) {
                       return cr_base::StringPrintf("<Import fontfile=\"faces%d.ttc\"/>", i);
                     }),
              "<Label text=\"Wave\"/>"),
       5000, true},
      {"30 faded stretched images, 8192 x 8192",
       LayersOver8192(30, "bkimage=\"file='img/0.png' fade='128'\""), 5000, true},
      {"30 images of 4700 x 4700, 8192 x 8192", LayersOver8192(30, "bkimage=\"large.png\""), 5000,
       true},
      {"image text of 1000000 pairs",
       Window("", "<Control bkimage=\"file='img/0.png' " +
                      Repeat(1000000, [](int) { return std::string("dest='0,0,1,1' "); }) + "\"/>"),
       2500, true},
  };
}

constexpr int kFontCollections = 64;

// Font collections made of the installed font: one of 60000 faces, and 64 of 1000 faces that
// are each other bytes.
bool WriteFontCollections(const std::string& folder) {
  std::ifstream in(platform_fonts::kInstalledFontPath, std::ios::binary);
  const std::string font((std::istreambuf_iterator<char>(in)), {});
  const std::string large = platform_fonts::FontCollection(font, 60000);
  if (large.empty()) return false;
  std::ofstream(folder + "/faces.ttc", std::ios::binary) << large;
  const std::string collection = platform_fonts::FontCollection(font, 1000);
  for (int i = 0; i < kFontCollections; ++i) {
    std::ofstream(folder + "/faces" + std::to_string(i) + ".ttc", std::ios::binary)
        << collection << i;
  }
  return true;
}

// The files the documents name: a file that includes itself, 100000 names of one image, an
// image of 4700 x 4700 and font collections.
bool WriteFiles(const std::string& folder) {
  std::ofstream(folder + "/self.xml")
      << "<Window><Control/><Include source=\"self.xml\" count=\"3\"/></Window>";
  const std::string images = folder + "/img";
  if (mkdir(images.c_str(), 0755) != 0) return false;
  const unsigned char pixel[4] = {255, 0, 0, 255};
  const std::string first = images + "/0.png";
  if (stbi_write_png(first.c_str(), 1, 1, 4, pixel, 4) == 0) return false;
  for (int i = 1; i < 100000; ++i) {
    if (symlink("0.png", (images + "/" + std::to_string(i) + ".png").c_str()) != 0) return false;
  }
  constexpr int kLargeSide = 4700;
  const std::vector<unsigned char> green(size_t{kLargeSide} * kLargeSide * 3, 0);
  const std::string large = folder + "/large.png";
  if (stbi_write_png(large.c_str(), kLargeSide, kLargeSide, 3, green.data(), kLargeSide * 3) == 0) {
    return false;
  }
  return WriteFontCollections(folder);
}

struct Outcome {
  ProcessRun run;
  bool png = false;
  // Nothing written to standard error.
  bool quiet = false;
};

Outcome Run(const HostileDocument& document, const std::string& folder) {
  ProcessOptions options;
  options.input_file = folder + "/hostile_input.xml";
  options.output_file = folder + "/hostile_output.txt";
  options.extra_env = document.env;
  options.max_address_space = kMaxAddressSpace;
  options.max_cpu_seconds = kMaxCpuSeconds;
  std::ofstream(options.input_file, std::ios::binary) << document.markup;
  options.error_file = folder + "/hostile_errors.txt";
  Outcome outcome;
  outcome.run = RunProcess({SKINSHOT_EXE, "--skin_path=" + folder}, options);
  std::ifstream printed(options.output_file, std::ios::binary);
  std::string head(12, '\0');
  printed.read(head.data(), static_cast<std::streamsize>(head.size()));
  // "iVBORw0KGgo" is the base64 text of the PNG signature.
  outcome.png = head.compare(0, 11, "iVBORw0KGgo") == 0;
  struct stat errors = {};
  outcome.quiet = stat(options.error_file.c_str(), &errors) == 0 && errors.st_size == 0;
  unlink(options.input_file.c_str());
  unlink(options.output_file.c_str());
  unlink(options.error_file.c_str());
  return outcome;
}

void RemoveFiles(const std::string& folder) {
  for (int i = 0; i < 100000; ++i) unlink((folder + "/img/" + std::to_string(i) + ".png").c_str());
  rmdir((folder + "/img").c_str());
  unlink((folder + "/self.xml").c_str());
  unlink((folder + "/large.png").c_str());
  unlink((folder + "/faces.ttc").c_str());
  for (int i = 0; i < kFontCollections; ++i) {
    unlink((folder + "/faces" + std::to_string(i) + ".ttc").c_str());
  }
}

}  // namespace

bool RunHostileDocuments(const std::string& folder) {
  if (!WriteFiles(folder)) {
    std::printf("hostile documents: the files could not be written\n");
    RemoveFiles(folder);
    return false;
  }
  std::printf("\n%-40s %10s %10s %10s %8s  %s\n", "hostile document", "wall", "cpu", "peak MiB",
              "result", "budget");
  bool within_budgets = true;
  for (const HostileDocument& document : Documents()) {
    const Outcome outcome = Run(document, folder);
    const ProcessRun& run = outcome.run;
    const bool ending_ok =
        run.ended && outcome.quiet &&
        (document.png ? run.exit_code == 0 && outcome.png : run.exit_code == 1 && !outcome.png);
    const bool time_ok = run.cpu_ms <= document.budget_ms;
    const bool memory_ok = run.peak_mib <= kMaxPeakMib;
    within_budgets = within_budgets && ending_ok && time_ok && memory_ok;
    const char* result = !run.ended ? "killed" : outcome.png ? "png" : "error";
    std::printf(
        "%-40s %8.0fms %8.0fms %10.1f %8s  cpu <= %.0f ms %s, peak <= %.0f MiB %s, %s%s %s\n",
        document.name, run.wall_ms, run.cpu_ms, run.peak_mib, result, document.budget_ms,
        time_ok ? "ok" : "EXCEEDED", kMaxPeakMib, memory_ok ? "ok" : "EXCEEDED",
        document.png ? "png" : "error exit", outcome.quiet ? "" : " (standard error written)",
        ending_ok ? "ok" : "FAILED");
  }
  RemoveFiles(folder);
  return within_budgets;
}

}  // namespace bench
