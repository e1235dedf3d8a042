// Gateway requests against the fake service, which checks every signature it receives.
#include "webclient/client/gateway_requester.h"

#include <gtest/gtest.h>
#include <openssl/hmac.h>

#include <regex>

#include "base/base64.h"
#include "recording_client_test_util.h"
#include "webclient/log/interface_log.h"

namespace {

constexpr char kSecret[] = "0123456789abcdefghijklmnopqrstuv";
constexpr char kFormType[] = "application/x-www-form-urlencoded";

// Turns %XX into its byte and copies the rest, so "x%20y" gives "x y". A plus sign stays as it is,
// and an escape cut off at the end is copied unchanged. A pair that is not hex, such as %zz, makes
// std::stoi throw.
std::string PercentDecode(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      plain.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      plain.push_back(text[i]);
    }
  }
  return plain;
}

// What the gateway would compute: HMAC-SHA256 over the canonical text, in Base64.
std::string ExpectedSignature(const RecordedRequest& request, const std::string& signed_path) {
  // The two empty lines are fields without a value and must stay, since the digest covers each
  // byte. The type is the one given to the requester, not the header received, so JSON posts are
  // also signed with the form type.
  const std::string text = request.method + "\n" + request.Header("Accept") + "\n\n" + kFormType +
                           "\n\nX-Ca-Key:" + request.Header("X-Ca-Key") +
                           "\nX-Ca-Stage:" + request.Header("X-Ca-Stage") +
                           "\nX-Ca-Timestamp:" + request.Header("X-Ca-Timestamp") + "\n" +
                           signed_path;
  unsigned char digest[32];
  unsigned int length = 0;
  // sizeof counts the closing NUL of the array, which is not part of the key.
  HMAC(EVP_sha256(), kSecret, static_cast<int>(sizeof(kSecret) - 1),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
  std::string base64;
  cr_base::Base64Encode(std::string(reinterpret_cast<char*>(digest), length), &base64);
  return base64;
}

class GatewayRequesterTest : public testing::Test {
 protected:
  void SetUp() override {
    client_.setMacAddress("ARBBCCRDEEFF", "");
    // The default answer. Its "status" of 7 is what reports show as error_code.
    Script([](const RecordedRequest&) {
      ScriptedAnswer answer;
      answer.body = R"({"status":7})";
      return answer;
    });
  }

  // Answers the time service itself and checks the signature of every other request.
  void Script(std::function<ScriptedAnswer(const RecordedRequest&)> answer) {
    // The answer is captured by value because the handler outlives this call.
    service_.SetHandler([this, answer](const RecordedRequest& request) {
      // rfind with position 0 tests for a prefix.
      if (request.target.rfind("/api/common_bll/v1/external/ntp_time", 0) == 0) {
        ScriptedAnswer time;
        time.body = R"({"timestamp":1700000000})";
        return time;
      }
      // A form POST is signed as if its body were a query: "/api/p" with body "version=v%26w"
      // gives "/api/p?version=v&w". Other requests, JSON posts included, sign the decoded target
      // alone, without the body.
      const std::string signed_path =
          request.method == "POST" && request.Header("Content-Type") == kFormType
              ? request.target + (request.body.empty() ? "" : "?" + PercentDecode(request.body))
              : PercentDecode(request.target);
      // A GET without parameters is sent as "/a?" but signed as "/a".
      const std::string trimmed =
          signed_path.back() == '?' ? signed_path.substr(0, signed_path.size() - 1) : signed_path;
      if (request.Header("X-Ca-Signature") != ExpectedSignature(request, trimmed)) {
        ScriptedAnswer refused;
        refused.status = 403;
        refused.body = "bad signature";
        return refused;
      }
      return answer(request);
    });
  }

  // The requests other than the time service's, which only the first synchronisation asks.
  std::vector<RecordedRequest> Requests() const {
    std::vector<RecordedRequest> kept;
    for (const RecordedRequest& request : service_.requests()) {
      if (request.target.find("ntp_time") == std::string::npos) kept.push_back(request);
    }
    return kept;
  }

  // The order of declaration matters: the settings need the running service for its address, and
  // the requester holds a pointer to the client, so it comes last and is destroyed first.
  FakeService service_;
  ScopedClientSettings settings_{[this](ClientSettings* s) {
    PointHostsAt(service_, s);
    s->app_key = "204000001";
    s->app_secret = kSecret;
  }};
  ScopedCommandLine line_{{}};
  RecordingClient client_;
  GatewayRequester requester_{kFormType, &client_};
  std::string response_;
};

TEST_F(GatewayRequesterTest, SignedGetCarriesEveryGatewayHeader) {
  ASSERT_TRUE(client_.startReportThread());
  EXPECT_EQ(200,
            requester_.GatewayGet({service_.Origin()}, "/api/x", {{"version", "x y"}, {"a", "1"}},
                                  &response_, {{"Login-Credential", "c"}}));
  EXPECT_EQ(R"({"status":7})", response_);
  auto requests = Requests();
  ASSERT_EQ(1u, requests.size());
  const RecordedRequest& get = requests[0];
  // The parameters were passed as version, then a; they go out sorted by name.
  EXPECT_EQ("/api/x?a=1&version=x%20y", get.target);
  EXPECT_EQ("204000001", get.Header("X-Ca-Key"));
  EXPECT_EQ("RELEASE", get.Header("X-Ca-Stage"));
  EXPECT_EQ("X-Ca-Timestamp,X-Ca-Key,X-Ca-Stage", get.Header("X-Ca-Signature-Headers"));
  EXPECT_EQ(kFormType, get.Header("Content-Type"));
  EXPECT_EQ("c", get.Header("Login-Credential"));
  // The server clock came from the time service.
  EXPECT_NEAR(1700000000000.0, std::stod(get.Header("X-Ca-Timestamp")), 60000.0);
  // The parts are 14 digits, 32 lowercase hex digits, 8 uppercase hex digits, 4 digits and a fixed
  // tail. MakeTraceId, tested at the end, shows that the middle parts are a device text and the
  // start of a GUID.
  EXPECT_TRUE(std::regex_match(get.Header("Trace-Id"),
                               std::regex("\\d{14}-[0-9a-f]{32}-[0-9A-F]{8}-\\d{4}-0000-00")));
  // Reports arrive from another thread, so the test waits for them before it reads any.
  auto reports = client_.WaitForReports(1);
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(200, reports[0].http_code);
  EXPECT_EQ(7, reports[0].error_code);
  EXPECT_EQ("/api/x", reports[0].request_url);
  EXPECT_EQ(service_.Origin(), reports[0].server_url);
  // Reports mask every value but a few public ones, such as the version.
  EXPECT_EQ("a=***&version=x%20y", reports[0].request_param);
  EXPECT_EQ("broadband", reports[0].networking_way);
}

TEST_F(GatewayRequesterTest, TransportFailureIsReportedAndTheNextBaseUrlTried) {
  ASSERT_TRUE(client_.startReportThread());
  int closed_port;
  {
    // A service that lives only in this block yields a port that was just free, so that nothing
    // should be listening there when the client connects.
    FakeService gone;
    closed_port = gone.port();
  }
  const std::string dead_host = "127.0.0.1:" + std::to_string(closed_port);
  // A service host that does not answer.
  ScopedClientSettings dead_service([&](ClientSettings* s) { s->api_fast_host = dead_host; });
  const std::string dead = "https://" + dead_host;
  EXPECT_EQ(200, requester_.GatewayPost({dead, service_.Origin("localhost")}, "/api/p",
                                        {{"version", "v&w"}}, &response_, {}));
  auto reports = client_.WaitForReports(2);
  ASSERT_EQ(2u, reports.size());
  // The dead base URL gives no HTTP answer, so this 7 is the transport's failure code and not the
  // "status" of the default body.
  EXPECT_EQ(7, reports[0].http_code);
  EXPECT_EQ(200, reports[1].http_code);
  EXPECT_EQ("version=v%26w", reports[1].request_param);
  auto requests = Requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("POST", requests[0].method);
  EXPECT_EQ("/api/p", requests[0].target);
  // The & inside the value is escaped, or it would split the parameter in two.
  EXPECT_EQ("version=v%26w", requests[0].body);
}

TEST_F(GatewayRequesterTest, EveryAttemptOfOneCallCarriesTheSameTraceId) {
  Script([this](const RecordedRequest& request) {
    ScriptedAnswer answer;
    answer.status = request.Header("Host") == service_.HostPort("localhost") ? 200 : 502;
    return answer;
  });
  EXPECT_EQ(200, requester_.GatewayGet({service_.Origin(), service_.Origin("localhost")}, "/t", {},
                                       &response_, {}));
  auto requests = Requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ(requests[0].Header("Trace-Id"), requests[1].Header("Trace-Id"));
  // Unlike the trace id, the nonce is made anew for each attempt.
  EXPECT_NE(requests[0].Header("X-Ca-Nonce"), requests[1].Header("X-Ca-Nonce"));
}

TEST_F(GatewayRequesterTest, UnauthorizedStopsAtOnceAndCallsTheCallback) {
  Script([](const RecordedRequest&) {
    ScriptedAnswer answer;
    answer.status = 401;
    return answer;
  });
  int called = 0;
  client_.setUnauthorizedCallback([&] { ++called; });
  client_.setLoginCredential("held");
  EXPECT_EQ(401, requester_.GatewayGet({service_.Origin(), service_.Origin("localhost")}, "/a", {},
                                       &response_, {}));
  // The count is read right after the call, so the callback has to run before GatewayGet returns.
  EXPECT_EQ(1, called);
  // The second base URL was offered but not used: 401 ends the call.
  EXPECT_EQ(1u, Requests().size());
}

TEST_F(GatewayRequesterTest, RealNameAnswerCallsTheCallbackWithTheParsedBody) {
  Script([](const RecordedRequest&) {
    ScriptedAnswer answer;
    answer.status = 433;
    answer.body = R"({"biz_code":"B1","is_adult":1,"is_allow_skip":true})";
    return answer;
  });
  REAL_AUTH_MSG received;
  int called = 0;
  client_.setRealNameAuthCallback([&](REAL_AUTH_MSG message) {
    received = message;
    ++called;
  });
  EXPECT_EQ(433, requester_.GatewayGet({service_.Origin(), service_.Origin("localhost")}, "/a", {},
                                       &response_, {}));
  // As with 401, the answer is final: a try at the second base URL would get 433 too and could
  // call back again.
  EXPECT_EQ(1, called);
  EXPECT_EQ("B1", received.biz_code);
  EXPECT_EQ(1, received.is_adult);
  EXPECT_TRUE(received.is_allow_skip);
}

TEST_F(GatewayRequesterTest, ServerErrorsTryEveryBaseUrlAndReturnTheLast) {
  ASSERT_TRUE(client_.startReportThread());
  Script([](const RecordedRequest&) {
    ScriptedAnswer answer;
    answer.status = 500;
    return answer;
  });
  EXPECT_EQ(500, requester_.GatewayGet({service_.Origin(), service_.Origin("localhost")}, "/a", {},
                                       &response_, {}));
  // One report for each base URL, although the caller sees only the last status.
  EXPECT_EQ(2u, client_.WaitForReports(2).size());
}

// A failed answer's body goes into the log on its line, whatever characters it holds.
TEST_F(GatewayRequesterTest, AnswerBodyInTheLogKeepsItsLine) {
  ScopedTempFolder data;
  ASSERT_NE(nullptr, InitInterfaceLog(data.path().wstring()));
  Script([](const RecordedRequest&) {
    ScriptedAnswer answer;
    answer.status = 500;
    answer.body =
        "busy\r\nforged\x9b \xc2\x9b gnp.\xe2\x80\xae"
        "exe\xe2\x80\xa8"
        "end";
    return answer;
  });
  testing::internal::CaptureStderr();
  EXPECT_EQ(500, requester_.GatewayGet({service_.Origin()}, "/a", {}, &response_, {}));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos,
            log.find("response is busy\\r\\nforged\\x9b \\u009b gnp.\\u202eexe\\u2028end"))
      << log;
  // These raw bytes must not reach the log at all. "\n" is not in the list, since log lines end
  // with it.
  for (const char* raw : {"\r", "\x9b", "\xe2\x80\xae", "\xe2\x80\xa8"}) {
    EXPECT_EQ(std::string::npos, log.find(raw)) << log;
  }
}

