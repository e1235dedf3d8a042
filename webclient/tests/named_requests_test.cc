// Named requests over the discovered servers, and forceOffline.
#include "webclient/client/named_requests.h"

#include <gtest/gtest.h>

#include "recording_client_test_util.h"

namespace {

// Drives RunNamedRequest and forceOffline of a client whose hosts point at a fake service.
// Discover sets the server list, Answer installs the reply for other requests, and Requests
// returns what arrived apart from discovery, so the counts in the tests are of named requests
// only. Together they show when the next server is tried, when the client stops, and what its
// callbacks and reports receive.
class NamedRequestsTest : public testing::Test {
 protected:
  // Discovery names the service under both its names, in the order given.
  void Discover(std::vector<std::string> servers) {
    std::string list;
    // The first server gets no leading comma, so the list is valid JSON for one server as well as
    // for several.
    for (const std::string& server : servers) list += (list.empty() ? "\"" : ",\"") + server + "\"";
    discovery_answer_ = R"({"status":0,"data":{"servers":[)" + list +
                        R"(],"api_urls":{"force_offline":"/api/off"}}})";
  }

  void Answer(std::function<ScriptedAnswer(const RecordedRequest&)> answer) {
    // The discovery text is read when a request arrives, not when the handler is set, so Discover
    // may be called before or after Answer.
    service_.SetHandler([this, answer](const RecordedRequest& request) {
      if (request.target == "/api/client/get_api_urls") {
        ScriptedAnswer discovery;
        discovery.body = discovery_answer_;
        return discovery;
      }
      return answer(request);
    });
  }

  std::vector<RecordedRequest> Requests() const {
    std::vector<RecordedRequest> kept;
    for (const RecordedRequest& request : service_.requests()) {
      if (request.target != "/api/client/get_api_urls") kept.push_back(request);
    }
    return kept;
  }

  // The order of these members matters: the settings read the service's address, and the client is
  // made last, once hosts and command line are in place. It is also destroyed first, while the
  // service still exists.
  FakeService service_;
  ScopedClientSettings settings_{[this](ClientSettings* s) { PointHostsAt(service_, s); }};
  ScopedCommandLine line_{{}};
  std::string discovery_answer_;
  RecordingClient client_;
};

ScriptedAnswer StatusAnswer(int status, const std::string& body) {
  ScriptedAnswer answer;
  answer.status = status;
  answer.body = body;
  return answer;
}

TEST_F(NamedRequestsTest, EachServerIsTriedAndEveryAttemptReported) {
  // Sorted, 127.0.0.1 comes before localhost.
  Discover({service_.HostPort("localhost"), service_.HostPort("127.0.0.1")});
  Answer([this](const RecordedRequest& request) {
    return request.Header("Host") == service_.HostPort("127.0.0.1")
               ? StatusAnswer(503, R"({"status":9})")
               : StatusAnswer(200, R"({"status":0})");
  });
  ASSERT_TRUE(client_.startReportThread());
  int calls = 0;
  // The wrapper counts the attempts and passes the same record on to the form post, so the reports
  // below hold what that post filled in.
  EXPECT_TRUE(
      client_.RunNamedRequest("probe", "/p", [&](const std::string& url, HttpRequestInfo* record) {
        ++calls;
        return MakeFormPostLambda(&client_, {}, "a=1")(url, record);
      }));
  EXPECT_EQ(2, calls);
  auto reports = client_.WaitForReports(2);
  ASSERT_EQ(2u, reports.size());
  EXPECT_EQ(503, reports[0].http_code);
  // The body's status 9 becomes the error code, beside the HTTP code 503.
  EXPECT_EQ(9, reports[0].error_code);
  EXPECT_EQ(service_.HostPort("127.0.0.1"), reports[0].server_url);
  EXPECT_EQ("/p", reports[0].request_url);
  // Reports carry parameter names but mask the values, so "a=1" must not appear.
  EXPECT_EQ("a=***", reports[0].request_param);
  EXPECT_EQ(0, reports[1].error_code);
}

TEST_F(NamedRequestsTest, UnauthorizedStopsAtOnce) {
  Discover({service_.HostPort("127.0.0.1"), service_.HostPort("localhost")});
  Answer([](const RecordedRequest&) { return StatusAnswer(401, ""); });
  int unauthorized = 0;
  client_.setUnauthorizedCallback([&] { ++unauthorized; });
  client_.setLoginCredential("held");
  EXPECT_FALSE(client_.RunNamedRequest("probe", "/p", MakeFormPostLambda(&client_, {}, "")));
  // A second server is available but is not asked: after a 401 the loop ends and the callback runs
  // once.
  EXPECT_EQ(1u, Requests().size());
  EXPECT_EQ(1, unauthorized);
}

TEST_F(NamedRequestsTest, RealNameAnswerCallsBackAndTheNextServerIsTried) {
  Discover({service_.HostPort("127.0.0.1"), service_.HostPort("localhost")});
  Answer([](const RecordedRequest&) { return StatusAnswer(433, R"({"error_msg":"adult?"})"); });
  ASSERT_TRUE(client_.startReportThread());
  std::vector<std::string> messages;
  client_.setRealNameAuthCallback([&](REAL_AUTH_MSG m) { messages.push_back(m.error_msg); });
  EXPECT_FALSE(client_.RunNamedRequest("probe", "/p", MakeFormPostLambda(&client_, {}, "")));
  // A 433 does not end the loop, so with two servers the callback runs twice, and the overall
  // result is still false.
  EXPECT_EQ((std::vector<std::string>{"adult?", "adult?"}), messages);
  auto reports = client_.WaitForReports(2);
  ASSERT_EQ(2u, reports.size());
  EXPECT_EQ(R"({"error_msg":"adult?"})", reports[0].response);
}

TEST_F(NamedRequestsTest, NoServersMeansNoAttempt) {
  discovery_answer_ = R"({"status":0,"data":{"servers":[]}})";
  Answer([](const RecordedRequest&) { return StatusAnswer(200, ""); });
  int calls = 0;
  // The lambda would return 200, so a false result can only come from the empty server list.
  EXPECT_FALSE(client_.RunNamedRequest("probe", "/p", [&](const std::string&, HttpRequestInfo*) {
    ++calls;
    return 200;
  }));
  EXPECT_EQ(0, calls);
}

TEST_F(NamedRequestsTest, ForceOfflineNeedsACredential) {
  Discover({service_.HostPort("127.0.0.1")});
  Answer([](const RecordedRequest&) { return StatusAnswer(200, R"({"status":0})"); });
  // With no credential the call returns without sending anything, so the single request counted
  // below belongs to the second call.
  client_.forceOffline();
  EXPECT_EQ(0u, Requests().size());
  client_.setLoginCredential("tok");
  client_.setClientVersion("7.0 beta");
  client_.forceOffline();
  auto requests = Requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("/api/off", requests[0].target);
  // The version is encoded for the form body, which turns its space into %20.
  EXPECT_EQ("client_type=10&version=7.0%20beta", requests[0].body);
  EXPECT_EQ("tok", requests[0].Header("Login-Credential"));
}

}  // namespace
