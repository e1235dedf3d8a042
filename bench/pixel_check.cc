// Renders the documents with two programs and compares the decoded pictures.
#include "bench/pixel_check.h"

#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/base64.h"
#include "bench/process_run.h"

namespace bench {
namespace {

// Compares what two programs draw, pixel by pixel, so that PNGs packed differently still count as
// equal. SamePixels writes each document to one input file, Render runs a program on it and turns
// its base64 output into a Picture, and DifferentPixels counts the mismatches. The temporary files
// have fixed names in the skin folder, so two checks must not share a folder at the same time.
struct Picture {
  int width = 0;
  int height = 0;
  // Straight RGBA rows, top to bottom; empty when the run or the decoding failed.
  std::vector<uint8_t> rgba;
};

Picture Render(const std::string& program, const std::string& skin_folder,
               const std::string& input_file) {
  ProcessOptions options;
  options.input_file = input_file;
  options.output_file = skin_folder + "/pixel_check_output.txt";
  const ProcessRun run = RunProcess({program, "--skin_path=" + skin_folder}, options);
  std::ifstream printed(options.output_file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(printed), {}};
  unlink(options.output_file.c_str());
  Picture picture;
  std::string png;
  // A failed run is never decoded, and the empty `rgba` tells the caller.
  if (!run.ok || !cr_base::Base64Decode(text, &png)) return picture;
  int channels = 0;
  // The final 4 asks for four channels whatever the PNG holds, so both pictures have the same
  // layout.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                          static_cast<int>(png.size()), &picture.width,
                                          &picture.height, &channels, 4);
  if (pixels == nullptr) return picture;
  // Starting with size_t keeps the product out of int, which a large picture would overflow.
  picture.rgba.assign(pixels, pixels + size_t{4} * picture.width * picture.height);
  stbi_image_free(pixels);
  return picture;
}

int64_t DifferentPixels(const Picture& first, const Picture& second) {
  // Without a common size all pixels of the first count as different: 100x50 against 100x60 gives
  // 5000. Past this point both buffers have equal length, which the loop relies on.
  if (first.width != second.width || first.height != second.height) {
    return int64_t{first.width} * first.height;
  }
  int64_t different = 0;
  for (size_t i = 0; i < first.rgba.size(); i += 4) {
    // A pixel counts once, however many of its four bytes differ.
    different +=
        std::equal(first.rgba.begin() + i, first.rgba.begin() + i + 4, second.rgba.begin() + i) ? 0
                                                                                                : 1;
  }
  return different;
}

}  // namespace

bool SamePixels(const std::vector<BenchDocument>& documents, const std::string& skin_folder,
                const std::string& renderer, const std::string& other) {
  std::printf("pixels of %s against %s\n", renderer.c_str(), other.c_str());
  const std::string input_file = skin_folder + "/pixel_check_input.xml";
  bool same = true;
  for (const BenchDocument& document : documents) {
    std::ofstream(input_file, std::ios::binary) << document.markup;
    const Picture mine = Render(renderer, skin_folder, input_file);
    const Picture theirs = Render(other, skin_folder, input_file);
    // Must come before the comparison, since two failed runs would have no pixels to differ in and
    // could pass as the same.
    if (mine.rgba.empty() || theirs.rgba.empty()) {
      std::printf("%-36s a run or its PNG FAILED\n", document.name.c_str());
      same = false;
      continue;
    }
    const int64_t different = DifferentPixels(mine, theirs);
    std::printf(
        "%-36s %dx%d %s\n", document.name.c_str(), mine.width, mine.height,
        different == 0 ? "same pixels" : (std::to_string(different) + " pixels DIFFER").c_str());
    same = same && different == 0;
  }
  unlink(input_file.c_str());
  return same;
}

}  // namespace bench
