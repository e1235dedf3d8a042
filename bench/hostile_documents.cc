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
#include "platform/image/tests/image_files_test_util.h"

namespace bench {
namespace {

// Bounds of each run: far above what a bounded rendering needs.
constexpr rlim_t kMaxAddressSpace = rlim_t{6} << 30;
// Well above the largest budget of 10000 ms, so a run that is merely too slow can still finish and
// show its real time.
constexpr rlim_t kMaxCpuSeconds = 60;
// The side of a large image that compresses to a few kilobytes, and the size of the sparse
// files made of it.
constexpr int kLargeImageSide = 4700;
// Ten such files have a nominal size of 2.5 GB, but the part added by truncate is a hole that
// takes up little disk space where the file system supports holes.
constexpr off_t kSparseFileBytes = 250'000'000;

// The memory every run must stay within.
constexpr double kPeakBudgetMiB = 1536;

// Filled by position in Documents(), so the order of the fields matters. An entry with empty
// markup must have `make`, because Run calls it without a test.
struct HostileDocument {
  const char* name;
  std::string markup;
  // CPU time (user and system) the whole process may take.
  double budget_ms;
  // The expected ending: a PNG, or the error exit.
  bool png;
  // Environment entry for the run ("" for none).
  const char* env = "";
  // Makes the markup when `markup` is empty: a large document is made only for its run, so
  // that this program's own memory stays out of the figures of the runs it starts.
  std::function<std::string()> make = nullptr;
};

// The item gets its index, from 0 to times - 1, so that entries can have different names or
// values.
std::string Repeat(int times, const std::function<std::string(int)>& item) {
  std::string text;
  for (int i = 0; i < times; ++i) text += item(i);
  return text;
}

std::string Window(const std::string& resources, const std::string& body) {
  return "<Window size=\"120,80\">" + resources + "<VerticalLayout bkcolor=\"#FFFFFFFF\">" + body +
         "</VerticalLayout></Window>";
}

// The text goes into a double-quoted attribute as it is, so it must hold no quote, ampersand or
// less-than sign.
std::string Text(const char* control, const std::string& text) {
  return Window("", std::string("<") + control + " text=\"" + text + "\"/>");
}

// "a" and `marks` combining acute accents: one cluster for the shaper.
std::string StackedMarks(int marks) {
  // Each mark is two bytes of UTF-8, so 5,000,000 marks make a text of 10,000,001 bytes.
  std::string text = "a";
  for (int i = 0; i < marks; ++i) text += "\xCC\x81";
  return text;
}

// Left-to-right and right-to-left words by turns: a change of direction every three characters.
std::string MixedDirectionWords(size_t bytes) {
  // One round is 8 bytes but 6 characters: two Latin letters and a space, then two Hebrew letters
  // of two bytes each and a space. 9,750,000 bytes are thus 1,218,750 rounds.
  const std::string words = "ab \xD7\x90\xD7\x91 ";
  std::string text;
  while (text.size() < bytes) text += words;
  return text;
}

std::string Repeated(const std::string& item, size_t bytes) {
  std::string text;
  // The loop adds whole items and may pass `bytes` by less than one item; the extra room avoids a
  // reallocation at the end. With the 27-byte lorem ipsum item, 10,000,000 bytes become 370,371
  // items or 10,000,017 bytes.
  text.reserve(bytes + item.size());
  while (text.size() < bytes) text += item;
  return text;
}

// A megabyte of short words, so that text layout has lines to break.
std::string MegabyteOfWords() {
  // Both words are 8 bytes with their spaces, so 131,072 items make exactly 1 MiB. Changing their
  // length changes the size.
  return Repeat((1 << 20) / 8, [](int i) { return i % 2 ? std::string("lorem 7 ") : "ipsum 9 "; });
}

// Float controls over a window of 8192 x 8192, each as large as the window.
std::string LayersOver8192(int count, const std::string& attributes) {
  return "<Window size=\"8192,8192\"><VerticalLayout bkcolor=\"#FFFFFFFF\">" +
         Repeat(count,
                [&](int) {
                  // Each layer covers 67,108,864 pixels, so 30 of them ask for about 2 billion
                  // pixels of drawing from a short markup.
                  return "<Control float=\"true\" pos=\"0,0,8192,8192\" " + attributes + "/>";
                }) +
         "</VerticalLayout></Window>";
}

// Each entry gives name, markup, CPU budget in milliseconds and expected ending, then the optional
// environment and maker. The files the entries name must be written by WriteFiles and deleted by
// RemoveFiles, so a new file needs a change in all three places.
std::vector<HostileDocument> Documents() {
  const int n = 100000;
  return {
      {"100000 <Default>",
       Window(Repeat(n,
                     [](int i) {
                       // The value is itself a list of attributes, so its inner quotes are written
                       // as &quot; to keep the outer attribute whole.
                       return cr_base::StringPrintf(
                           "<Default name=\"Class%d\" value=\"height=&quot;4&quot;\"/>", i);
                     }),
              "<Label text=\"x\"/>"),
       2000, true},
      {"100000 <Style>",
       Window(Repeat(n,
                     [](int i) {
                       // The names run from s0 to s99999 and the label uses the last, so dropping
                       // the end of the list would leave it without its style.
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
                       // The ids all differ while the sizes repeat from 10 to 29: 10000 fonts, but
                       // only 20 distinct sizes of one face.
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
      {"4 MB included document, count 40", Window("", "<Include source=\"big.xml\" count=\"40\"/>"),
       5000, true},
      {"4 MB included document, count 10000",
       Window("", "<Include source=\"big.xml\" count=\"10000\"/>"), 5000, true},
      {"two documents including each other",
       Window("", "<Include source=\"ping.xml\" count=\"10000\"/>"), 5000, true},
      {"40 masks of one 4700 x 4700 PNG",
       Window(Repeat(40,
                     [](int i) {
                       // The last two digits run from 10 to 37 in hexadecimal, so the 40 masks all
                       // differ and each entry asks for another variant of the same picture.
                       return cr_base::StringPrintf("<Image name=\"p.png\" mask=\"#FF0000%02X\"/>",
                                                    0x10 + i);
                     }),
              "<Control bkimage=\"p.png\"/>"),
       5000, true},
      {"10 sparse image files of 250 MB",
       Window("", Repeat(10,
                         [](int i) {
                           return cr_base::StringPrintf("<Control bkimage=\"sparse%d.png\"/>", i);
                         })),
       5000, true},
      {"10 Rings of one 250 MB file",
       Window("", Repeat(10, [](int) { return std::string("<Ring bkimage=\"sparse0.png\"/>"); })),
       5000, true},
      {"a + 65536 combining marks <Label>", "", 5000, true, "",
       [] { return Text("Label", StackedMarks(65536)); }},
      {"a + 262144 combining marks <Label>", "", 5000, true, "",
       [] { return Text("Label", StackedMarks(262144)); }},
      {"a + 5M combining marks <Text>", "", 5000, true, "",
       [] { return Text("Text", StackedMarks(5'000'000)); }},
      {"a + 5M combining marks <RichEdit>", "", 5000, true, "",
       [] { return Text("RichEdit", StackedMarks(5'000'000)); }},
      {"2 MB LTR and RTL words <Text>", "", 5000, true, "",
       [] { return Text("Text", MixedDirectionWords(2 << 20)); }},
      {"9.3 MB LTR and RTL words <Text>", "", 5000, true, "",
       [] { return Text("Text", MixedDirectionWords(9'750'000)); }},
      {"9.3 MB LTR and RTL words <RichEdit>", "", 5000, true, "",
       [] { return Text("RichEdit", MixedDirectionWords(9'750'000)); }},
      {"one 4 MB word <Text>", "", 5000, true, "",
       [] { return Text("Text", std::string(4 << 20, 'x')); }},
      {"one 15 MB word <Text>", "", 5000, true, "",
       [] { return Text("Text", std::string(15 << 20, 'x')); }},
      {"15 MB of 'word ' <Text>", "", 5000, true, "",
       [] { return Text("Text", Repeated("word ", 15 << 20)); }},
      {"15 MB without spaces <RichEdit>", "", 5000, true, "",
       [] { return Text("RichEdit", std::string(15 << 20, 'x')); }},
      {"7.8 million short lines <RichEdit>", "", 5000, true, "",
       [] { return Text("RichEdit", Repeated("a\n", 15'600'000)); }},
      {"10 MB of words <RichEdit>", "", 2500, true, "",
       [] { return Text("RichEdit", Repeated("lorem ipsum dolor sit amet ", 10'000'000)); }},
      {"16384 x 16384 window",
       "<Window size=\"16384,16384\"><VerticalLayout bkcolor=\"#FFFF0000\"/></Window>", 1000,
       false},
      {"font collection of 60000 faces",
       Window("<Import fontfile=\"faces.ttc\"/>", "<Label text=\"Wave\" font=\"-1\"/>"), 5000,
       true},
      {"64 font collections of 1000 faces",
       Window(Repeat(64,
                     [](int i) {
                       // The numbers 0 to 63 must stay within kFontCollections, which sets how
                       // many of these files are written.
                       return cr_base::StringPrintf("<Import fontfile=\"faces%d.ttc\"/>", i);
                     }),
              "<Label text=\"Wave\"/>"),
       5000, true},
      {"30 faded stretched images, 8192 x 8192",
       LayersOver8192(30, "bkimage=\"file='img/0.png' fade='128'\""), 5000, true},
      {"30 images of 4700 x 4700, 8192 x 8192", LayersOver8192(30, "bkimage=\"p.png\""), 5000,
       true},
      {"image text of 1000000 pairs",
       Window("", "<Control bkimage=\"file='img/0.png' " +
                      Repeat(1000000, [](int) { return std::string("dest='0,0,1,1' "); }) + "\"/>"),
       2500, true},
  };
}

// Shared by the writing and the removal, so that no collection is left behind.
constexpr int kFontCollections = 64;

// Font collections made of the installed font: one of 60000 faces, and 64 of 1000 faces that
// are each other bytes.
bool WriteFontCollections(const std::string& folder) {
  std::ifstream in(platform_fonts::kInstalledFontPath, std::ios::binary);
  const std::string font((std::istreambuf_iterator<char>(in)), {});
  const std::string large = platform_fonts::FontCollection(font, 60000);
  // An empty collection counts as a failure and stops the preparation before any collection is
  // written.
  if (large.empty()) return false;
  std::ofstream(folder + "/faces.ttc", std::ios::binary) << large;
  const std::string collection = platform_fonts::FontCollection(font, 1000);
  // The index is written after the collection as text, 0 to 63, so no two files have equal bytes
  // although they hold the same faces.
  for (int i = 0; i < kFontCollections; ++i) {
    std::ofstream(folder + "/faces" + std::to_string(i) + ".ttc", std::ios::binary)
        << collection << i;
  }
  return true;
}

// The files the documents name: a file that includes itself, 100000 names of one image, a
// document of 4 MB, two documents that include each other, a large image, sparse files of 250
// MB that start with it and font collections.
bool WriteFiles(const std::string& folder) {
  // Each level multiplies the work by 3: 3 copies, then 9, then 27, with no end of its own.
  std::ofstream(folder + "/self.xml")
      << "<Window><Control/><Include source=\"self.xml\" count=\"3\"/></Window>";
  // 500,000 items of 8 bytes make the 4 MB of text.
  std::ofstream(folder + "/big.xml")
      << "<Window><Label text=\"" << Repeat(4'000'000 / 8, [](int) { return "lorem 7 "; })
      << "\"/></Window>";
  // Grows faster than self.xml: the document's 10000 copies of ping.xml ask for 1,000,000 of
  // pong.xml, and those for 100,000,000 of ping.xml.
  std::ofstream(folder + "/ping.xml")
      << "<Window><Control/><Include source=\"pong.xml\" count=\"100\"/></Window>";
  std::ofstream(folder + "/pong.xml")
      << "<Window><Control/><Include source=\"ping.xml\" count=\"100\"/></Window>";
  // A blue picture of 4700 x 4700 in a few kilobytes.
  std::ofstream(folder + "/p.png", std::ios::binary)
      << image_files::ZeroPng(kLargeImageSide, 3, 1, std::string("\0\0\xC8", 3));
  for (int i = 0; i < 10; ++i) {
    const std::string sparse = folder + "/sparse" + std::to_string(i) + ".png";
    std::ifstream large(folder + "/p.png", std::ios::binary);
    // The temporary stream closes at the end of the statement, so the picture is in the file
    // before truncate extends it. The extension reads as zeros after the PNG's own bytes, so the
    // file still begins with a whole picture.
    std::ofstream(sparse, std::ios::binary) << large.rdbuf();
    if (truncate(sparse.c_str(), kSparseFileBytes) != 0) return false;
  }
  const std::string images = folder + "/img";
  // Fails if the folder already exists, so the links below start from an empty one; on failure the
  // caller runs RemoveFiles.
  if (mkdir(images.c_str(), 0755) != 0) return false;
  const unsigned char pixel[4] = {255, 0, 0, 255};
  const std::string first = images + "/0.png";
  if (stbi_write_png(first.c_str(), 1, 1, 4, pixel, 4) == 0) return false;
  for (int i = 1; i < 100000; ++i) {
    // The target is relative to the link's own folder, so it holds whatever path `folder` is given
    // as. All 99,999 links lead to the one file 0.png.
    if (symlink("0.png", (images + "/" + std::to_string(i) + ".png").c_str()) != 0) return false;
  }
  return WriteFontCollections(folder);
}

struct Outcome {
  ProcessRun run;
  // Judged by the start of the output alone; the picture is not decoded.
  bool png = false;
  bool quiet = false;  // nothing on standard error
};

// Writes the markup to a file that becomes the child's standard input, runs the renderer under the
// bounds, and judges the ending from the two output files. The file names are the same for each
// run, so runs must follow one another and not overlap.
Outcome Run(const HostileDocument& document, const std::string& folder) {
  ProcessOptions options;
  options.input_file = folder + "/hostile_input.xml";
  options.output_file = folder + "/hostile_output.txt";
  options.error_file = folder + "/hostile_errors.txt";
  options.extra_env = document.env;
  options.max_address_space = kMaxAddressSpace;
  options.max_cpu_seconds = kMaxCpuSeconds;
  // A made document lives only until the end of this statement, and the stream closes there too,
  // so the input is complete and the large text released before the child starts.
  std::ofstream(options.input_file, std::ios::binary)
      << (document.markup.empty() ? document.make() : document.markup);
  Outcome outcome;
  outcome.run = RunProcess({SKINSHOT_EXE, "--skin_path=" + folder}, options);
  std::ifstream printed(options.output_file, std::ios::binary);
  // Starts as zeros, so a shorter output leaves some in place and fails the comparison. Eleven
  // characters are the most the signature settles: its 64 bits fill ten, and the eleventh adds two
  // zero bits from the chunk length that follows.
  std::string head(12, '\0');
  printed.read(head.data(), static_cast<std::streamsize>(head.size()));
  // "iVBORw0KGgo" is the base64 text of the PNG signature.
  outcome.png = head.compare(0, 11, "iVBORw0KGgo") == 0;
  std::ifstream errors(options.error_file, std::ios::binary);
  // Looking at the first byte is enough: end of file at once means that nothing was written.
  outcome.quiet = errors.peek() == std::ifstream::traits_type::eof();
  unlink(options.input_file.c_str());
  unlink(options.output_file.c_str());
  unlink(options.error_file.c_str());
  return outcome;
}

// Ignores the results of the calls, so it also clears up after a WriteFiles that stopped halfway.
// The images go first because rmdir removes only an empty folder.
void RemoveFiles(const std::string& folder) {
  for (int i = 0; i < 100000; ++i) unlink((folder + "/img/" + std::to_string(i) + ".png").c_str());
  rmdir((folder + "/img").c_str());
  for (const char* name : {"self.xml", "big.xml", "ping.xml", "pong.xml", "p.png"}) {
    unlink((folder + "/" + name).c_str());
  }
  unlink((folder + "/faces.ttc").c_str());
  for (int i = 0; i < kFontCollections; ++i) {
    unlink((folder + "/faces" + std::to_string(i) + ".ttc").c_str());
  }
  for (int i = 0; i < 10; ++i) unlink((folder + "/sparse" + std::to_string(i) + ".png").c_str());
}

}  // namespace

// Prepares the files once for all documents, then runs and judges these one at a time. The files
// are removed on both ways out, including after a failed preparation.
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
    // A PNG document must exit with 0 and print a PNG; the other kind must exit with 1 and print
    // none. Either way a signal or any text on standard error makes the ending wrong.
    const bool ending_ok =
        run.ended && outcome.quiet &&
        (document.png ? run.exit_code == 0 && outcome.png : run.exit_code == 1 && !outcome.png);
    const bool time_ok = run.cpu_ms <= document.budget_ms;
    const bool memory_ok = run.peak_mib <= kPeakBudgetMiB;
    // Only gathers the verdict; the loop goes on after a failure, so the table covers every
    // document.
    within_budgets = within_budgets && ending_ok && time_ok && memory_ok;
    // A process ended by a signal, as by the CPU bound, shows as killed even if it had already
    // printed the start of a PNG.
    const char* result = !run.ended ? "killed" : outcome.png ? "png" : "error";
    std::printf(
        "%-40s %8.0fms %8.0fms %10.1f %8s  cpu <= %.0f ms %s, peak <= %.0f MiB %s, %s%s %s\n",
        document.name, run.wall_ms, run.cpu_ms, run.peak_mib, result, document.budget_ms,
        time_ok ? "ok" : "EXCEEDED", kPeakBudgetMiB, memory_ok ? "ok" : "EXCEEDED",
        document.png ? "png" : "error exit", outcome.quiet ? "" : " (standard error written)",
        ending_ok ? "ok" : "FAILED");
  }
  RemoveFiles(folder);
  return within_budgets;
}

}  // namespace bench
