// Timing the steps of one rendering in a child process, and the markup without its texts.
#include "bench/stage_times.h"

#include <time.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <sstream>
#include <vector>

#include "app/markup_rendering.h"
#include "bench/median.h"
#include "bench/process_run.h"

namespace bench {
namespace {

// CPU time of the whole process (every thread), in milliseconds.
double ProcessCpuMs() {
  timespec now = {};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

}  // namespace

int PrintStageTimesOfStandardInput() {
  // The clock runs on from the start of the process, so a step's time is the difference of two
  // neighbouring readings. This first one leaves out starting the program, and is taken before the
  // input is read so that reading counts as building.
  const double start = ProcessCpuMs();
  std::string input(std::istreambuf_iterator<char>(std::cin), {});
  app::MarkupRendering rendering;
  std::string text;
  if (!rendering.Parse(std::move(input), &text) || !rendering.Build()) return 1;
  const double built = ProcessCpuMs();
  if (!rendering.Layout()) return 1;
  const double laid_out = ProcessCpuMs();
  if (!rendering.Paint()) return 1;
  const double painted = ProcessCpuMs();
  if (!rendering.Encode(&text)) return 1;
  const double encoded = ProcessCpuMs();
  // MeasureStageTimes reads these four numbers back by position, so their order must change in
  // both places together.
  std::printf("%f %f %f %f\n", built - start, laid_out - built, painted - laid_out,
              encoded - painted);
  return 0;
}

bool MeasureStageTimes(const std::vector<std::string>& command, const std::string& input_file,
                       int runs, StageTimes* medians) {
  std::vector<double> build, layout, paint, encode;
  ProcessOptions options;
  options.input_file = input_file;
  options.output_file = input_file + ".times";
  for (int run = 0; run < runs; ++run) {
    // One failed run ends the whole measurement and leaves *medians untouched.
    if (!RunProcess(command, options).ok) return false;
    std::ifstream printed(options.output_file);
    StageTimes times;
    // Fewer than four numbers fail the extraction, so a partly read run never enters the medians.
    if (!(printed >> times.build >> times.layout >> times.paint >> times.encode)) return false;
    build.push_back(times.build);
    layout.push_back(times.layout);
    paint.push_back(times.paint);
    encode.push_back(times.encode);
  }
  std::remove(options.output_file.c_str());
  *medians = {Median(build), Median(layout), Median(paint), Median(encode)};
  return true;
}

std::string WithoutTexts(const std::string& markup) {
  // The leading space and the "=" right after the name keep attributes such as textcolor from
  // matching. The value runs to the next double quote: text="Open" becomes text="", and the
  // control itself stays.
  static const std::regex kText(" text=\"[^\"]*\"");
  return std::regex_replace(markup, kText, " text=\"\"");
}

}  // namespace bench
