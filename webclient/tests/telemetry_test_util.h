// A fake service that answers discovery with upload hosts and report paths, and keeps the
// report posts it receives.
#pragma once

#include <string>
#include <vector>

#include "recording_client_test_util.h"
#include "webclient/models/easy_submit_callback.h"

class TelemetryService {
 public:
  // `upload_hosts` names of the service ("127.0.0.1" or "localhost"), in order; `paths` the
  // "api_urls" object's members as JSON text without braces.
  TelemetryService();

  void Discover(HttpInterface* client, const std::vector<std::string>& upload_hosts,
                const std::string& paths);
  // Posts to `path` (discovery excluded), in arrival order.
  std::vector<RecordedRequest> PostsTo(const std::string& path) const;
  std::vector<RecordedRequest> Posts() const;
  // Wait for `count` posts, or posts to `path` (at most kTestDeadline), and return them.
  std::vector<RecordedRequest> WaitForPosts(size_t count) const;
  std::vector<RecordedRequest> WaitForPostsTo(const std::string& path, size_t count) const;
  // The answer of the service's name `host` ("127.0.0.1" or "localhost"); others get 200.
  void AnswerStatus(const std::string& host, int status, const std::string& body = "{}");
  // The answer of requests whose target starts with `prefix`; checked before the hosts.
  void AnswerTarget(const std::string& prefix, int status, const std::string& body);
  // Requests whose target starts with `prefix`, the time service's excluded.
  std::vector<RecordedRequest> RequestsTo(const std::string& prefix) const;
  FakeService& service() { return service_; }

 private:
  FakeService service_;
  ScopedClientSettings settings_{[this](ClientSettings* s) { PointHostsAt(service_, s); }};
  ScopedCommandLine line_{{}};
  std::string discovery_answer_;
  std::vector<std::pair<std::string, ScriptedAnswer>> answers_;
  std::vector<std::pair<std::string, ScriptedAnswer>> target_answers_;
  std::mutex lock_;
};

// A completion that the report thread calls; the test waits for its calls. It must outlive the
// client whose report thread may call it.
class CountingCompletion : public EasySubmitCallback {
 public:
  void OnSubmitResult(const std::string* text) override;
  // Waits for `count` calls (at most kTestDeadline); the calls so far, and the last text.
  int WaitForCalls(int count, std::string* last = nullptr);

 private:
  std::mutex lock_;
  std::condition_variable called_;
  int calls_ = 0;
  std::string last_;
};
