// The transport against the fake service: result codes, failure texts, header order, bodies,
// the cookie jar, TLS trust and the speed probe.
#include "webclient/transport/http_transport.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "fake_service_test_util.h"
#include "webclient/log/interface_log.h"
#include "webclient/transport/transport_settings.h"

namespace {

// Header names the kinds set themselves, in the order they go out; libcurl's own are dropped.
std::vector<std::string> CustomHeaderNames(const RecordedRequest& request) {
  // A name in this list is invisible to the order check, so a header that a request kind begins to
  // set itself must not be listed here. Accept-Encoding is checked by value instead.
  static const std::vector<std::string> kLibraryHeaders = {"Host", "Accept", "Content-Length",
                                                           "Accept-Encoding", "User-Agent"};
  std::vector<std::string> names;
  for (const std::string& name : request.HeaderNames()) {
    bool library = false;
    for (const std::string& own : kLibraryHeaders) library |= own == name;
    if (!library) names.push_back(name);
  }
  return names;
}

// trust_ lasts for the whole test, so exchanges can verify the fake service's certificate. Tests
// about trust itself do without this fixture and choose their own roots.
class HttpTransportTest : public testing::Test {
 protected:
  ScopedClientSettings trust_{TrustTestCa};
  FakeService service_;
  std::string response_;
};

TEST_F(HttpTransportTest, ResultIsStatusWithBodyOrCurlCodeWithFailureText) {
  service_.AnswerAll(404, "not here");
  // A 404 is a completed exchange: the status comes back together with the body. A curl code comes
  // back when the exchange itself fails, and the response then holds the failure text.
  EXPECT_EQ(404, HttpGet(service_.Origin() + "/x", "", &response_, ""));
  EXPECT_EQ("not here", response_);

  // A port nobody listens on: the listening socket is closed at once.
  int closed_port;
  {
    FakeService gone;
    closed_port = gone.port();
  }
  struct Case {
    std::string url;
    int32_t code;
    std::string text;
  } cases[] = {
      {"https://127.0.0.1:" + std::to_string(closed_port) + "/", CURLE_COULDNT_CONNECT,
       "curl_easy_perform() failed:Couldn't connect to server\n"},
      {"file:///etc/hostname", CURLE_UNSUPPORTED_PROTOCOL,
       "curl_easy_perform() failed:Unsupported protocol\n"},
  };
  for (const Case& c : cases) {
    // The marker shows that the failure text replaces earlier content and is not appended to it.
    response_ = "old";
    EXPECT_EQ(c.code, HttpGet(c.url, "", &response_, "")) << c.url;
    EXPECT_EQ(c.text, response_) << c.url;
  }
}

TEST_F(HttpTransportTest, HeadersGoOutInTheOrderOfEachKind) {
  // B stands before A on purpose, so that sorting the lines on the way out would show up. The last
  // line has no line end, the form in which JoinHeaderLines leaves it.
  const std::string block = "B-Second:2\r\nA-First:1";
  const std::string url = service_.Origin() + "/h";
  HttpPost(url, block, "x=1", &response_, "");
  HttpGet(url, block, &response_, "");
  HttpPut(url, block, "x=1", &response_, "");
  HttpDelete(url, block, "x=1", &response_, "");
  HttpPostJson(url, block, "{}", &response_);
  // libcurl adds the form content type of a POST after the caller's lines.
  const std::vector<std::vector<std::string>> expected = {
      {"B-Second", "A-First", "Content-Type"}, {"B-Second", "A-First"},
      {"B-Second", "A-First", "Content-Type"}, {"B-Second", "A-First", "Content-Type"},
      {"Content-Type", "B-Second", "A-First"},
  };
  auto requests = service_.requests();
  ASSERT_EQ(expected.size(), requests.size());
  // The requests match the expected rows by position, so the five calls above and the rows must
  // stay in the same order. The JSON post puts its content type before the caller's lines, the
  // other kinds with a body put it after them.
  for (size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(expected[i], CustomHeaderNames(requests[i])) << requests[i].method << " " << i;
    // libcurl can announce a body with Expect and wait for the server's consent; none of the five
    // kinds may let it.
    EXPECT_FALSE(requests[i].HasHeader("Expect"));
    EXPECT_FALSE(requests[i].HasHeader("Client-Build-Version"));
  }
  EXPECT_EQ("POST", requests[0].method);
  EXPECT_EQ("GET", requests[1].method);
  EXPECT_EQ("PUT", requests[2].method);
  EXPECT_EQ("DELETE", requests[3].method);
  EXPECT_EQ("application/x-www-form-urlencoded", requests[2].Header("Content-Type"));
  EXPECT_EQ("application/json;charset=UTF-8", requests[4].Header("Content-Type"));
  EXPECT_EQ("gzip", requests[1].Header("Accept-Encoding"));
}

TEST_F(HttpTransportTest, BuildVersionLineIsSentOnlyWhenSet) {
  {
    // The inner block ends the setting before the second request, which then shows that the line
    // disappears with it.
    ScopedTransportSettings version([](TransportSettings* s) { s->build_version = "7.1"; });
    HttpGet(service_.Origin(), "", &response_, "");
  }
  HttpGet(service_.Origin(), "", &response_, "");
  auto requests = service_.requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ("7.1", requests[0].Header("Client-Build-Version"));
  EXPECT_FALSE(requests[1].HasHeader("Client-Build-Version"));
}

mode_t FileMode(const std::string& path) {
  struct stat status {};
  // A missing file gives 0, which no expected mode equals. The mask drops the file type bits, and
  // stat follows links, so a linked jar reports the mode of the file behind it.
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

TEST_F(HttpTransportTest, CookieJarIsReadAndWrittenOnlyWhenAskedAndKeptFromOthers) {
  ScopedTempFolder temp;
  const std::string jar = temp.path().string() + "/cookies.txt";
  ScopedTransportSettings cookies([&](TransportSettings* s) { s->cookie_file = jar; });
  service_.SetHandler([](const RecordedRequest& request) {
    ScriptedAnswer answer;
    // The cookie's value is the target without its slash, so "/first" sets "id=first". The cookie
    // sent with a later request thus names the exchange that last wrote the jar.
    answer.headers = {{"Set-Cookie", "id=" + request.target.substr(1) + "; Path=/"}};
    return answer;
  });
  const std::string url = service_.Origin() + "/";
  // The jar's path is set, but this call does not ask for the jar, so no file may appear.
  HttpGet(url + "unused", "", &response_, "");
  EXPECT_FALSE(std::filesystem::exists(jar));
  HttpGet(url + "first", "", &response_, "", CookieJar::kUsed);
  EXPECT_EQ(0600u, FileMode(jar));
  HttpPostJson(url + "bare", "", "{}", &response_);
  HttpPut(url + "second", "", "", &response_, "", CookieJar::kUsed);
  HttpPost(url + "third", "", "", &response_, "", CookieJar::kUsed);
  EXPECT_EQ(0600u, FileMode(jar));
  const std::vector<RecordedRequest> requests = service_.requests();
  ASSERT_EQ(5u, requests.size());
  // The first exchange that uses the jar has nothing to send, as no file existed yet. The PUT then
  // carries what "first" stored, and the POST what the PUT stored, so the jar is both read and
  // written in either kind.
  EXPECT_FALSE(requests[1].HasHeader("Cookie"));
  EXPECT_FALSE(requests[2].HasHeader("Cookie"));
  // The bare exchange's cookie never entered the jar.
  EXPECT_EQ("id=first", requests[3].Header("Cookie"));
  EXPECT_EQ("id=second", requests[4].Header("Cookie"));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string. The key log check relies on this: a log
  // that was never created counts as zero bytes.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// libcurl writes a jar through a new file that takes the old jar's mode: a jar an older build
// left readable by others, or one behind a link, ends readable by its owner alone all the same.
TEST_F(HttpTransportTest, JarEndsOwnerOnlyWhateverModeItHad) {
  ScopedTempFolder temp;
  const std::string jar = temp.path().string() + "/cookies.txt";
  const std::string target = temp.path().string() + "/elsewhere.txt";
  ScopedTransportSettings cookies([&](TransportSettings* s) { s->cookie_file = jar; });
  service_.SetHandler([](const RecordedRequest&) {
    ScriptedAnswer answer;
    answer.headers = {{"Set-Cookie", "id=kept; Path=/"}};
    return answer;
  });
  // 0400 is the case in which the owner cannot even write the old jar. It still has to end as 0600
  // with the new cookie in it.
  struct Case {
    mode_t mode;
    bool behind_link;
  } cases[] = {{0644, false}, {0666, false}, {0640, false}, {0400, false}, {0644, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode << (c.behind_link ? " link" : ""));
    // Removing a link takes away the link and not the file behind it, so the target has to be
    // removed separately before the next case.
    std::filesystem::remove(jar);
    std::filesystem::remove(target);
    const std::string& file = c.behind_link ? target : jar;
    // The heading alone makes a valid jar without cookies.
    std::ofstream(file) << "# Netscape HTTP Cookie File\n";
    // The mode is set explicitly because the one given at creation depends on the umask of the
    // process.
    ASSERT_EQ(0, chmod(file.c_str(), c.mode));
    if (c.behind_link) std::filesystem::create_symlink(target, jar);
    HttpGet(service_.Origin() + "/", "", &response_, "", CookieJar::kUsed);
    EXPECT_EQ(0600u, FileMode(jar));
    // The file format separates name and value by tabs. Finding the pair proves that the jar was
    // really written and did not merely have its mode changed.
    EXPECT_NE(std::string::npos, ReadFile(jar).find("\tid\tkept"));
  }
}

// libcurl reads SSLKEYLOGFILE once, when it is initialised, and would write there the secrets
// of every TLS session. The exchanges run in a process started afresh (a death test of the
// threadsafe style runs the program again), which names a key log before its first exchange;
// its exit code says what the key log got.
int KeyLogBytesAfterExchanges() {
  ScopedTempFolder temp;
  const std::string key_log = temp.path().string() + "/keys.log";
  setenv("SSLKEYLOGFILE", key_log.c_str(), 1);
  ScopedClientSettings trust(TrustTestCa);
  FakeService service;
  std::string response;
  int32_t speed = 0;
  // An empty key log proves something only if both TLS exchanges took place, hence the check that
  // two requests arrived. The pinned x.invalid name plays no part, as the URL holds an address.
  if (HttpGet(service.Origin(), "Login-Credential: c", &response, "") != 200 ||
      MeasureDownloadSpeed(service.Origin(), "x.invalid:1:127.0.0.1", 5.0f, &speed) != 0 ||
      service.request_count() != 2) {
    fprintf(stderr, "the exchanges failed\n");
    // A code of its own keeps failed exchanges apart from a written key log (1) and from an empty
    // one (0).
    return 2;
  }
  const std::string written = ReadFile(key_log);
  fprintf(stderr, "key log: %zu bytes\n%s", written.size(), written.c_str());
  return written.empty() ? 0 : 1;
}

TEST(HttpTransportKeyLogTest, SslKeyLogFileGetsNoSecretOfAnyExchange) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child's exit code and its stderr must both match. _exit turns the return value into the
  // exit code and skips the exit handlers and static destructors.
  EXPECT_EXIT(_exit(KeyLogBytesAfterExchanges()), testing::ExitedWithCode(0), "key log: 0 bytes");
}

TEST_F(HttpTransportTest, PostsStopAtNulWhilePutAndDeleteSendTheWholeBody) {
  // Three characters, the NUL and three more make 7. Without the length the string would end at
  // the NUL and the cases could not differ.
  const std::string body("a=1\0b=2", 7);
  const std::string url = service_.Origin();
  HttpPost(url, "", body, &response_, "");
  HttpPostJson(url, "", body, &response_);
  HttpPut(url, "", body, &response_, "");
  HttpDelete(url, "", body, &response_, "");
  auto requests = service_.requests();
  ASSERT_EQ(4u, requests.size());
  EXPECT_EQ("a=1", requests[0].body);
  EXPECT_EQ("a=1", requests[1].body);
  EXPECT_EQ(body, requests[2].body);
  EXPECT_EQ(body, requests[3].body);
}

TEST_F(HttpTransportTest, AnswerBodyKeepsNulBytes) {
  service_.AnswerAll(200, std::string("x\0y", 3));
  EXPECT_EQ(200, HttpGet(service_.Origin(), "", &response_, ""));
  EXPECT_EQ(std::string("x\0y", 3), response_);
}

TEST(HttpTransportTrustTest, TestCaIsTrustedOnlyThroughTheRootSetting) {
  FakeService service;
  std::string response;
  {
    ScopedClientSettings no_roots([](ClientSettings* s) { s->root_certs_pem.clear(); });
    EXPECT_EQ(CURLE_PEER_FAILED_VERIFICATION, HttpGet(service.Origin(), "", &response, ""));
  }
  {
    // Text that holds no certificate fails in the same way as no roots at all; it does not open
    // another way to trust.
    ScopedClientSettings bad([](ClientSettings* s) { s->root_certs_pem = "not a certificate"; });
    EXPECT_EQ(CURLE_PEER_FAILED_VERIFICATION, HttpGet(service.Origin(), "", &response, ""));
  }
  ScopedClientSettings trust(TrustTestCa);
  EXPECT_EQ(200, HttpGet(service.Origin(), "", &response, ""));
  EXPECT_EQ(200, HttpPost(service.Origin("localhost"), "", "", &response, ""));
  // The two refused exchanges broke off in the handshake, so the service counted no request for
  // them.
  EXPECT_EQ(2u, service.request_count());
}

TEST(HttpTransportTrustTest, PutTrustsTheCertificateFileInPlaceOfSystemRoots) {
  // With the root setting empty, the certificate file is the one thing that can make the service
  // trusted here.
  ScopedClientSettings no_roots([](ClientSettings* s) { s->root_certs_pem.clear(); });
  FakeService service;
  ScopedTempFolder temp;
  const std::string& folder = temp.path().string();
  std::filesystem::create_directories(folder + "/cert");
  std::ofstream(folder + "/cert/Global.cer") << FakeService::CaPem();
  std::string response;
  // The client's certificate path uses '\' as on Windows.
  EXPECT_EQ(200, HttpPut(service.Origin(), "", "", &response, folder + "\\cert\\Global.cer"));
  // A missing file is an error of its own, not a reason to go on with other roots.
  EXPECT_EQ(CURLE_SSL_CACERT_BADFILE,
            HttpDelete(service.Origin(), "", "", &response, folder + "\\cert\\missing.cer"));
}

TEST_F(HttpTransportTest, UploadSendsTheFileAndFollowsOnlySameHostHttpsRedirects) {
  ScopedTempFolder temp;
  const std::string path = temp.path().string() + "/upload.zip";
  // Four bytes of signature and "zip" make 7. The escape \x04 ends where it does because z is not
  // a hex digit.
  std::ofstream(path, std::ios::binary) << std::string("PK\x03\x04zip", 7);
  const std::map<std::string, std::string> redirects = {
      {"/first", service_.Origin() + "/second"},
      {"/away", service_.Origin("localhost") + "/elsewhere"},
      {"/user", "https://name:pw@" + service_.HostPort() + "/second"},
  };
  // The handler holds its own copy of the map, because service_ belongs to the fixture and
  // outlives the local variables of this test.
  service_.SetHandler([redirects](const RecordedRequest& request) {
    ScriptedAnswer answer;
    auto found = redirects.find(request.target);
    if (found != redirects.end()) {
      answer.status = 302;
      answer.headers = {{"Location", found->second}};
    } else {
      answer.body = "stored";
    }
    return answer;
  });
  EXPECT_EQ(200, HttpUploadZip(service_.Origin() + "/first", "Login-Credential: k", path,
                               &response_, ""));
  EXPECT_EQ("stored", response_);
  EXPECT_EQ(
      302, HttpUploadZip(service_.Origin() + "/away", "Login-Credential: k", path, &response_, ""));
  // Same host, but user information: refused before anything goes out.
  EXPECT_EQ(CURLE_LOGIN_DENIED, HttpUploadZip(service_.Origin() + "/user", "Login-Credential: k",
                                              path, &response_, ""));
  auto requests = service_.requests();
  // The four are /first, /second, /away and /user. A fifth would mean that one of the two refused
  // redirects had been followed.
  ASSERT_EQ(4u, requests.size());
  EXPECT_EQ("/second", requests[1].target);
  EXPECT_NE(std::string::npos, requests[1].body.find("name=\"file\""));
  EXPECT_NE(std::string::npos, requests[1].body.find("application/zip"));
  // The request after the redirect carries the complete file again, not just the form around it.
  EXPECT_NE(std::string::npos, requests[1].body.find(std::string("PK\x03\x04zip", 7)));
  EXPECT_EQ("/away", requests[2].target);
  EXPECT_EQ("/user", requests[3].target);
}

TEST_F(HttpTransportTest, UrlsWithUserInformationAreRefusedUnsent) {
  const std::string url = "https://name:pw@" + service_.HostPort() + "/x";
  EXPECT_EQ(CURLE_LOGIN_DENIED, HttpGet(url, "", &response_, ""));
  EXPECT_EQ(CURLE_LOGIN_DENIED, HttpPost(url, "", "a=1", &response_, ""));
  EXPECT_EQ(CURLE_LOGIN_DENIED, HttpPostJson(url, "", "{}", &response_));
  int32_t speed = 5;
  EXPECT_EQ(CURLE_LOGIN_DENIED, MeasureDownloadSpeed(url, "x.invalid:1:127.0.0.1", 1.0f, &speed));
  // The 5 set beforehand is still there: a refused probe does not write to its result.
  EXPECT_EQ(5, speed);
  EXPECT_EQ(0u, service_.request_count());
}

TEST_F(HttpTransportTest, AnswersAbove64MiBFailKeepNothingAndAreLogged) {
  ScopedTempFolder data;
  // The log has to exist before the exchange, as the last check looks for a line in it.
  ASSERT_NE(nullptr, InitInterfaceLog(data.path().wstring()));
  service_.SetHandler([](const RecordedRequest&) {
    ScriptedAnswer answer;
    // One byte over the limit: 64 MiB is 67108864 bytes, the number the log line names.
    answer.filler_bytes = (size_t{64} << 20) + 1;
    return answer;
  });
  // The log line is read from stderr, so capturing must begin before the exchange.
  testing::internal::CaptureStderr();
  EXPECT_EQ(CURLE_WRITE_ERROR,
            HttpGet("https://" + service_.HostPort() + "/big?token=t", "", &response_, ""));
  const std::string log = testing::internal::GetCapturedStderr();
  // The response holds the short failure text in place of the part already received. In the logged
  // URL the token's value is masked, while host and path stay readable.
  EXPECT_EQ(0u, response_.find("curl_easy_perform() failed:"));
  EXPECT_LT(response_.size(), 1024u);
  EXPECT_NE(std::string::npos, log.find("answer of https://" + service_.HostPort() +
                                        "/big?token=*** above 67108864 bytes"))
      << log;
}

TEST(SpeedProbeTest, ProbeThatRunsOutOfTimeReportsTheMeanSpeed) {
  FakeService service;
  service.SetHandler([](const RecordedRequest&) {
    // Far more than the probe's two seconds let through, however fast the machine.
    ScriptedAnswer answer;
    answer.filler_bytes = size_t{64} << 20;
    // The pauses stretch the answer well beyond the limit, so the probe ends by its clock and not
    // at the end of the body.
    answer.trickle_ms = 10;
    return answer;
  });
  // Starting at -1, a value above 0 must have been written by the probe.
  int32_t speed = -1;
  // The host is pinned to the service, so no name is looked up.
  const std::string resolve = "probe.invalid:" + std::to_string(service.port()) + ":127.0.0.1";
  // Running out of time is a normal end for the probe, so it returns 0 and not libcurl's timeout
  // code.
  EXPECT_EQ(
      0, MeasureDownloadSpeed("https://probe.invalid:" + std::to_string(service.port()) + "/file",
                              resolve, 2.0f, &speed));
  EXPECT_GT(speed, 0);
  auto requests = service.requests();
  ASSERT_EQ(1u, requests.size());
  // A range with no start asks for the end of the file: 15728640 bytes are its last 15 MiB.
  EXPECT_EQ("bytes=-15728640", requests[0].Header("Range"));
}

TEST(SpeedProbeTest, ProbeThatCannotConnectLeavesTheSpeedAlone) {
  int port;
  {
    // The service is gone at the end of the block, which leaves a port number that nobody listens
    // on.
    FakeService gone;
    port = gone.port();
  }
  int32_t speed = 77;
  EXPECT_EQ(CURLE_COULDNT_CONNECT,
            MeasureDownloadSpeed("https://127.0.0.1:" + std::to_string(port) + "/f",
                                 "x.invalid:1:127.0.0.1", 1.0f, &speed));
  // On failure the caller keeps its old value, so the return code has to be checked before the
  // speed is used.
  EXPECT_EQ(77, speed);
}

}  // namespace
