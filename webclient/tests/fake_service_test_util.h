// FakeService: an HTTP(S) service on 127.0.0.1 that records every request and answers what the
// test scripts. Its certificate chains to a test CA made at the first use, so no key is stored.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "webclient/settings/client_settings.h"
#include "webclient/transport/transport_settings.h"

// How long a test waits for something that another thread or process does; only a hung client
// takes that long, so machine speed never decides a result.
constexpr std::chrono::seconds kTestDeadline{120};

struct RecordedRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;  // in the order received
  std::string body;

  // The first header of that name (ASCII case ignored), or "" with `found` false.
  std::string Header(const std::string& name, bool* found = nullptr) const;
  bool HasHeader(const std::string& name) const;
  std::vector<std::string> HeaderNames() const;
};

struct ScriptedAnswer {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  int delay_ms = 0;  // before the answer starts
  // When above 0, the body goes out in 16 KiB pieces with this pause between them.
  int trickle_ms = 0;
  // When above 0, the body is this many bytes of 'x' made while they are sent, in place of
  // `body`, so that a large answer costs the service no memory.
  size_t filler_bytes = 0;
};

class FakeService {
 public:
  // kHttpsUntrusted: a certificate from another CA, which the client never trusts.
  enum class Mode { kHttps, kPlainHttp, kHttpsUntrusted };
  using Handler = std::function<ScriptedAnswer(const RecordedRequest&)>;

  explicit FakeService(Mode mode = Mode::kHttps);
  ~FakeService();
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:<port>" or "localhost:<port>".
  std::string HostPort(const std::string& host = "127.0.0.1") const;
  // The scheme of the mode, then HostPort.
  std::string Origin(const std::string& host = "127.0.0.1") const;

  void SetHandler(Handler handler);
  // Every request gets this answer.
  void AnswerAll(int status, const std::string& body);
  std::vector<RecordedRequest> requests() const;
  size_t request_count() const;
  // Waits until `done` holds for the requests received so far, at most kTestDeadline; its
  // last value.
  bool WaitFor(const std::function<bool(const std::vector<RecordedRequest>&)>& done) const;

  // The PEM of the test CA that signs the service's certificate.
  static const std::string& CaPem();

 private:
  void Serve();
  void ServeConnection(int fd);

  const Mode mode_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex lock_;
  mutable std::condition_variable arrived_;
  Handler handler_;
  std::vector<RecordedRequest> requests_;
  std::thread thread_;
};

// Changes a process-wide settings record for a test's life and puts the old one back after.
template <typename Settings, Settings (*Get)(), void (*Set)(const Settings&)>
class ScopedSettings {
 public:
  explicit ScopedSettings(const std::function<void(Settings*)>& change) : saved_(Get()) {
    Settings changed = saved_;
    change(&changed);
    Set(changed);
  }
  ~ScopedSettings() { Set(saved_); }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;

 private:
  Settings saved_;
};
using ScopedClientSettings = ScopedSettings<ClientSettings, GetClientSettings, SetClientSettings>;
using ScopedTransportSettings =
    ScopedSettings<TransportSettings, GetTransportSettings, SetTransportSettings>;

// The settings change that trusts the test CA.
void TrustTestCa(ClientSettings* settings);

// Gives the process a command line of these arguments ("--name" or "--name=value") for a
// test's life, and none after.
class ScopedCommandLine {
 public:
  explicit ScopedCommandLine(const std::vector<std::string>& arguments);
  ~ScopedCommandLine();
  ScopedCommandLine(const ScopedCommandLine&) = delete;
  ScopedCommandLine& operator=(const ScopedCommandLine&) = delete;
};
