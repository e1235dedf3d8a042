// Client fixtures.
#include "recording_client_test_util.h"

#include <chrono>
#include <future>
#include <memory>

RecordingClient::~RecordingClient() { DrainReportThread(); }

void RecordingClient::DrainReportThread() {
  auto ran = std::make_shared<std::promise<void>>();
  std::future<void> done = ran->get_future();
  if (PostReportTask("RecordingClient::DrainReportThread", [ran] { ran->set_value(); })) {
    done.wait_for(kTestDeadline);
  }
}

void RecordingClient::submitApiCallInfo(HttpRequestInfo* info) {
  std::lock_guard<std::mutex> hold(lock_);
  reports_.push_back(*info);
  arrived_.notify_all();
}

std::vector<HttpRequestInfo> RecordingClient::WaitForReports(size_t count) {
  std::unique_lock<std::mutex> hold(lock_);
  arrived_.wait_for(hold, kTestDeadline, [&] { return reports_.size() >= count; });
  return reports_;
}

void PointHostsAt(const FakeService& service, ClientSettings* s) {
  TrustTestCa(s);
  const std::string numeric = service.HostPort("127.0.0.1");
  const std::string named = service.HostPort("localhost");
  for (std::string* host : {&s->discovery_host_1, &s->discovery_host_2, &s->discovery_address,
                            &s->test_discovery_address, &s->default_upload_host, &s->api_host,
                            &s->web_site, &s->pc_web_front, &s->pc_app_front, &s->test_api_host,
                            &s->test_web_site, &s->test_pc_web_front, &s->test_pc_app_front}) {
    *host = numeric;
  }
  for (std::string* host :
       {&s->api_fast_host, &s->open_api_host, &s->test_api_host_2, &s->test_env_host}) {
    *host = named;
  }
}
