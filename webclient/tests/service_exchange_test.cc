// The one gate of the client's requests: hostile paths and URLs never carry the credential or
// the gateway signature to a server that is not the service's. Each case is sent by every
// operation that carries them, and a second server, which is no service host, must see nothing.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "base/values.h"
#include "telemetry_test_util.h"
#include "webclient/client/gateway_requester.h"
#include "webclient/log/interface_log.h"
#include "webclient/models/action_event_info.h"

namespace {

constexpr char kCredential[] = "secret-credential";
constexpr char kDiscoveryPath[] = "/api/client/get_api_urls";
constexpr char kUploadPath[] = "/api/common_bll/v1/external/10/log/action/upload";

bool IsBookkeeping(const RecordedRequest& request) {
  return request.target == kDiscoveryPath || request.target.find("ntp_time") != std::string::npos;
}

struct Hostile {
  const char* what;
  std::string text;
};

class HostileRequestTest : public testing::Test {
 protected:
  void SetUp() override {
    service_.SetHandler([this](const RecordedRequest& request) {
      ScriptedAnswer answer;
      answer.body = R"({"status":0})";
      answer.headers = {{"Set-Cookie", "session=cookiesecret1; Path=/"}};
      if (request.target == kDiscoveryPath) {
        answer.body = R"({"status":0,"data":{"servers":[")" + service_.HostPort() +
                      R"("],"upload_url":[)" + upload_hosts_ + R"(],"api_urls":{)" +
                      R"("submit_crash_info":"/crash","client_sms_code":"/sms"}}})";
      } else if (request.target.find("ntp_time") != std::string::npos) {
        answer.body = R"({"timestamp":1700000000})";
      } else if (request.target == kUploadPath) {
        answer.status = 302;
        answer.headers.emplace_back("Location", redirect_);
      }
      return answer;
    });
    client_.setLoginCredential(kCredential);
  }

  void Discover() {
    client_.getInterfaceDomain(nullptr);
    ASSERT_TRUE(client_.GetApiUrls().discovered());
  }

  // The paths that lead elsewhere than the service's own paths.
  std::vector<Hostile> HostilePaths() const {
    const std::string foreign = foreign_.HostPort();
    return {
        {"user information", "@" + foreign + "/x"},
        {"at sign", "/x@" + foreign + "/x"},
        {"backslash", "\\" + foreign + "/x"},
        {"second authority", "//" + foreign + "/x"},
        {"no leading slash", ":" + std::to_string(foreign_.port()) + "/x"},
        {"empty", ""},
    };
  }

  // Base URLs that are no base URL of the service.
  std::vector<Hostile> HostileBaseUrls() const {
    return {
        {"user information", "https://name:pw@" + foreign_.HostPort()},
        {"user information on the service", "https://name:pw@" + service_.HostPort()},
        {"http", plain_.Origin()},
        {"non-service host", foreign_.Origin()},
    };
  }

  // Service requests other than discovery, the time service and barriers.
  size_t ServiceRequests() const {
    size_t count = 0;
    for (const RecordedRequest& request : service_.requests()) count += !IsBookkeeping(request);
    return count;
  }

  // Runs `send` with each hostile text: it must fail, and no server may receive anything.
  void ExpectNothingSent(const char* operation, const std::vector<Hostile>& hostile,
                         const std::function<bool(const std::string&)>& send) {
    for (const Hostile& h : hostile) {
      SCOPED_TRACE(std::string(operation) + ", " + h.what + ": " + h.text);
      const size_t before = ServiceRequests();
      EXPECT_FALSE(send(h.text));
      EXPECT_EQ(before, ServiceRequests());
    }
    EXPECT_EQ(0u, foreign_.request_count()) << operation;
    EXPECT_EQ(0u, plain_.request_count()) << operation;
  }

  FakeService service_;
  FakeService foreign_;
  // A plain-HTTP server whose host and port are a service host's.
  FakeService plain_{FakeService::Mode::kPlainHttp};
  ScopedClientSettings settings_{[this](ClientSettings* s) {
    PointHostsAt(service_, s);
    s->pc_web_front = plain_.HostPort();
  }};
  ScopedCommandLine line_{{}};
  std::string upload_hosts_ = "\"" + service_.HostPort() + "\"";
  std::string redirect_;
  // Outlives the client, whose report thread calls it.
  CountingCompletion completion_;
  RecordingClient client_;
  std::string answer_;
};

