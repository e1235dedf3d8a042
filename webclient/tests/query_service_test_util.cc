// QueryServiceFixture.
#include "query_service_test_util.h"

namespace {

bool IsHousekeeping(const std::string& target) {
  return target == "/api/client/get_api_urls" || target.find("ntp_time") != std::string::npos;
}

}  // namespace

ScriptedAnswer Reply(int status, const std::string& body) {
  ScriptedAnswer answer;
  answer.status = status;
  answer.body = body;
  return answer;
}

QueryServiceFixture::QueryServiceFixture()
    : settings([this](ClientSettings* s) { PointHostsAt(service, s); }) {
  SetDiscovery({service.HostPort("127.0.0.1"), service.HostPort("localhost")}, "");
  service.SetHandler([this](const RecordedRequest& request) {
    if (request.target == "/api/client/get_api_urls") {
      std::lock_guard<std::mutex> hold(lock_);
      return Reply(200, discovery_answer_);
    }
    if (request.target.find("ntp_time") != std::string::npos) {
      return Reply(200, R"({"timestamp":1700000000})");
    }
    std::function<ScriptedAnswer(const RecordedRequest&)> answer;
    {
      std::lock_guard<std::mutex> hold(lock_);
      auto found = routes_.find(request.target.substr(0, request.target.find('?')));
      if (found != routes_.end()) answer = found->second;
    }
    return answer ? answer(request) : Reply(404, "no route");
  });
}

void QueryServiceFixture::SetDiscovery(const std::vector<std::string>& servers,
                                       const std::string& api_urls) {
  std::string list;
  for (const std::string& server : servers) list += (list.empty() ? "\"" : ",\"") + server + "\"";
  std::lock_guard<std::mutex> hold(lock_);
  discovery_answer_ =
      R"({"status":0,"data":{"servers":[)" + list + R"(],"api_urls":{)" + api_urls + "}}}";
}

void QueryServiceFixture::Route(const std::string& path,
                                std::function<ScriptedAnswer(const RecordedRequest&)> answer) {
  std::lock_guard<std::mutex> hold(lock_);
  routes_[path] = std::move(answer);
}

void QueryServiceFixture::Route(const std::string& path, int status, const std::string& body) {
  Route(path, [status, body](const RecordedRequest&) { return Reply(status, body); });
}

std::vector<RecordedRequest> QueryServiceFixture::Requests() const {
  std::vector<RecordedRequest> kept;
  for (const RecordedRequest& request : service.requests()) {
    if (!IsHousekeeping(request.target)) kept.push_back(request);
  }
  return kept;
}

std::vector<RecordedRequest> QueryServiceFixture::RequestsTo(const std::string& path) const {
  std::vector<RecordedRequest> kept;
  for (const RecordedRequest& request : Requests()) {
    if (request.target.rfind(path, 0) == 0) kept.push_back(request);
  }
  return kept;
}
