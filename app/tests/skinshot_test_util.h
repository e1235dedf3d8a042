// Running the built renderer as a user would, and decoding the PNG it prints.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"

namespace app {

struct RunResult {
  std::string out;
  std::string err;
  int exit_code = -1;
};

struct RunOptions {
  std::vector<std::string> args;
  // Extra NAME=value entries added to the renderer's environment, replacing inherited ones.
  std::vector<std::string> env;
  // Closed instead of piped: the renderer starts without that standard stream.
  bool close_stdin = false;
  bool close_stdout = false;
  bool close_stderr = false;
  // A file (a device such as /dev/zero, say) that the renderer reads instead of `input`.
  std::string stdin_file;
  // A file (a device such as /dev/full, say) that the renderer writes instead of the pipe that
  // `out` collects.
  std::string stdout_file;
  // The renderer's working folder, when not the test's.
  std::string working_folder;
  // Another program to run instead of the built renderer (a copy of it elsewhere).
  std::string program;
  // Bounds of the renderer's process when not 0: its address space in bytes and its CPU time in
  // seconds. Past them it fails to allocate or is killed, which a test sees in the exit code.
  uint64_t max_address_space = 0;
  uint64_t max_cpu_seconds = 0;
};

// Runs the renderer with `input` on its standard input.
RunResult RunSkinshot(const std::string& input, const RunOptions& options = {});

// A decoded PNG: straight RGBA rows, top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  struct Pixel {
    int r, g, b, a;
  };
  Pixel At(int x, int y) const;
};

// Decodes base64 PNG text; an image of size 0 when it is not one.
Image DecodeBase64Png(const std::string& text);

// Runs the renderer on a monitor of that DPI (SKINSHOT_DPI) and decodes what it prints; an image
// of size 0 when the run prints no PNG.
Image RenderAtDpi(int dpi, const std::string& markup);

void WriteFile(const std::string& path, const std::string& bytes);
// A PNG file of straight RGBA rows.
std::string PngFromPixels(int width, int height, const std::vector<uint8_t>& rgba);
// A PNG file of one colour.
std::string SolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// A copy of the built renderer in `folder`, for runs that need files beside the executable.
std::string CopyRenderer(const std::string& folder);

// The folder of fixtures.
std::string DataPath(const std::string& name);
std::string ReadFile(const std::string& path);

}  // namespace app
