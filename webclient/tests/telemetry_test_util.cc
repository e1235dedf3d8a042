/*
 * Scripts a fake HTTP service for the telemetry tests and filters what it recorded. Discover
 * stores an answer naming the upload hosts and report paths, then makes the client fetch it; later
 * submissions run into the handler set in the constructor, which picks an answer from the scripted
 * lists. The scripts are shared between the tests and the handler under lock_, so it must not be
 * held while a client makes a request. The readers and waiters leave discovery requests out of
 * their results.
 */
#include "telemetry_test_util.h"

#include <algorithm>

namespace {
constexpr char kDiscoveryPath[] = "/api/client/get_api_urls";
}  // namespace

TelemetryService::TelemetryService() {
  service_.SetHandler([this](const RecordedRequest& request) {
    std::lock_guard<std::mutex> hold(lock_);
    ScriptedAnswer answer;
    answer.body = "{}";
    if (request.target == kDiscoveryPath) {
      answer.body = discovery_answer_;
      return answer;
    }
    // The first matching entry wins, in the order of adding, and a target match beats a host
    // match.
    for (const auto& [prefix, scripted] : target_answers_) {
      if (request.target.rfind(prefix, 0) == 0) return scripted;
    }
    for (const auto& [host, scripted] : answers_) {
      // Both names reach the same service, so the Host header, port included, is what tells them
      // apart.
      if (request.Header("Host") == host) return scripted;
    }
    return answer;
  });
}

void TelemetryService::Discover(HttpInterface* client, const std::vector<std::string>& upload_hosts,
                                const std::string& paths) {
  std::string list;
  for (const std::string& host : upload_hosts) {
    // Two hosts become "a:1","b:1" in quotes; an empty list leaves an empty array.
    list += (list.empty() ? "\"" : ",\"") + service_.HostPort(host) + "\"";
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    discovery_answer_ = R"({"status":0,"data":{"servers":[")" + service_.HostPort() +
                        R"("],"upload_url":[)" + list + R"(],"api_urls":{)" + paths + "}}}";
  }
  // The lock is released by now: this call triggers the discovery request, whose handler takes the
  // same lock.
  client->getInterfaceDomain(nullptr);
}

std::vector<RecordedRequest> TelemetryService::Posts() const {
  std::vector<RecordedRequest> kept;
  for (const RecordedRequest& request : service_.requests()) {
    if (request.target != kDiscoveryPath) kept.push_back(request);
  }
  return kept;
}

std::vector<RecordedRequest> TelemetryService::WaitForPosts(size_t count) const {
  // The predicate has to skip the same requests as Posts(). When the deadline passes, fewer posts
  // than asked for are returned, so callers check the size.
  service_.WaitFor([&](const std::vector<RecordedRequest>& requests) {
    return static_cast<size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& r) {
             return r.target != kDiscoveryPath;
           })) >= count;
  });
  return Posts();
}

std::vector<RecordedRequest> TelemetryService::WaitForPostsTo(const std::string& path,
                                                              size_t count) const {
  service_.WaitFor([&](const std::vector<RecordedRequest>& requests) {
    return static_cast<size_t>(std::count_if(requests.begin(), requests.end(), [&](const auto& r) {
             return r.target == path;
           })) >= count;
  });
  return PostsTo(path);
}

std::vector<RecordedRequest> TelemetryService::PostsTo(const std::string& path) const {
  std::vector<RecordedRequest> kept;
  for (const RecordedRequest& request : Posts()) {
    // The whole target must match, query included; RequestsTo compares only the start.
    if (request.target == path) kept.push_back(request);
  }
  return kept;
}

void TelemetryService::AnswerStatus(const std::string& host, int status, const std::string& body) {
  std::lock_guard<std::mutex> hold(lock_);
  ScriptedAnswer answer;
  answer.status = status;
  answer.body = body;
  answers_.emplace_back(service_.HostPort(host), answer);
}

void TelemetryService::AnswerTarget(const std::string& prefix, int status,
                                    const std::string& body) {
  std::lock_guard<std::mutex> hold(lock_);
  ScriptedAnswer answer;
  answer.status = status;
  answer.body = body;
  target_answers_.emplace_back(prefix, answer);
}

std::vector<RecordedRequest> TelemetryService::RequestsTo(const std::string& prefix) const {
  std::vector<RecordedRequest> kept;
  for (const RecordedRequest& request : Posts()) {
    if (request.target.rfind(prefix, 0) == 0) kept.push_back(request);
  }
  return kept;
}

void CountingCompletion::OnSubmitResult(const std::string* text) {
  std::lock_guard<std::mutex> hold(lock_);
  ++calls_;
  // The text is copied, so it can be read after the call; the pointer must not be null.
  last_ = *text;
  called_.notify_all();
}

int CountingCompletion::WaitForCalls(int count, std::string* last) {
  std::unique_lock<std::mutex> hold(lock_);
  called_.wait_for(hold, kTestDeadline, [&] { return calls_ >= count; });
  // This is the latest text, which may belong to a call beyond the count waited for.
  if (last != nullptr) *last = last_;
  return calls_;
}