TEST_F(GatewayRequesterTest, CallerHeadersNeverReplaceTraceOrSignature) {
  EXPECT_EQ(200, requester_.GatewayGet(
                     {service_.Origin()}, "/a", {}, &response_,
                     {{"Trace-Id", "mine"}, {"X-Ca-Key", "mine"}, {"Content-Type", "text/plain"}}));
  // The 200 also proves the signature, as the service refuses a wrong one with 403.
  EXPECT_EQ(200, requester_.GatewayPostJson({service_.Origin()}, "/j", "{\"a\":1}", &response_,
                                            {{"Content-Type", "text/plain"}}));
  auto requests = Requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ("/a?", requests[0].target);
  EXPECT_NE("mine", requests[0].Header("Trace-Id"));
  EXPECT_EQ("204000001", requests[0].Header("X-Ca-Key"));
  EXPECT_EQ(kFormType, requests[0].Header("Content-Type"));
  // The JSON transport puts its own type first; the caller's line follows it.
  EXPECT_EQ("application/json;charset=UTF-8", requests[1].Header("Content-Type"));
  EXPECT_EQ("{\"a\":1}", requests[1].body);
}

TEST_F(GatewayRequesterTest, EmptyListSendsNothingAndLeavesTheResponse) {
  response_ = "kept";
  // 0 means that no attempt was made, so there is no status to return.
  EXPECT_EQ(0, requester_.GatewayGet({}, "/a", {}, &response_, {}));
  EXPECT_EQ("kept", response_);
}

TEST(TraceIdTest, TwoTraceIdsDifferInTheirGuidPart) {
  const std::string guid_a = "{0123ABCD-0000-4000-8000-000000000000}";
  const std::string a = MakeTraceId(guid_a, "dev");
  EXPECT_TRUE(std::regex_match(a, std::regex("\\d{14}-dev-0123ABCD-\\d{4}-0000-00")));
  // Position 15 skips the 14 digits of the time and a dash, and 12 characters cover
  // "dev-0123ABCD". The comparison therefore cannot pass merely because the clock moved between
  // the two calls.
  EXPECT_NE(a.substr(15, 12), MakeTraceId("{99999999-0000}", "dev").substr(15, 12));
}

}  // namespace
