// Writes the PE reader's test modules (32 and 64 bits, loaded and file forms) into a folder, as
// seeds for the PE fuzzer.
#include <cstdio>
#include <fstream>
#include <string>

#include "pe_test_image.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  for (bool pe32_plus : {false, true}) {
    pe_test::PeTestImage image = pe_test::BuildPeTestImage(pe32_plus);
    const std::string prefix = std::string(argv[1]) + (pe32_plus ? "/pe64_" : "/pe32_");
    std::ofstream(prefix + "loaded", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.loaded.data()),
               static_cast<std::streamsize>(image.loaded.size()));
    std::ofstream(prefix + "file", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.file.data()),
               static_cast<std::streamsize>(image.file.size()));
  }
  return 0;
}
