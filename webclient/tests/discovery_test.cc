// API-address discovery against the fake service: the URLs tried, the switches, the record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "recording_client_test_util.h"
#include "webclient/log/interface_log.h"

namespace {

// Checks how the client learns its API addresses: which discovery URL it asks, how switches change
// that, and what ends up in the returned record. The shared answer mixes usable values with wrong
// types, a 7 among the servers and a 3 for a path, so that filtering shows. A test puts the
// command line and host settings in place first, then builds a client and calls
// getInterfaceDomain. The client keeps a successful record, so later calls send nothing.
constexpr char kAnswer[] =
    R"({"status":0,"data":{"servers":["s2.invalid","s1.invalid","s3.invalid",7],)"
    R"("upload_url":["up.invalid"],"api_urls":{"login":"/api/login","force_offline":"/api/off",)"
    R"("start_game_detail":3}}})";

class DiscoveryTest : public testing::Test {
 protected:
  void SetUp() override { service_.AnswerAll(200, kAnswer); }

  FakeService service_;
  ScopedClientSettings hosts_{[this](ClientSettings* s) { PointHostsAt(service_, s); }};
};

// The servers arrive as s2, s1, s3, 7 and come out sorted with the 7 dropped; start_game_detail is
// a number and stays empty. Presetting the code to -1 shows whether a call wrote to it.
TEST_F(DiscoveryTest, AnswerFillsTheRecordWithSortedServers) {
  ScopedCommandLine line({});
  HttpInterface client;
  client.setClientVersion("6.1");
  int32_t code = -1;
  ApiUrls record = client.getInterfaceDomain(&code);
  EXPECT_EQ(200, code);
  EXPECT_EQ((std::vector<std::string>{"s1.invalid", "s2.invalid", "s3.invalid"}),
            record.server_urls);
  EXPECT_EQ((std::vector<std::string>{"up.invalid"}), record.upload_urls);
  EXPECT_EQ("/api/login", record.login);
  EXPECT_EQ("/api/off", record.force_offline);
  EXPECT_EQ("", record.start_game_detail);
  auto requests = service_.requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("POST", requests[0].method);
  EXPECT_EQ("/api/client/get_api_urls", requests[0].target);
  EXPECT_EQ("client_type=10&version=6.1", requests[0].body);
  EXPECT_EQ(record.server_urls, client.GetApiUrls().server_urls);

  // Discovered: no request, and the code is left alone.
  code = -1;
  client.getInterfaceDomain(&code);
  EXPECT_EQ(-1, code);
  EXPECT_EQ(1u, service_.request_count());
}

TEST_F(DiscoveryTest, ConcurrentCallersShareOneDiscovery) {
  ScopedCommandLine line({});
  service_.SetHandler([](const RecordedRequest&) {
    ScriptedAnswer answer;
    answer.body = kAnswer;
    // Holds the first discovery open for 200 ms so the other callers arrive while it is under way;
    // they have to share its record rather than ask again.
    answer.delay_ms = 200;
    return answer;
  });
  HttpInterface client;
  std::vector<std::thread> callers;
  std::vector<size_t> counts(4);
  for (size_t i = 0; i < counts.size(); ++i) {
    callers.emplace_back(
        [&, i] { counts[i] = client.getInterfaceDomain(nullptr).server_urls.size(); });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(std::vector<size_t>(4, 3), counts);
  EXPECT_EQ(1u, service_.request_count());
}

// The forced URL's own path is put in front of the usual one, giving
// /fast/api/client/get_api_urls. With this switch the servers stay in the order of the answer
// instead of being sorted.
TEST_F(DiscoveryTest, ForcedImageUrlIsTheOnlyAddressAndFastKeepsTheOrder) {
  ScopedCommandLine line({"--enable-test-environment",
                          "--force-image-url=" + service_.HostPort("localhost") + "/fast"});
  HttpInterface client;
  ApiUrls record = client.getInterfaceDomain(nullptr);
  EXPECT_EQ((std::vector<std::string>{"s2.invalid", "s1.invalid", "s3.invalid"}),
            record.server_urls);
  auto requests = service_.requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("/fast/api/client/get_api_urls", requests[0].target);
  EXPECT_EQ(service_.HostPort("localhost"), requests[0].Header("Host"));
}

// The first case also forces the image URL, since the test environment would otherwise ask its own
// plain HTTP address. The second lacks the environment switch, so the forced domain is ignored and
// the sorted list remains.
TEST_F(DiscoveryTest, ForcedApiDomainReplacesTheServersOnlyInTheTestEnvironment) {
  struct Case {
    std::vector<std::string> switches;
    std::vector<std::string> servers;
  } cases[] = {
      {{"--enable-test-environment", "--force-image-url=" + service_.HostPort(),
        "--force-api-domain=forced.invalid"},
       {"forced.invalid"}},
      {{"--force-api-domain=forced.invalid"}, {"s1.invalid", "s2.invalid", "s3.invalid"}},
  };
  for (const Case& c : cases) {
    ScopedCommandLine line(c.switches);
    HttpInterface client;
    EXPECT_EQ(c.servers, client.getInterfaceDomain(nullptr).server_urls) << c.switches[0];
  }
}

TEST(DiscoveryTestEnvironmentTest, TestSwitchAsksTheTestAddressOverPlainHttp) {
  FakeService plain(FakeService::Mode::kPlainHttp);
  plain.AnswerAll(200, R"({"status":0,"data":{"servers":["t.invalid"]}})");
  ScopedClientSettings hosts([&](ClientSettings* s) {
    s->test_discovery_address = plain.HostPort();
    // The addresses used outside the test environment get a name that cannot resolve, so asking
    // one of them would not yield a record.
    s->discovery_host_1 = s->discovery_host_2 = s->discovery_address = "unused.invalid";
  });
  ScopedCommandLine line({"--enable-test-environment"});
  HttpInterface client;
  client.setLoginCredential("tok");
  ApiUrls record = client.getInterfaceDomain(nullptr);
  EXPECT_EQ((std::vector<std::string>{"t.invalid"}), record.server_urls);
  // No upload list in the answer: the default upload host.
  EXPECT_EQ(std::vector<std::string>{GetClientSettings().default_upload_host}, record.upload_urls);
  ASSERT_EQ(1u, plain.request_count());
  EXPECT_EQ("tok", plain.requests()[0].Header("Login-Credential"));
}

// Two failures are told apart: an address nobody listens on is skipped, while a certificate that
// cannot be verified ends discovery without asking the good host.
TEST(DiscoveryFallbackTest, TransportErrorTriesTheNextAddressButPeerFailureStops) {
  FakeService good;
  good.AnswerAll(200, R"({"status":0,"data":{"servers":["b.invalid"]}})");
  FakeService untrusted(FakeService::Mode::kHttpsUntrusted);
  int closed_port;
  {
    // Lives just long enough to obtain a port; once it is destroyed nothing listens there and a
    // connection is refused.
    FakeService gone;
    closed_port = gone.port();
  }
  ScopedCommandLine line({});
  {
    ScopedClientSettings hosts([&](ClientSettings* s) {
      TrustTestCa(s);
      s->discovery_host_1 = "127.0.0.1:" + std::to_string(closed_port);
      s->discovery_host_2 = good.HostPort();
      s->discovery_address = "unused.invalid";
    });
    HttpInterface client;
    int32_t code = 0;
    EXPECT_EQ((std::vector<std::string>{"b.invalid"}),
              client.getInterfaceDomain(&code).server_urls);
    EXPECT_EQ(200, code);
  }
  ScopedClientSettings hosts([&](ClientSettings* s) {
    TrustTestCa(s);
    s->discovery_host_1 = untrusted.HostPort();
    s->discovery_host_2 = good.HostPort();
  });
  HttpInterface client;
  int32_t code = 0;
  EXPECT_FALSE(client.getInterfaceDomain(&code).discovered());
  EXPECT_EQ(60, code);
  // The one request dates from the first half, so the good host was not asked after the
  // certificate failure.
  EXPECT_EQ(1u, good.request_count());
}

TEST_F(DiscoveryTest, BadAnswersLeaveTheRecordEmptyAndAreAskedAgain) {
  ScopedCommandLine line({});
  // These fail in turn for not being JSON, not being an object, a status given as text, a status
  // other than 0, and servers that are not a list.
  const char* answers[] = {"not json", "[1]", R"({"status":"0"})", R"({"status":1})",
                           R"({"status":0,"data":{"servers":"x"}})"};
  for (const char* answer : answers) {
    service_.AnswerAll(200, answer);
    HttpInterface client;
    EXPECT_FALSE(client.getInterfaceDomain(nullptr).discovered()) << answer;
  }
  service_.AnswerAll(500, "down");
  HttpInterface client;
  int32_t code = 0;
  client.getInterfaceDomain(&code);
  EXPECT_EQ(500, code);
  const size_t before = service_.request_count();
  client.getInterfaceDomain(&code);
  // A failure is not remembered: the same client asks again, and with a 500 one call makes 3
  // requests before it gives up.
  EXPECT_EQ(before + 3, service_.request_count());
}

TEST_F(DiscoveryTest, MissingPathsAreLoggedWithTheirMessages) {
  ScopedCommandLine line({});
  ScopedTempFolder temp;
  const std::string& folder = temp.path().string();
  HttpInterface client;
  testing::internal::CaptureStderr();
  client.setDataPath(folder, false);
  client.getInterfaceDomain(nullptr);
  testing::internal::GetCapturedStderr();
  std::ifstream in(folder + "/log/interface.log");
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_NE(std::string::npos, log.str().find("api_urls: not HasMember gameListDetail ["));
  EXPECT_NE(std::string::npos, log.str().find("api_urls: not HasMember new_user_reward ["));
  // The answer does name a login path. The space after login ends the name, so a longer name that
  // starts the same way would not match.
  EXPECT_EQ(std::string::npos, log.str().find("api_urls: not HasMember login "));
}

}  // namespace
