// Hostile documents: small markup that would take minutes or gigabytes without the renderer's
// bounds, each rendered by the program in a bounded process, with its figures and budget.
#include "bench/hostile_documents.h"

#include <fcntl.h>
#include <spawn.h>
#include <stb_image_write.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/strings/stringprintf.h"

extern char** environ;

namespace bench {
namespace {

// Bounds of each run: far above what a bounded rendering needs.
constexpr rlim_t kMaxAddressSpace = rlim_t{6} << 30;
constexpr rlim_t kMaxCpuSeconds = 60;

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

struct Outcome {
  bool ended = false;  // exited by itself, not killed at a bound
  int exit_code = -1;
  bool png = false;
  double wall_ms = 0;
  double cpu_ms = 0;
  double peak_mib = 0;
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
      {"1 MB <Label> text", Window("", "<Label text=\"" + MegabyteOfWords() + "\"/>"), 2000,
       true},
      {"1 MB word-wrapped <Text>",
       Window("", "<Text text=\"" + MegabyteOfWords() + "\"/>"), 5000, true},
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
  };
}

// The files the documents name: a file that includes itself and 100000 names of one image.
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
  return true;
}

double Milliseconds(const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; }

Outcome Run(const HostileDocument& document, const std::string& folder) {
  Outcome outcome;
  const std::string input = folder + "/hostile_input.xml";
  const std::string output = folder + "/hostile_output.txt";
  std::ofstream(input, std::ios::binary) << document.markup;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string program = SKINSHOT_EXE;
  std::string skin_switch = "--skin_path=" + folder;
  char* argv[] = {program.data(), skin_switch.data(), nullptr};
  std::vector<std::string> env_strings;
  for (char** entry = environ; *entry != nullptr; ++entry) env_strings.push_back(*entry);
  if (document.env[0] != '\0') env_strings.push_back(document.env);
  std::vector<char*> envp;
  for (std::string& entry : env_strings) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return outcome;
  const rlimit memory = {kMaxAddressSpace, kMaxAddressSpace};
  const rlimit cpu = {kMaxCpuSeconds, kMaxCpuSeconds};
  prlimit(pid, RLIMIT_AS, &memory, nullptr);
  prlimit(pid, RLIMIT_CPU, &cpu, nullptr);
  int status = 0;
  rusage usage = {};
  if (wait4(pid, &status, 0, &usage) != pid) return outcome;
  outcome.wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  outcome.cpu_ms = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
  outcome.peak_mib = usage.ru_maxrss / 1024.0;
  outcome.ended = WIFEXITED(status);
  outcome.exit_code = outcome.ended ? WEXITSTATUS(status) : -1;
  std::ifstream printed(output, std::ios::binary);
  std::string head(12, '\0');
  printed.read(head.data(), static_cast<std::streamsize>(head.size()));
  // "iVBORw0KGgo" is the base64 text of the PNG signature.
  outcome.png = head.compare(0, 11, "iVBORw0KGgo") == 0;
  unlink(input.c_str());
  unlink(output.c_str());
  return outcome;
}

void RemoveFiles(const std::string& folder) {
  for (int i = 0; i < 100000; ++i) unlink((folder + "/img/" + std::to_string(i) + ".png").c_str());
  rmdir((folder + "/img").c_str());
  unlink((folder + "/self.xml").c_str());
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
    const bool ending_ok = outcome.ended && (document.png ? outcome.exit_code == 0 && outcome.png
                                                          : outcome.exit_code == 1 && !outcome.png);
    const bool time_ok = outcome.cpu_ms <= document.budget_ms;
    within_budgets = within_budgets && ending_ok && time_ok;
    const char* result = !outcome.ended ? "killed" : outcome.png ? "png" : "error";
    std::printf("%-40s %8.0fms %8.0fms %10.1f %8s  cpu <= %.0f ms %s, %s %s\n", document.name,
                outcome.wall_ms, outcome.cpu_ms, outcome.peak_mib, result, document.budget_ms,
                time_ok ? "ok" : "EXCEEDED", document.png ? "png" : "error exit",
                ending_ok ? "ok" : "FAILED");
  }
  RemoveFiles(folder);
  return within_budgets;
}

}  // namespace bench
