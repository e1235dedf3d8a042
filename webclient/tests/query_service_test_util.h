// A client against a fake service that answers discovery and the time service itself and
// routes every other request by its path.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "recording_client_test_util.h"

// An answer of that status and body.
ScriptedAnswer Reply(int status, const std::string& body);

class QueryServiceFixture {
 public:
  QueryServiceFixture();

  // The servers that discovery names (default: the service under 127.0.0.1 and localhost)
  // and the "api_urls" object's members, as JSON text without braces.
  void SetDiscovery(const std::vector<std::string>& servers, const std::string& api_urls);
  // Requests whose target (before any "?") equals `path` get what `answer` returns; others 404.
  void Route(const std::string& path, std::function<ScriptedAnswer(const RecordedRequest&)> answer);
  void Route(const std::string& path, int status, const std::string& body);
  // The requests other than discovery's and the time service's.
  std::vector<RecordedRequest> Requests() const;
  // Requests() whose target starts with the path.
  std::vector<RecordedRequest> RequestsTo(const std::string& path) const;

  FakeService service;
  ScopedClientSettings settings;
  ScopedCommandLine line{{}};
  RecordingClient client;

 private:
  mutable std::mutex lock_;
  std::string discovery_answer_;
  std::map<std::string, std::function<ScriptedAnswer(const RecordedRequest&)>> routes_;
};