TEST_F(HostileRequestTest, CallerPathsLeadingElsewhereAreRefusedByEveryOperation) {
  Discover();
  ASSERT_TRUE(client_.startReportThread());
  const std::vector<Hostile> paths = HostilePaths();
  const std::vector<std::string> service = {service_.Origin()};
  ExpectNothingSent("gateway requestApi", paths, [&](const std::string& path) {
    return client_.requestApi(path, {{"a", "1"}}, {}, 0, true, true, &answer_) == 200;
  });
  ExpectNothingSent("gateway getWithCredential", paths, [&](const std::string& path) {
    return client_.getWithCredential(path, {}, &answer_) == 200;
  });
  ExpectNothingSent("gateway postWithCredential", paths, [&](const std::string& path) {
    return client_.postWithCredential(path, {}, &answer_) == 200;
  });
  ExpectNothingSent("gateway postJson", paths, [&](const std::string& path) {
    return client_.postJson(path, "{}", {}, true, true) == 200;
  });
  ExpectNothingSent("gateway getUserReward", paths, [&](const std::string& path) {
    int32_t amount = 0;
    return client_.getUserReward(kCredential, path, &amount, "");
  });
  ExpectNothingSent("gateway sendRequest", paths, [&](const std::string& path) {
    return client_.sendRequest(service, path, {}, {}, 1, true, false, &answer_) == 200;
  });
  ExpectNothingSent("named requestApi", paths, [&](const std::string& path) {
    return client_.requestApi(path, {{"a", "1"}}, {}, 1, false, true, &answer_) == 200;
  });
  ExpectNothingSent("generic sendRequest", paths, [&](const std::string& path) {
    return client_.sendRequest(service, path, {}, {}, 2, false, false, &answer_) == 200;
  });
  ExpectNothingSent("telemetry postJson", paths, [&](const std::string& path) {
    return client_.postJson(path, "{}", {}, false, true) == 200;
  });
  ExpectNothingSent("telemetry Easysubmitjson", paths, [&](const std::string& path) {
    client_.Easysubmitjson(path, std::make_shared<cr_base::DictionaryValue>(), &completion_);
    client_.DrainReportThread();
    return completion_.WaitForCalls(0) > 0;
  });
}

TEST_F(HostileRequestTest, BaseUrlsOutsideTheServiceAreRefusedByEveryOperation) {
  Discover();
  GatewayRequester requester("application/x-www-form-urlencoded", &client_);
  const std::vector<Hostile> bases = HostileBaseUrls();
  ExpectNothingSent("gateway GatewayGet", bases, [&](const std::string& base) {
    return requester.GatewayGet({base}, "/x", {}, &answer_, {{"Login-Credential", kCredential}}) ==
           200;
  });
  ExpectNothingSent("gateway GatewayPostJson", bases, [&](const std::string& base) {
    return requester.GatewayPostJson({base}, "/x", "{}", &answer_, {}) == 200;
  });
  ExpectNothingSent("gateway sendRequest", bases, [&](const std::string& base) {
    return client_.sendRequest({base}, "/x", {}, {}, 1, true, false, &answer_) == 200;
  });
  for (int method = 0; method < 4; ++method) {
    ExpectNothingSent("generic sendRequest", bases, [&](const std::string& base) {
      return client_.sendRequest({base}, "/x", {}, {}, method, false, false, &answer_) == 200;
    });
  }
}

