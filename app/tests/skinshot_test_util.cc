// Running the built renderer as a user would, and decoding the PNG it prints.
#include "app/tests/skinshot_test_util.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "base/base64.h"

// Runs the renderer as a child process and turns what it prints into pixels that tests can check.
// RunSkinshot feeds markup to the child's stdin, gathers stdout and stderr until both close, then
// reaps the child and returns its exit code. RenderAtDpi chains that run with DecodeBase64Png,
// which yields an empty Image when the output does not decode. The remaining helpers make PNG
// inputs, read and write files, and copy the executable so that a test can run it from another
// folder.
extern char** environ;

namespace app {
namespace {

// Resets each descriptor to -1, so a repeated call is harmless and the poll loop can read -1 as
// closed.
void ClosePipe(int fds[2]) {
  for (int i = 0; i < 2; ++i) {
    if (fds[i] >= 0) close(fds[i]);
    fds[i] = -1;
  }
}

}  // namespace

RunResult RunSkinshot(const std::string& input, const RunOptions& options) {
  RunResult result;
  int in_pipe[2] = {-1, -1};
  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  // Close-on-exec keeps the parent's pipe ends out of the child. Otherwise the child would hold a
  // write end of its own stdin and never see end of input. The dup2 actions below make copies
  // without that flag.
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 ||
      pipe2(err_pipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << strerror(errno);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.close_stdin) {
    posix_spawn_file_actions_addclose(&actions, 0);
  } else if (!options.stdin_file.empty()) {
    posix_spawn_file_actions_addopen(&actions, 0, options.stdin_file.c_str(), O_RDONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  }
  if (options.close_stdout) {
    posix_spawn_file_actions_addclose(&actions, 1);
  } else if (!options.stdout_file.empty()) {
    // There is no O_CREAT or O_TRUNC here, so the file must already exist and is written over from
    // its start.
    posix_spawn_file_actions_addopen(&actions, 1, options.stdout_file.c_str(), O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  }
  if (options.close_stderr) {
    posix_spawn_file_actions_addclose(&actions, 2);
  } else {
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  }
  if (!options.working_folder.empty()) {
    // Actions run in the order added, so relative stdin_file and stdout_file paths resolve in the
    // test's folder, before this change of folder.
    posix_spawn_file_actions_addchdir_np(&actions, options.working_folder.c_str());
  }

  const std::string program = options.program.empty() ? SKINSHOT_EXE : options.program;
  std::vector<std::string> args = {program};
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  // These pointers borrow from args, which must not grow or go away before the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_strings;
  // The test's own entries replace inherited ones of the same name.
  auto replaced = [&options](const char* entry) {
    return std::any_of(options.env.begin(), options.env.end(), [entry](const std::string& own) {
      const size_t name_end = own.find('=');
      // The compared length includes the equals sign: an own entry "HOME=/x" compares 5
      // characters, so it replaces "HOME=/root" but leaves "HOMEPAGE=y" alone.
      return name_end != std::string::npos && strncmp(entry, own.c_str(), name_end + 1) == 0;
    });
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // The renderer's screen is the test's to choose.
    if (strncmp(*entry, "SKINSHOT_DPI=", 13) == 0 || replaced(*entry)) continue;
    env_strings.push_back(*entry);
  }
  // Added after the filter, so a SKINSHOT_DPI given in the options still reaches the child.
  env_strings.insert(env_strings.end(), options.env.begin(), options.env.end());
  std::vector<char*> envp;
  for (std::string& entry : env_strings) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop the child's ends: while it held a write end of stdout or stderr, reading
  // that pipe would never reach end of file.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  in_pipe[0] = out_pipe[1] = err_pipe[1] = -1;
  if (spawned != 0) {
    // posix_spawn returns the error number itself, so errno is not consulted.
    ADD_FAILURE() << "spawn " << program << ": " << strerror(spawned);
    ClosePipe(in_pipe);
    ClosePipe(out_pipe);
    ClosePipe(err_pipe);
    return result;
  }
  // The renderer waits for its input, so the bounds are in place before it does any work.
  for (const auto& [resource, limit] : {std::pair{RLIMIT_AS, options.max_address_space},
                                        std::pair{RLIMIT_CPU, options.max_cpu_seconds}}) {
    // Zero means the resource is left unlimited by the test.
    if (limit == 0) continue;
    const rlimit bound = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (prlimit(pid, resource, &bound, nullptr) != 0) {
      ADD_FAILURE() << "prlimit: " << strerror(errno);
    }
  }
  // A closed or redirected stream has no use for its pipe. With stdin redirected, the input
  // argument is ignored.
  if (options.close_stdin || !options.stdin_file.empty()) ClosePipe(in_pipe);
  if (options.close_stdout || !options.stdout_file.empty()) ClosePipe(out_pipe);
  if (options.close_stderr) ClosePipe(err_pipe);

  size_t written = 0;
  // Closing at once gives the child an immediate end of input, since there is nothing to write.
  if (in_pipe[1] >= 0 && input.empty()) ClosePipe(in_pipe);
  while (out_pipe[0] >= 0 || err_pipe[0] >= 0) {
    pollfd fds[3];
    int count = 0;
    auto add = [&](int fd, short events) {
      if (fd >= 0) fds[count++] = pollfd{fd, events, 0};
    };
    add(in_pipe[1], POLLOUT);
    add(out_pipe[0], POLLIN);
    add(err_pipe[0], POLLIN);
    if (poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < count; ++i) {
      // A hangup also sets revents, and the read that follows then returns 0 and closes that pipe.
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in_pipe[1]) {
        const ssize_t n = write(in_pipe[1], input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<size_t>(n);
        // Closing after the last byte is what tells the child that its input is complete.
        if (n <= 0 || written == input.size()) ClosePipe(in_pipe);
        continue;
      }
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
      std::string& sink = fds[i].fd == out_pipe[0] ? result.out : result.err;
      if (n > 0) {
        sink.append(buffer, static_cast<size_t>(n));
      } else if (fds[i].fd == out_pipe[0]) {
        ClosePipe(out_pipe);
      } else {
        ClosePipe(err_pipe);
      }
    }
  }
  // The child may close its outputs before taking all the input, so this end can still be open. It
  // is closed before the wait so that a child still reading sees end of input.
  ClosePipe(in_pipe);
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by signal is reported the way a shell does: SIGKILL, signal 9, gives 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

Image::Pixel Image::At(int x, int y) const {
  // Rows are packed at four bytes a pixel: with width 10, pixel (3, 2) starts at byte (2 * 10 + 3)
  // * 4 = 92. Coordinates are not checked, so they must lie inside the image.
  const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  return Pixel{p[0], p[1], p[2], p[3]};
}

Image DecodeBase64Png(const std::string& text) {
  Image image;
  std::string png;
  if (!cr_base::Base64Decode(text, &png)) return image;
  int channels = 0;
  // The final 4 asks for RGBA whatever the PNG stores, which At relies on; channels only receives
  // the source's own count.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                          static_cast<int>(png.size()), &image.width, &image.height,
                                          &channels, 4);
  if (pixels == nullptr) return Image();
  image.rgba.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 4);
  stbi_image_free(pixels);
  return image;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A fatal assertion leaves only this function, so the caller carries on after a failure.
  ASSERT_TRUE(file.good()) << path;
}

std::string PngFromPixels(int width, int height, const std::vector<uint8_t>& rgba) {
  std::string png;
  // The encoder may deliver its output in pieces, so the callback appends. It takes the string
  // through context because a plain function pointer cannot capture. The stride of width * 4 means
  // rows without padding.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
      },
      &png, width, height, 4, rgba.data(), width * 4);
  return png;
}

std::string SolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
    pixels[i + 3] = a;
  }
  return PngFromPixels(width, height, pixels);
}

// The exit code and stderr are dropped, so a failed run shows up only as an image that did not
// decode.
Image RenderAtDpi(int dpi, const std::string& markup) {
  RunOptions options;
  options.env = {"SKINSHOT_DPI=" + std::to_string(dpi)};
  return DecodeBase64Png(RunSkinshot(markup, options).out);
}

std::string CopyRenderer(const std::string& folder) {
  const std::string program = folder + "/skinshot";
  WriteFile(program, ReadFile(SKINSHOT_EXE));
  // A newly written file has no execute permission, and the spawn would fail without it.
  EXPECT_EQ(chmod(program.c_str(), 0755), 0);
  return program;
}

std::string DataPath(const std::string& name) {
  return std::string(SKINSHOT_TEST_DATA_DIR) + "/" + name;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace app
