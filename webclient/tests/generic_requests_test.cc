// The general-purpose operations: requestUrl, requestApi, sendRequest and postJson.
#include <gtest/gtest.h>

#include "recording_client_test_util.h"

namespace {

// Runs the general-purpose operations on a client against a local fake service and checks what
// arrives there. The handler gives host discovery and time requests fixed answers, naming the
// service itself as API and upload host, and answers other targets with the status held in
// status_. A test sets up the client, makes its calls and then reads Requests(), which leaves out
// the discovery and time traffic, so counts and indexes refer to the calls under test.
class GenericRequestsTest : public testing::Test {
 protected:
  void SetUp() override {
    service_.SetHandler([this](const RecordedRequest& request) {
      ScriptedAnswer answer;
      if (request.target == "/api/client/get_api_urls") {
        answer.body = R"({"status":0,"data":{"servers":[")" + service_.HostPort() +
                      R"("],"upload_url":[")" + service_.HostPort() + R"("]}})";
      } else if (request.target.find("ntp_time") != std::string::npos) {
        answer.body = R"({"timestamp":1700000000})";
      } else {
        // status_ is read when a request arrives, so a test can change the answer between two
        // calls.
        answer.status = status_;
        answer.body = R"({"status":0})";
      }
      return answer;
    });
  }

  std::vector<RecordedRequest> Requests() const {
    std::vector<RecordedRequest> kept;
    for (const RecordedRequest& request : service_.requests()) {
      // These two patterns mirror the special branches of the handler in SetUp. A target added
      // there but not here would shift the counts and indexes in the tests.
      if (request.target != "/api/client/get_api_urls" &&
          request.target.find("ntp_time") == std::string::npos) {
        kept.push_back(request);
      }
    }
    return kept;
  }

  // The order of the members matters: the initializer of settings_ uses service_, and client_
  // comes last so that it is built with hosts and switches in place and destroyed before them.
  FakeService service_;
  ScopedClientSettings settings_{[this](ClientSettings* s) { PointHostsAt(service_, s); }};
  ScopedCommandLine line_{{}};
  RecordingClient client_;
  int status_ = 200;
  std::string answer_;
};

TEST_F(GenericRequestsTest, DirectPutCarriesVersionAndClientType) {
  client_.setClientVersion("6.0");
  client_.setLoginCredential("tok");
  EXPECT_EQ(200, client_.requestApi("/api/put", {{"a", "x y"}}, {}, 2, false, true, &answer_));
  auto requests = Requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("PUT", requests[0].method);
  EXPECT_EQ("/api/put", requests[0].target);
  // The client adds its own type and version to the caller's a, and the three stand in name order.
  // The type 10 is the default, as no test step sets it.
  EXPECT_EQ("a=x%20y&client_type=10&version=6.0", requests[0].body);
  EXPECT_EQ("tok", requests[0].Header("Login-Credential"));
}

TEST_F(GenericRequestsTest, MethodsThroughTheGatewayAreGetOrPost) {
  // The 2 that went out as PUT in the direct call arrives as POST through the gateway. The
  // parameters also stay as given, without client_type and version.
  EXPECT_EQ(200, client_.requestApi("/api/g", {{"a", "1"}}, {}, 2, true, true, &answer_));
  EXPECT_EQ(200, client_.requestApi("/api/g", {{"a", "1"}}, {}, 0, true, false, &answer_));
  auto requests = Requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ("POST", requests[0].method);
  EXPECT_EQ("a=1", requests[0].body);
  EXPECT_EQ("GET", requests[1].method);
  EXPECT_EQ("/api/g?a=1", requests[1].target);
  EXPECT_TRUE(requests[1].HasHeader("X-Ca-Signature"));
}

TEST_F(GenericRequestsTest, CallersCredentialHeaderIsSentUnchanged) {
  client_.setLoginCredential("held");
  // The client would add its held credential to a direct request, so this shows that a caller's
  // line of the same name takes precedence.
  client_.requestApi("/api/c", {}, {{"Login-Credential", "callers"}}, 1, false, true, &answer_);
  auto requests = Requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("callers", requests[0].Header("Login-Credential"));
}

TEST_F(GenericRequestsTest, SendRequestWithNoBaseUrlsSendsNothing) {
  EXPECT_EQ(0, client_.sendRequest({}, "/a", {}, {}, 0, false, false, &answer_));
  EXPECT_EQ(0, client_.sendRequest({}, "/a", {}, {}, 0, true, false, &answer_));
  EXPECT_EQ(0u, Requests().size());
}

TEST_F(GenericRequestsTest, SendRequestReachesOnlyTheService) {
  client_.setLoginCredential("held");
  FakeService foreign;
  // The foreign service is up and listening, so the refusal cannot come from a failed connection;
  // its count of 0 shows that the held credential never left.
  EXPECT_EQ(HttpInterface::kRefusedCode,
            client_.sendRequest({foreign.Origin()}, "/a", {}, {}, 1, false, false, &answer_));
  EXPECT_EQ(200, client_.sendRequest({service_.Origin()}, "/b", {}, {}, 3, false, false, &answer_));
  EXPECT_EQ(0u, foreign.request_count());
  auto requests = Requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("DELETE", requests[0].method);
  EXPECT_EQ("held", requests[0].Header("Login-Credential"));
}

TEST_F(GenericRequestsTest, PostJsonDirectNeedsDiscoveredUploadHosts) {
  EXPECT_EQ(0, client_.postJson("/j", "{}", {}, false, true));
  // The raw count is used because Requests() would hide a discovery request: postJson does not
  // start discovery on its own.
  EXPECT_EQ(0u, service_.request_count());
  client_.getInterfaceDomain(nullptr);
  client_.setLoginCredential("held");
  EXPECT_EQ(200, client_.postJson("/j", "{\"k\":1}", {{"Ignored", "x"}}, false, true));
  auto requests = Requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("{\"k\":1}", requests[0].body);
  EXPECT_EQ("held", requests[0].Header("Login-Credential"));
  EXPECT_FALSE(requests[0].HasHeader("Ignored"));
}

TEST_F(GenericRequestsTest, RequestUrlEmptiesAFailedAnswerButReportsIt) {
  // A report made while no report thread runs is dropped, so the thread must be up before the
  // request fails.
  ASSERT_TRUE(client_.startReportThread());
  status_ = 404;
  // The 404 answer has a body too, so an empty text afterwards means that both the old content and
  // that body were discarded.
  answer_ = "old";
  client_.requestUrl(service_.Origin() + "/page", &answer_);
  EXPECT_EQ("", answer_);
  auto reports = client_.WaitForReports(1);
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(404, reports[0].http_code);
  EXPECT_EQ(service_.Origin() + "/page", reports[0].server_url);
  EXPECT_EQ("", reports[0].request_url);
  status_ = 200;
  client_.requestUrl(service_.Origin() + "/page", &answer_);
  EXPECT_EQ(R"({"status":0})", answer_);
}

}  // namespace