TEST_F(HostileRequestTest, UploadFollowsNoRedirectOutsideTheService) {
  ScopedTempFolder temp;
  const std::string zip = temp.path().string() + "/log.zip";
  std::ofstream(zip, std::ios::binary) << "PK";
  const std::vector<Hostile> redirects = {
      {"non-service host", foreign_.Origin() + "/hostile"},
      {"user information", "https://name:pw@" + service_.HostPort("localhost") + "/hostile"},
      {"http", plain_.Origin() + "/hostile"},
  };
  for (const Hostile& h : redirects) {
    SCOPED_TRACE(h.what);
    redirect_ = h.text;
    EXPECT_FALSE(client_.UpLoadFile(kCredential, zip, 1, nullptr));
  }
  EXPECT_EQ(0u, foreign_.request_count());
  EXPECT_EQ(0u, plain_.request_count());
  for (const RecordedRequest& request : service_.requests()) {
    EXPECT_NE("/hostile", request.target);
    if (request.target == kUploadPath) {
      EXPECT_EQ(kCredential, request.Header("Login-Credential"));
    }
  }
}

TEST_F(HostileRequestTest, TelemetryPostsToNoUploadHostOutsideTheService) {
  upload_hosts_ = "\"name:pw@" + foreign_.HostPort() + "\",\"" + plain_.Origin() + "\",\"" +
                  "name:pw@" + service_.HostPort() + "\"";
  Discover();
  ASSERT_TRUE(client_.startReportThread());
  client_.submitClientCrashInfo({});
  std::list<ActionEventInfo> events;
  EXPECT_FALSE(client_.submitActionEvent(&events));
  client_.Easysubmitjson("/free", std::make_shared<cr_base::DictionaryValue>(), &completion_);
  client_.DrainReportThread();
  EXPECT_EQ(0, completion_.WaitForCalls(0));
  // The crash report's attempts are reported, without the hosts' user information.
  const std::vector<HttpRequestInfo> reports = client_.WaitForReports(3);
  ASSERT_EQ(3u, reports.size());
  for (const HttpRequestInfo& report : reports) {
    EXPECT_EQ(HttpInterface::kRefusedCode, report.http_code);
    EXPECT_EQ(std::string::npos, report.server_url.find("name:pw")) << report.server_url;
  }
  EXPECT_EQ(0u, foreign_.request_count());
  EXPECT_EQ(0u, plain_.request_count());
  EXPECT_EQ(0u, ServiceRequests());
}

TEST_F(HostileRequestTest, DiscoveryGoesOnlyToTheServiceDiscoveryHosts) {
  struct Case {
    std::vector<std::string> switches;
  } cases[] = {
      // Without the test environment, the forced host is ignored.
      {{"--force-image-url=" + foreign_.HostPort()}},
      {{"--enable-test-environment", "--force-image-url=name:pw@" + foreign_.HostPort()}},
  };
  ScopedTempFolder data;
  ASSERT_NE(nullptr, InitInterfaceLog(data.path().wstring()));
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    ScopedCommandLine line(c.switches);
    RecordingClient client;
    client.setLoginCredential(kCredential);
    client.getInterfaceDomain(nullptr);
  }
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos,
            log.find("force-image-url ignored: it needs enable-test-environment"))
      << log;
  EXPECT_EQ(0u, foreign_.request_count());
  auto requests = service_.requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ(kDiscoveryPath, requests[0].target);
  EXPECT_EQ(kCredential, requests[0].Header("Login-Credential"));
}

