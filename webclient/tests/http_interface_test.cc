// The client object: identity defaults, the settings operations, the credential and the shared
// state.
#include "webclient/client/http_interface.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "base/values.h"
#include "fake_service_test_util.h"
#include "webclient/files/data_folder.h"
#include "webclient/log/interface_log.h"

namespace {

// Pins the state a client object holds and the rules it applies to it: the default identity, what
// the setters store and derive, which URLs count as the service's, and how setters behave while
// other threads read. Most cases call a setter and read the result back without any traffic; the
// discovery case needs a fake service, because host names from its answer widen the set of
// accepted URLs. The interface log and the data folder belong to the process and not to one
// client, so a test that moves them affects those after it.
TEST(HttpInterfaceTest, FreshClientCarriesTheDefaultIdentity) {
  HttpInterface client;
  EXPECT_EQ("5.1.0", client.client_version());
  EXPECT_EQ("5.1.0.0", client.full_version());
  EXPECT_EQ(10, client.client_type());
  EXPECT_EQ(10, client.report_client_type());
  EXPECT_EQ("ARBBCCRDEEFF", client.mac_text());
  EXPECT_EQ("unknown", client.cpu_text());
  EXPECT_EQ("unknown", client.os_text());
  EXPECT_EQ("broadband", client.GetNetworkingWay());
  EXPECT_EQ("", client.GetCredentialHeader());
  EXPECT_EQ("", client.device_id());
  EXPECT_FALSE(client.GetApiUrls().discovered());
  EXPECT_FALSE(client.report_thread_running());
}

TEST(HttpInterfaceTest, VersionsAndBuildNumberMakeTheFullVersion) {
  HttpInterface client;
  client.setClientVersion("6.0.2");
  // The build number is appended to the version held at this moment. A later setClientVersion
  // replaces the full version and drops the number, so the version has to be set first.
  client.setBuildNumber(123);
  EXPECT_EQ("6.0.2.123", client.full_version());
  client.setClientVersion("6.0.3");
  EXPECT_EQ("6.0.3", client.full_version());
}

TEST(HttpInterfaceTest, EmptyCredentialKeepsTheLastHeaderLine) {
  HttpInterface client;
  client.setLoginCredential("token-1");
  EXPECT_EQ("Login-Credential: token-1", client.GetCredentialHeader());
  // An empty credential still yields a header line, with an empty value, whereas a fresh client
  // has no line at all. The last line with a token is held separately and survives the change.
  client.setLoginCredential("");
  EXPECT_EQ("", client.GetLoginCredential());
  EXPECT_EQ("Login-Credential: ", client.GetCredentialHeader());
  EXPECT_EQ("Login-Credential: token-1", client.GetLastCredentialHeader());
}

TEST(HttpInterfaceTest, TextsAreCutTo99Characters) {
  HttpInterface client;
  const std::string long_text(150, 'm');
  client.setMemberName(long_text.c_str());
  client.setOsInfo(long_text.c_str());
  client.setCpuInfo(long_text);
  EXPECT_EQ(std::string(99, 'm'), client.GetMemberName());
  EXPECT_EQ(std::string(99, 'm'), client.os_text());
  EXPECT_EQ(std::string(99, 'm'), client.cpu_text());
}

TEST(HttpInterfaceTest, DeviceIdIsTheMd5OfTheMac) {
  HttpInterface client;
  // The second argument has no part in the id: the expected value is the digest of the address
  // alone.
  client.setMacAddress("00AABBCCDDEE", "note");
  unsigned char digest[EVP_MAX_MD_SIZE];
  const std::string mac = "00AABBCCDDEE";
  EVP_Digest(mac.data(), mac.size(), digest, nullptr, EVP_md5(), nullptr);
  // Room for 32 digits and a NUL. Each snprintf writes two digits and a NUL that the next pass
  // overwrites; the last one lands at index 32.
  char hex[33];
  for (int i = 0; i < 16; ++i) snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  EXPECT_EQ(std::string(hex), client.device_id());
  // The well-known MD5 of no bytes at all: empty input is hashed like other input and does not
  // give an empty text.
  EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", Md5Hex(""));
}

TEST(HttpInterfaceTest, SpeedModeNamesKeepTheFirstName) {
  HttpInterface client;
  client.setSpeedModeNames({{1, L"\u52a0\u901f"}, {2, L"game"}});
  // A second call adds to the names already held and does not replace them: 1 keeps its first
  // name, and 2 stays although this call leaves it out. The wide text is held as UTF-8, here six
  // bytes for two characters.
  client.setSpeedModeNames({{1, L"other"}});
  EXPECT_EQ("\xe5\x8a\xa0\xe9\x80\x9f", client.speed_mode_names().at(1));
  EXPECT_EQ("game", client.speed_mode_names().at(2));
}

TEST(HttpInterfaceTest, DataPathMakesTheLogOnceAndMovesTheCertificatePath) {
  ScopedTempFolder temp;
  // Binding the returned string to a const reference keeps it alive until the end of the test.
  const std::string& first = temp.path().string();
  HttpInterface client;
  client.setDataPath(first, true);
  InterfaceLog* log = GetInterfaceLog();
  ASSERT_NE(nullptr, log);
  EXPECT_TRUE(std::filesystem::is_directory(first + "/log"));
  EXPECT_EQ(first + "\\cert\\Global.cer", client.certificate_path());
  EXPECT_TRUE(client.run_as_admin());
  // The second path moves the certificate path and the data folder, while the log stays the same
  // object, so pointers to it remain good.
  client.setDataPath("/elsewhere", false);
  EXPECT_EQ(log, GetInterfaceLog());
  EXPECT_EQ("/elsewhere\\cert\\Global.cer", client.certificate_path());
  EXPECT_EQ(L"/elsewhere", GetClientDataFolder());
  // The folder is shared by the process, so it is emptied again for the tests that follow.
  SetClientDataFolder(L"");
}

TEST(HttpInterfaceTest, CurrentTimeNeverGoesBack) {
  HttpInterface client;
  int64_t last = client.getCurrentTimeMs();
  for (int i = 0; i < 1000; ++i) {
    const int64_t now = client.getCurrentTimeMs();
    // Many of the calls fall within the same millisecond, so equal readings have to pass.
    EXPECT_GE(now, last);
    last = now;
  }
}

TEST(HttpInterfaceTest, CredentialGoesOnlyToTheServiceOverHttps) {
  ScopedClientSettings hosts([](ClientSettings* s) {
    s->api_host = "api.example.invalid";
    s->open_api_host = "open.example.invalid:8443";
    s->test_api_host = "test.example.invalid:8080";
  });
  ScopedCommandLine no_switches({});
  HttpInterface client;
  // The whole host must match, in either letter case, together with its port; no port means 443.
  // So open.example.invalid passes with 8443 and fails without it. A slash must follow the host,
  // and an @, a backslash or a double slash further on rules the URL out even inside the path or
  // query, since URL readers can disagree on where the host ends in such texts.
  struct Case {
    std::string url;
    bool service;
  } cases[] = {
      {"https://api.example.invalid/x", true},
      {"https://API.example.invalid:443/x?y=1", true},
      {"https://api.example.invalid", false},
      {"https://open.example.invalid:8443/x", true},
      {"https://open.example.invalid/x", false},
      {"https://api.example.invalid:8443/x", false},
      {"http://api.example.invalid/x", false},
      {"https://elsewhere.invalid/x", false},
      {"https://user@api.example.invalid/x", false},
      {"https://api.example.invalid@elsewhere.invalid/x", false},
      {"https://api.example.invalid\\@elsewhere.invalid/x", false},
      {"https://api.example.invalid//elsewhere.invalid/x", false},
      {"https://api.example.invalid/a//b", false},
      {"https://api.example.invalid/a\\b", false},
      {"https://api.example.invalid/a?next=x@y", false},
      {"https://api.example.invalid?x=1", false},
      {"https://api.example.invalid.evil.invalid/x", false},
      {"http://test.example.invalid:8080/x", false},
      {"not a url", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.service, client.IsServiceUrl(c.url)) << c.url;
  // The client made earlier gives new answers from here on, so the switches are read at the time
  // of the question. The test host is then accepted over plain http, but still with its exact
  // port, and the forced image host joins over https.
  ScopedCommandLine test_environment(
      {"--enable-test-environment", "--force-image-url=forced.example.invalid:9443"});
  EXPECT_TRUE(client.IsServiceUrl("http://test.example.invalid:8080/x"));
  EXPECT_TRUE(client.IsServiceUrl("https://forced.example.invalid:9443/x"));
  EXPECT_FALSE(client.IsServiceUrl("http://test.example.invalid:8081/x"));
}

TEST(HttpInterfaceTest, DiscoveredHostsAreTheServicesWithTheirPorts) {
  FakeService service;
  ScopedClientSettings hosts(TrustTestCa);
  ScopedCommandLine no_switches({});
  service.AnswerAll(200,
                    R"({"status":0,"data":{"servers":["api.example.invalid:8443"],)"
                    R"("upload_url":["https://report.example.invalid","up.example.invalid"]}})");
  // Laid over the trust setting, which has to stay in force because the discovery request itself
  // goes to the fake service over TLS.
  ScopedClientSettings discovery(
      [&](ClientSettings* s) { s->discovery_host_1 = service.HostPort(); });
  HttpInterface client;
  EXPECT_FALSE(client.IsServiceUrl("https://api.example.invalid:8443/x"));
  client.getInterfaceDomain(nullptr);
  EXPECT_TRUE(client.IsServiceUrl("https://api.example.invalid:8443/x"));
  EXPECT_FALSE(client.IsServiceUrl("https://api.example.invalid/x"));
  EXPECT_TRUE(client.IsServiceUrl("https://report.example.invalid/r"));
  EXPECT_TRUE(client.IsServiceUrl("https://up.example.invalid/r"));
  EXPECT_FALSE(client.IsServiceUrl("http://up.example.invalid/r"));
}

// Reports read the settings on their own threads while setters run: each reads one whole
// snapshot, never a text half written or freed.
TEST(HttpInterfaceTest, SettersDuringReportsAreSafe) {
  HttpInterface client;
  std::atomic<bool> done{false};
  std::thread setter([&] {
    for (int i = 0; i < 500; ++i) {
      const std::string text = (i % 2 ? "odd-" : "even-") + std::string(60, 'x');
      client.setOsInfo(text.c_str());
      client.setCpuInfo(text);
      client.setMacAddress(text.c_str(), "note");
      client.setClientVersion(i % 2 ? "7.1" : "7.2");
      client.setBuildNumber(i);
      // The eight keys repeat, and a name once set is kept, so the map stops growing after the
      // first eight passes.
      client.setSpeedModeNames({{i % 8, L"mode"}});
      client.setUnauthorizedCallback([] {});
    }
    done = true;
  });
  while (!done) {
    // Without a report thread the body is built from the settings and then dropped.
    auto value = std::make_shared<cr_base::DictionaryValue>();
    client.Easysubmitjson("/x", value, nullptr);
    std::string os, version;
    ASSERT_TRUE(value->GetString("device_info.os", &os));
    ASSERT_TRUE(value->GetString("client_version", &version));
    // Whole texts are 64 characters with "odd-" and 65 with "even-", so what is neither the
    // default nor longer than 60 was read half written.
    EXPECT_TRUE(os == "unknown" || os.size() > 60) << os;
    EXPECT_TRUE(version == "5.1.0.0" || version.rfind("7.", 0) == 0) << version;
  }
  setter.join();
}

TEST(HttpInterfaceTest, ReleaseDeletesTheClient) {
  CInterfaceLogicVirtual* client = new HttpInterface;
  // The report thread is running when release() is called, so deletion has to deal with a live
  // thread. The object must come from new, and the pointer is dead afterwards.
  ASSERT_TRUE(static_cast<HttpInterface*>(client)->startReportThread());
  client->release();
}

}  // namespace
