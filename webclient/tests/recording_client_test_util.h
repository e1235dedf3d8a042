// Client fixtures: a client that keeps its API-call reports, and settings that point every
// configured host at a fake service.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "fake_service_test_util.h"
#include "webclient/client/http_interface.h"

class RecordingClient : public HttpInterface {
 public:
  // Lets the report thread finish what was queued, since its tasks call this object.
  ~RecordingClient() override;

  void submitApiCallInfo(HttpRequestInfo* info) override;
  // Waits (at most kTestDeadline) until the report thread has run every task queued before.
  void DrainReportThread();
  // Waits for `count` reports (at most kTestDeadline), then returns what arrived.
  std::vector<HttpRequestInfo> WaitForReports(size_t count);

 private:
  std::mutex lock_;
  std::condition_variable arrived_;
  std::vector<HttpRequestInfo> reports_;
};

// Every host of the settings becomes the service ("127.0.0.1:<port>", the fast and open-API
// hosts "localhost:<port>"), and its CA is trusted.
void PointHostsAt(const FakeService& service, ClientSettings* settings);