TEST_F(HostileRequestTest, RequestUrlSendsTheCredentialOnlyToTheService) {
  Discover();
  ASSERT_TRUE(client_.startReportThread());
  const std::string foreign = foreign_.HostPort(), service = service_.HostPort();
  struct Case {
    std::string url;
    const FakeService* receiver;  // null: refused, nothing sent
    bool credential;
  } cases[] = {
      {"https://name:pw@" + foreign + "/u?token=tokensecret1", nullptr, false},
      {"https://name:pw@" + service + "/u", nullptr, false},
      {"https://" + service + "@" + foreign + "/u", nullptr, false},
      {foreign_.Origin() + "/f?password=pwsecret1&x=1", &foreign_, false},
      {plain_.Origin() + "/p", &plain_, false},
      // On the service's host, a path that could lead elsewhere goes without the credential.
      {service_.Origin() + "//" + foreign + "/s", &service_, false},
      {service_.Origin() + "/s@" + foreign, &service_, false},
      {service_.Origin() + "/s?token=tokensecret2", &service_, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const size_t foreign_count = foreign_.request_count(), plain = plain_.request_count(),
                 service_count = service_.request_count();
    client_.requestUrl(c.url, &answer_);
    EXPECT_EQ(foreign_count + (c.receiver == &foreign_), foreign_.request_count());
    EXPECT_EQ(plain + (c.receiver == &plain_), plain_.request_count());
    EXPECT_EQ(service_count + (c.receiver == &service_), service_.request_count());
    if (c.receiver == nullptr) {
      EXPECT_EQ("", answer_);
      continue;
    }
    const RecordedRequest last = c.receiver->requests().back();
    EXPECT_EQ(c.credential, last.HasHeader("Login-Credential"));
    EXPECT_FALSE(last.HasHeader("Authorization"));
  }
  // Every attempt is reported, refused ones too, without user information or query secrets.
  const std::vector<HttpRequestInfo> reports = client_.WaitForReports(std::size(cases));
  ASSERT_EQ(std::size(cases), reports.size());
  EXPECT_EQ("https://" + foreign + "/u?token=***", reports[0].server_url);
  EXPECT_EQ(foreign_.Origin() + "/f?password=***&x=***", reports[3].server_url);
  EXPECT_EQ(service_.Origin() + "/s?token=***", reports[7].server_url);
  for (const HttpRequestInfo& report : reports) {
    EXPECT_EQ(std::string::npos, report.server_url.find("name:pw")) << report.server_url;
    EXPECT_EQ(std::string::npos, report.server_url.find("secret")) << report.server_url;
  }
}

TEST_F(HostileRequestTest, LogLinesCarryNoUserInformationNorQuerySecrets) {
  ScopedTempFolder data;
  client_.setDataPath(data.path().string(), false);
  testing::internal::CaptureStderr();
  client_.sendRequest({"https://name:hunter1@" + foreign_.HostPort()}, "/x?token=tokensecret1", {},
                      {}, 1, true, false, &answer_);
  client_.sendRequest({"https://name:hunter1@" + foreign_.HostPort()}, "/x?token=tokensecret1", {},
                      {}, 0, false, false, &answer_);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("request to https://" + foreign_.HostPort() +
                                        "/x?token=*** refused: the URL carries user information"))
      << log;
  EXPECT_NE(std::string::npos, log.find("GatewayPost https://" + foreign_.HostPort() +
                                        ", /x?token=*** result: code is 3"))
      << log;
  EXPECT_NE(std::string::npos, log.find("/x?token=*** failed, error code is 3")) << log;
  EXPECT_EQ(std::string::npos, log.find("hunter1")) << log;
  EXPECT_EQ(std::string::npos, log.find("tokensecret1")) << log;
  EXPECT_EQ(0u, foreign_.request_count());
}

// The service sets a session cookie (without "Secure") on every answer; the jar keeps it for
// the service alone, and a foreign host's cookie never enters it.
TEST_F(HostileRequestTest, CookieJarServesOnlyTheServiceExchanges) {
  ScopedTempFolder data;
  const std::string jar = data.path().string() + "/cookies.txt";
  ScopedTransportSettings cookies([&](TransportSettings* s) { s->cookie_file = jar; });
  foreign_.SetHandler([](const RecordedRequest&) {
    ScriptedAnswer answer;
    answer.headers = {{"Set-Cookie", "foreign=cookiesecret2; Path=/"}};
    return answer;
  });
  Discover();
  struct stat jar_status {};
  ASSERT_EQ(0, stat(jar.c_str(), &jar_status));
  EXPECT_EQ(0600u, jar_status.st_mode & 0777u);
  // The foreign host shares the service's address, the plain one its host too.
  client_.requestUrl(foreign_.Origin() + "/f", &answer_);
  client_.requestUrl(plain_.Origin() + "/p", &answer_);
  client_.requestApi("/named", {}, {}, 0, false, true, &answer_);
  ASSERT_EQ(1u, foreign_.request_count());
  ASSERT_EQ(1u, plain_.request_count());
  EXPECT_FALSE(foreign_.requests()[0].HasHeader("Cookie"));
  EXPECT_FALSE(plain_.requests()[0].HasHeader("Cookie"));
  const RecordedRequest named = service_.requests().back();
  EXPECT_EQ("/named?", named.target);
  EXPECT_EQ("session=cookiesecret1", named.Header("Cookie"));
  std::ifstream stored(jar);
  const std::string jar_text((std::istreambuf_iterator<char>(stored)),
                             std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, jar_text.find("cookiesecret1")) << jar_text;
  EXPECT_EQ(std::string::npos, jar_text.find("cookiesecret2")) << jar_text;
}

TEST_F(HostileRequestTest, ForcedApiDomainIsIgnoredOutsideTheTestEnvironment) {
  ScopedTempFolder data;
  ASSERT_NE(nullptr, InitInterfaceLog(data.path().wstring()));
  ScopedCommandLine line({"--force-api-domain=" + foreign_.HostPort()});
  testing::internal::CaptureStderr();
  Discover();
  EXPECT_EQ(std::vector<std::string>{service_.HostPort()}, client_.GetApiUrls().server_urls);
  EXPECT_EQ(200, client_.requestApi("/named", {{"a", "1"}}, {}, 0, false, true, &answer_));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos,
            log.find("force-api-domain ignored: it needs enable-test-environment"))
      << log;
  EXPECT_EQ(0u, foreign_.request_count());
  EXPECT_EQ(kCredential, service_.requests().back().Header("Login-Credential"));
}

// Reports keep the names of parameters and only a few values known to hold no secret, however
// a name is spelt and wherever the parameter sits.
TEST_F(HostileRequestTest, ReportsMaskEveryValueButTheKnownHarmlessOnes) {
  Discover();
  ASSERT_TRUE(client_.startReportThread());
  const std::string query =
      "?access_token=secret1&Refresh_Token=secret2&new_password=secret3;passwd=secret4"
      "&pass%77ord=secret5&game_id=12&CLIENT_TYPE=10";
  client_.requestUrl(foreign_.Origin() + "/f;jsessionid=secret6" + query + "#id_token=secret7",
                     &answer_);
  client_.requestApi("/named", {{"access_token", "secret8"}, {"game_id", "12"}}, {}, 1, false, true,
                     &answer_);
  const std::vector<HttpRequestInfo> reports = client_.WaitForReports(2);
  ASSERT_EQ(2u, reports.size());
  EXPECT_EQ(foreign_.Origin() +
                "/f;jsessionid=***?access_token=***&Refresh_Token=***&new_password=***;"
                "passwd=***&pass%77ord=***&game_id=12&CLIENT_TYPE=10#id_token=***",
            reports[0].server_url);
  EXPECT_EQ("access_token=***&game_id=12", reports[1].request_param);
  for (const HttpRequestInfo& report : reports) {
    for (const std::string& text : {report.server_url, report.request_url, report.request_param}) {
      EXPECT_EQ(std::string::npos, text.find("secret")) << text;
    }
  }
}

TEST_F(HostileRequestTest, TimingLinesCarryNoQuerySecrets) {
  ScopedTransportSettings timing([](TransportSettings* s) { s->log_timing = true; });
  foreign_.SetHandler([](const RecordedRequest&) {
    ScriptedAnswer answer;
    answer.delay_ms = 600;  // above the half second from which an exchange is timed
    return answer;
  });
  testing::internal::CaptureStderr();
  client_.requestUrl(foreign_.Origin() + "/slow?token=tokensecret1&game_id=3", &answer_);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos,
            log.find("URL: " + foreign_.Origin() + "/slow?token=***&game_id=3, time detail info:"))
      << log;
  EXPECT_EQ(std::string::npos, log.find("tokensecret1")) << log;
}

// A header value that holds a control character could start a header line of its own: the
// operation fails before anything is sent, and no log line is forged either.
TEST_F(HostileRequestTest, HeaderValuesWithControlCharactersFailUnsent) {
  Discover();
  const std::vector<Hostile> values = {
      {"CR LF", "k\r\nX-Injected: 1"}, {"bare LF", "k\nX-Injected: 1"},
      {"bare CR", "k\rX-Injected: 1"}, {"tab", "k\t1"},
      {"escape", "k\x1b[2J"},          {"delete", "k\x7f"},
  };
  auto refused = [](int32_t code) {
    EXPECT_EQ(HttpInterface::kRefusedCode, code);
    return code == 200;
  };
  ExpectNothingSent("named credential", values, [&](const std::string& value) {
    client_.setLoginCredential(value.c_str());
    return refused(client_.requestApi("/x", {}, {}, 0, false, true, &answer_));
  });
  ExpectNothingSent("gateway credential", values, [&](const std::string& value) {
    client_.setLoginCredential(value.c_str());
    return refused(client_.requestApi("/x", {}, {}, 0, true, true, &answer_));
  });
  client_.setLoginCredential(kCredential);
  ExpectNothingSent("credential argument", values, [&](const std::string& value) {
    return client_.getUserNoticeInfoes(value, nullptr) || client_.checkGrayUpdate(value);
  });
  ExpectNothingSent("caller header", values, [&](const std::string& value) {
    return refused(client_.requestApi("/x", {}, {{"X-Caller", value}}, 1, false, true, &answer_)) ||
           refused(client_.requestApi("/x", {}, {{"X-Caller", value}}, 1, true, true, &answer_));
  });
  // In a caller's header block CR LF separates lines; any other control character is refused.
  ExpectNothingSent(
      "caller header block", {values.begin() + 1, values.end()},
      [&](const std::string& value) { return client_.sendSMS("X-Caller: " + value, "") == 200; });
  ExpectNothingSent("signature input", values, [&](const std::string& value) {
    ScopedClientSettings key([&](ClientSettings* s) { s->app_key = value; });
    return refused(client_.requestApi("/x", {}, {}, 0, true, true, &answer_));
  });
  // A caller block keeps its CR LF separated lines.
  client_.sendSMS("X-First: 1\r\nX-Second: 2", "");
  const RecordedRequest last = service_.requests().back();
  EXPECT_EQ("1", last.Header("X-First"));
  EXPECT_EQ("2", last.Header("X-Second"));

  ScopedTempFolder data;
  ASSERT_NE(nullptr, InitInterfaceLog(data.path().wstring()));
  testing::internal::CaptureStderr();
  client_.requestApi("/x\r\nforged line", {}, {}, 1, false, true, &answer_);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("/x\\r\\nforged line refused")) << log;
  EXPECT_EQ(std::string::npos, log.find("\nforged line")) << log;
}

// The certificate path that setDataPath gives is the CA file of a PUT to the service; a PUT to
// any other host goes without it.
TEST_F(HostileRequestTest, ForeignHostsGetNoCertificatePathAfterSetDataPath) {
  ScopedTempFolder data;  // holds no certificate: a PUT given its path cannot verify anything
  client_.setDataPath(data.path().string(), false);
  Discover();
  using Kind = HttpInterface::TransportKind;
  EXPECT_EQ(CURLE_SSL_CACERT_BADFILE,
            client_.Send({Kind::kPut, service_.Origin() + "/put", {}, "a=1"}, &answer_));
  EXPECT_EQ(
      200,
      client_.Send(
          {Kind::kPut, foreign_.Origin() + "/put", {}, "a=1", HttpInterface::Destination::kAnyHost},
          &answer_));
  ASSERT_EQ(1u, foreign_.request_count());
  EXPECT_EQ("PUT", foreign_.requests()[0].method);
}

}  // namespace
