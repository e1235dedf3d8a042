// The telemetry submissions against the fake service: exact bodies, the host loop, request
// reports, the report thread and the masking of secrets.
#include <gtest/gtest.h>

#include "base/values.h"
#include "telemetry_test_util.h"
#include "webclient/log/secret_text.h"
#include "webclient/models/action_event_info.h"
#include "webclient/models/client_ip_stat_info.h"
#include "webclient/models/easy_submit_callback.h"
#include "webclient/models/gpu_info.h"
#include "webclient/models/net_delay_warning_info.h"

namespace {

// Each report gets a path of its own, so a test can pick its posts by target alone. Tests that
// need a missing or empty path pass their own text to Discover instead.
const char kPaths[] =
    R"("submit_crash_info":"/crash","submit_api_call":"/api_call","submit_login_info":"/login",)"
    R"("submit_action_event":"/action","submit_app_start_up":"/start","submit_ip_info":"/ip",)"
    R"("submit_dns_info":"/dns","submit_net_warning":"/warn",)"
    R"("submit_mqtt_qoe_detective":"/mqtt","submit_upgrade_info":"/upgrade")";
// Bodies are compared byte by byte, so the order mac, os, cpu matters here.
const char kDevice[] = R"("device_info":{"mac":"ARBBCCRDEEFF","os":"unknown","cpu":"unknown"})";
// The way name that goes with way_code 0. Bodies with a fixed member order carry it as raw UTF-8,
// not as escapes.
const char kFirstWay[] = "游戏加速";
// The value-tree bodies sort every dictionary and escape what is not ASCII.
const char kSortedDevice[] =
    R"("device_info":{"cpu":"unknown","mac":"ARBBCCRDEEFF","os":"unknown"})";

// Each test scripts the service, submits through client_ and compares what the service received.
// Discover must come before the submissions, because the upload hosts and report paths come from
// its answer.
class TelemetryTest : public testing::Test {
 protected:
  void SetUp() override {
    client_.setMemberName("alice");
    client_.setLoginCredential("tok");
    // The key is one below the code a report carries: mode_code 5 finds "turbo" under 4, while
    // mode_code 1 finds no name.
    client_.setSpeedModeNames({{4, L"turbo"}});
  }
  void Discover(const std::vector<std::string>& hosts = {"127.0.0.1"},
                const std::string& paths = kPaths) {
    service_.Discover(&client_, hosts, paths);
  }
  // The count check does not stop the test, so without a post an empty string is returned and the
  // caller's comparison fails instead of an index running past the end.
  std::string OnlyBody(const std::string& path) {
    auto posts = service_.PostsTo(path);
    EXPECT_EQ(1u, posts.size()) << path;
    return posts.empty() ? std::string() : posts[0].body;
  }

  // Members are destroyed in reverse order, so this one, declared first, still stands while the
  // client goes away.
  TelemetryService service_;
  // Outlives the client, whose report thread may call it until the client is gone.
  CountingCompletion completion_;
  RecordingClient client_;
};

TEST_F(TelemetryTest, CrashReportTriesEachHostReportsEachAttemptAndSendsFixedWay) {
  Discover({"127.0.0.1", "localhost"});
  // Only the first host is scripted to fail; localhost falls back to the default 200, which ends
  // the host loop at the second attempt.
  service_.AnswerStatus("127.0.0.1", 503);
  ASSERT_TRUE(client_.startReportThread());
  ClientCrashInfo crash;
  crash.crash_model = "render";
  crash.mode_code = 5;
  // The expected body has way_code 0 and the first way's name: a crash report does not pass this
  // code on. The mode code 5 above does go through, with its name looked up.
  crash.way_code = 3;
  crash.extra_msg = "x";
  client_.submitClientCrashInfo(crash);
  auto posts = service_.PostsTo("/crash");
  ASSERT_EQ(2u, posts.size());
  const std::string expected =
      std::string(
          R"({"speed_mode":{"mode_name":"turbo","mode_code":5},"speed_way":{"way_name":")") +
      kFirstWay + R"(","way_code":0},)" + kDevice +
      R"(,"trace_back":"","extra_msg":"x","crash_log":"","crash_model":"render",)"
      R"("member_name":"alice","client_version":"5.1.0.0","client_type":10})";
  EXPECT_EQ(expected, posts[1].body);
  // The credential travels as a request header and is no part of the body.
  EXPECT_EQ("tok", posts[1].Header("Login-Credential"));
  // One report for each attempt, the refused one included, in the order of the host loop.
  auto reports = client_.WaitForReports(2);
  ASSERT_EQ(2u, reports.size());
  EXPECT_EQ(503, reports[0].http_code);
  EXPECT_EQ(200, reports[1].http_code);
  EXPECT_EQ("/crash", reports[1].request_url);
  // For a report sent to a discovered host the record splits the address: host and port in
  // server_url, the path alone in request_url.
  EXPECT_EQ(service_.service().HostPort("localhost"), reports[1].server_url);
  // The report keeps the names and the client's identity.
  EXPECT_EQ(R"({"speed_mode":{"mode_name":"***","mode_code":"***"},)"
            R"("speed_way":{"way_name":"***","way_code":"***"},)"
            R"("device_info":{"mac":"***","os":"***","cpu":"***"},"trace_back":"***",)"
            R"("extra_msg":"***","crash_log":"***","crash_model":"***","member_name":"***",)"
            R"("client_version":"5.1.0.0","client_type":10})",
            reports[1].request_param);
}

TEST_F(TelemetryTest, NoUploadPathMeansNothingIsSentButActionEventsUseTheBareHost) {
  // Two ways of having no path: the crash path is present but empty, and the login path is not
  // listed at all. Both must send nothing.
  Discover({"127.0.0.1"}, R"("submit_crash_info":"")");
  client_.submitClientCrashInfo({});
  client_.submitLoginInfo("bob");
  EXPECT_TRUE(service_.Posts().empty());
  std::list<ActionEventInfo> events;
  EXPECT_TRUE(client_.submitActionEvent(&events));
  // Without a path the events go to the root of the host, and an empty list is still posted, as an
  // empty JSON array.
  EXPECT_EQ("[]", OnlyBody("/"));
}

TEST_F(TelemetryTest, ActionEventsSkipEmptyKeysAndKeepListOrder) {
  client_.setUserType(2);
  Discover();
  std::list<ActionEventInfo> events(2);
  events.front().action_name = "open";
  events.front().action_time = 1700000000123;
  // The entry with the empty key is dropped, and the rest come out sorted by key: "a":2 before
  // "b":1, although b is given first. Text extras follow the integers, and user_type stands ahead
  // of both.
  events.front().int_extras = {{"", 9}, {"b", 1}, {"a", 2}};
  events.front().text_extras = {{"z", "t"}, {"", "u"}};
  // Only the name is set, so this event shows the defaults: time 0 and user_type as the single
  // extra.
  events.back().action_name = "close";
  EXPECT_TRUE(client_.submitActionEvent(&events));
  const std::string tail = R"("client_version":"5.1.0.0","member_name":"alice","client_type":10,)";
  EXPECT_EQ(std::string(R"([{"action_name":"open","action_time":1700000000123,)") + tail +
                R"("action_extra_info":{"user_type":2,"a":2,"b":1,"z":"t"},)"
                R"("device_info":{"mac":"ARBBCCRDEEFF"}},)"
                R"({"action_name":"close","action_time":0,)" +
                tail +
                R"("action_extra_info":{"user_type":2},"device_info":{"mac":"ARBBCCRDEEFF"}}])",
            OnlyBody("/action"));
  // No answer was scripted for this host until now, so the first submission got the default 200.
  // With the sole upload host refusing, the result turns false.
  service_.AnswerStatus("127.0.0.1", 500);
  EXPECT_FALSE(client_.submitActionEvent(&events));
}

TEST_F(TelemetryTest, StartUpReportSendsGpuFieldsOnlyWhenPresent) {
  // Only the leading digits count: "12x" is sent as launch_channel_id 12.
  client_.setClientChannel("12x");
  Discover();
  GpuInfo gpu;
  std::vector<GpuRegistryEntry> registry;
  // The struct holds pointers to gpu and registry, so the changes made after the first submission
  // show up in the second one without touching info.
  AppStartUpInfo info{"m", "wifi", "dev", &gpu, &registry};
  // A GpuInfo left at its defaults and an empty registry list add no GPU members; the body must
  // equal the one sent with null pointers.
  client_.submitAppStartUpInfo(info);
  gpu.model = "G1";
  gpu.overclock_max = 7;
  registry.resize(2);
  registry[0].driver_version = "1";
  registry[0].driver_date = "d";
  // The source of an entry decides its members: this one sends Status, while the entry with
  // from_wmi unset sends DriverDate and Infname.
  registry[1].from_wmi = true;
  registry[1].status = "OK";
  client_.submitAppStartUpInfo(info);
  client_.submitAppStartUpInfo({"m", "wifi", "dev", nullptr, nullptr});
  auto posts = service_.PostsTo("/start");
  ASSERT_EQ(3u, posts.size());
  // "launch_time" is the time of the call; everything after it is fixed.
  auto after_time = [](const std::string& body) { return body.substr(body.find(",\"member")); };
  // The text stops before the brace that closes device_info, because the GPU members belong inside
  // that object. Bodies without them go straight on with the brace.
  const std::string head =
      R"(,"member_name":"m","launch_channel_id":12,"client_version":"5.1.0.0",)"
      R"("client_buildnum":0,"networking_way":"wifi","device_info":{"mac":"ARBBCCRDEEFF",)"
      R"("os":"unknown","cpu":"unknown","unique_device_id":"dev")";
  EXPECT_EQ(head + R"(},"client_type":10})", after_time(posts[0].body));
  EXPECT_EQ(head + R"(,"gpu_model":"G1","gpu_sdk_version":"","gpu_driver_version":"",)"
                   R"("gpu_support_overclock":0,"gpu_overclockmax":7,"gpu_overmemclockmax":0,)"
                   R"("gpu_list_byreg":[{"DriverVersion":"1","DriverDesc":"","fromvmi":false,)"
                   R"("ProviderName":"","DriverDate":"d","Infname":""},{"DriverVersion":"",)"
                   R"("DriverDesc":"","fromvmi":true,"ProviderName":"","Status":"OK"}]},)"
                   R"("client_type":10})",
            after_time(posts[1].body));
  EXPECT_EQ(head + R"(},"client_type":10})", after_time(posts[2].body));
  EXPECT_EQ(0u, posts[0].body.find("{\"launch_time\":"));
}

// The client's own name is "alice", yet the body must say "bob": the argument wins. login_time
// varies from run to run, so the text before it and the text after it are checked separately.
TEST_F(TelemetryTest, LoginReportNamesTheArgumentAndThePeerCheck) {
  Discover();
  client_.submitLoginInfo("bob");
  const std::string body = OnlyBody("/login");
  EXPECT_EQ(0u, body.find(R"({"member_name":"bob","client_type":10,"client_version":"5.1.0.0",)"
                          R"("login_time":)"));
  EXPECT_NE(std::string::npos, body.find(R"(,"login_verifypeer":1})"));
}

// Code 2 lies inside the way table and gets its name. Codes 7 and -1 lie outside, one past each
// end, and must give an empty name without an out-of-range read; the report is sent all the same,
// hence three posts.
TEST_F(TelemetryTest, TrafficReportsIndexTheWayTableOnlyInsideIt) {
  Discover();
  struct Case {
    int32_t way_code;
    std::string way_name;
  };
  for (const Case& c : {Case{2, "LSP加速"}, Case{7, ""}, Case{-1, ""}}) {
    ClientIpStatInfo ip;
    ip.game = 3;
    ip.mode_code = 9;
    // A mode name already set by the caller is kept, although code 9 has no entry in the client's
    // table.
    ip.mode_name = "given";
    ip.way_code = c.way_code;
    ip.remote_addr = "1.2.3.4";
    ip.start_time = 10;
    ip.end_time = 20;
    // The fields are address, port, protocol and packet count. The body writes the protocol before
    // the port and keeps all four as strings.
    ip.statistics = {{"5.6.7.8", "443", "tcp", "12"}};
    client_.submitClientIpStatInfo(&ip);
    // The looked-up name is also written back into the caller's struct.
    EXPECT_EQ(c.way_name, ip.way_name);
  }
  auto posts = service_.PostsTo("/ip");
  ASSERT_EQ(3u, posts.size());
  EXPECT_EQ(
      R"({"member_name":"alice","client_version":"5.1.0.0","client_type":10,"game":3,)"
      R"("remote_addr":"1.2.3.4","speed_way":{"way_name":"LSP加速","way_code":2},)"
      R"("speed_mode":{"mode_name":"given","mode_code":9},"acct_time":{"start_time":10,)"
      R"("end_time":20},"ip_stat":[{"ip":"5.6.7.8","type":"tcp","port":"443","packets":"12"}]})",
      posts[0].body);
  // The DNS overload posts to its own path and ends in dns_list instead of ip_stat. With mode_name
  // left empty, the name is looked up from code 5, and the default way code 0 gives the first way.
  ClientDnsInfo dns;
  dns.mode_code = 5;
  client_.submitClientIpStatInfo(&dns);
  EXPECT_EQ(std::string(R"({"member_name":"alice","client_version":"5.1.0.0","client_type":10,)"
                        R"("game":0,"remote_addr":"","speed_way":{"way_name":")") +
                kFirstWay +
                R"(","way_code":0},"speed_mode":{"mode_name":"turbo","mode_code":5},)"
                R"("acct_time":{"start_time":0,"end_time":0},"dns_list":[]})",
            OnlyBody("/dns"));
}

TEST_F(TelemetryTest, ThreadSubmissionsWaitForTheReportThreadAndSortTheirKeys) {
  Discover();
  NetDelayWarningInfo warning;
  warning.networking_way = "wifi";
  warning.alarm_time = "t";
  warning.alarm_segment = "s";
  warning.node = "n";
  warning.delay = 80;
  warning.packet_loss = 3;
  warning.way_code = 3;
  warning.mode_code = 1;
  // Submitted before the thread runs, this warning is dropped, not queued: only the two later ones
  // are counted below.
  client_.submitNetDelayWarningInfo(&warning);
  EXPECT_TRUE(service_.Posts().empty());
  ASSERT_TRUE(client_.startReportThread());
  client_.submitNetDelayWarningInfo(&warning);
  // The struct is changed right after the call, yet the first body must still show codes 3 and 1,
  // so the values have to be taken during the submission.
  warning.way_code = 9;
  warning.mode_code = 5;
  client_.submitNetDelayWarningInfo(&warning);
  // Tasks run in posting order: once this one has posted, the warnings have too.
  client_.Easysubmitjson("/flush", std::make_shared<cr_base::DictionaryValue>(), nullptr);
  service_.WaitForPostsTo("/flush", 1);
  auto posts = service_.PostsTo("/warn");
  ASSERT_EQ(2u, posts.size());
  const std::string alarm =
      R"({"alarm_network":{"alarm_segment":"s","alarm_time":"t","client_to_frontnode":"n",)"
      R"("delay":{"unit":"ms","value":80},"pack_loss":{"unit":"%","value":3}},)"
      R"("client_type":10,"client_version":"5.1.0.0",)" +
      std::string(kSortedDevice) + R"(,"member_name":"alice","networking_way":"wifi",)";
  EXPECT_EQ(alarm + R"("speed_mode":{"mode_code":1},"speed_way":{"way_code":3,)"
                    R"("way_name":"LSP\u52A0\u901F"}})",
            posts[0].body);
  EXPECT_EQ(alarm + R"("speed_mode":{"mode_code":5,"mode_name":"turbo"},)"
                    R"("speed_way":{"way_code":9,"way_name":""}})",
            posts[1].body);
}

TEST_F(TelemetryTest, EasySubmitOverwritesIdentityAndCompletesOnceAfterTheAcceptingHost) {
  Discover({"127.0.0.1", "localhost"});
  service_.AnswerStatus("127.0.0.1", 500);
  service_.AnswerStatus("localhost", 200, R"({"ok":1})");
  service_.AnswerTarget("/last", 200, "{}");
  auto value = std::make_shared<cr_base::DictionaryValue>();
  // The caller's client_type must not survive: the identity members are written into the caller's
  // own dictionary during the call, even while no thread runs to send it.
  value->SetInteger("client_type", 3);
  value->SetString("a", "b");
  client_.Easysubmitjson("/free", value, &completion_);
  EXPECT_TRUE(service_.Posts().empty());  // the report thread does not run yet
  int client_type = 0;
  EXPECT_TRUE(value->GetInteger("client_type", &client_type));
  EXPECT_EQ(10, client_type);
  ASSERT_TRUE(client_.startReportThread());
  client_.Easysubmitjson("/free", value, &completion_);
  // A list has no members to take the identity, so it is neither posted nor completed.
  client_.Easysubmitjson("/free", std::make_shared<cr_base::ListValue>(), &completion_);
  std::string text;
  // The refusal of the first host makes no call; the one call carries the text of the host that
  // accepted.
  EXPECT_EQ(1, completion_.WaitForCalls(1, &text));
  EXPECT_EQ(R"({"ok":1})", text);
  // Tasks run in posting order: when this one completes, the list value's task has run and
  // called nothing.
  client_.Easysubmitjson("/last", std::make_shared<cr_base::DictionaryValue>(), &completion_);
  // Two calls in all, one for the accepted dictionary and one for "/last". The submission made
  // before the thread started never completes.
  EXPECT_EQ(2, completion_.WaitForCalls(2));
  auto posts = service_.PostsTo("/free");
  // Both posts belong to a single submission, one for each host tried.
  ASSERT_EQ(2u, posts.size());
  EXPECT_EQ(std::string(R"({"a":"b","client_type":10,"client_version":"5.1.0.0",)") +
                kSortedDevice + R"(,"member_name":"alice"})",
            posts[0].body);
}

TEST_F(TelemetryTest, UpgradeUrlDiscoversOnceAndJoinsTheFirstUploadHost) {
  service_.Discover(&client_, {"localhost", "127.0.0.1"}, R"("submit_upgrade_info":"/up")");
  EXPECT_EQ("https://" + service_.service().HostPort("localhost") + "/up",
            client_.getUpgradeInfoUrl());
  // The second answer lists no upgrade path, so the URL would lose "/up" if the client read it
  // again.
  service_.Discover(&client_, {"localhost"}, "");
  EXPECT_EQ("https://" + service_.service().HostPort("localhost") + "/up",
            client_.getUpgradeInfoUrl());  // already discovered: the record stays
}

// The real sink: the client's own request reports become API-call reports once the thread runs.
TEST(TelemetryReportLoopTest, RequestReportsFeedApiCallReportsOnceTheThreadRuns) {
  TelemetryService service;
  HttpInterface client;
  client.setMemberName("alice");
  service.Discover(&client, {"127.0.0.1"}, kPaths);
  std::string answer;
  const std::string url = service.service().Origin() + "/probe?password=pw&x=1";
  // This request and the crash report below are made before the thread starts, and their reports
  // are lost: the first API-call report seen later is about "/crash", not "/probe".
  client.requestUrl(url, &answer);
  ClientCrashInfo crash;
  client.submitClientCrashInfo(crash);
  EXPECT_TRUE(service.PostsTo("/api_call").empty());
  ASSERT_TRUE(client.startReportThread());
  client.submitClientCrashInfo(crash);
  // The expected count of one also rests on the post to "/api_call" not being reported in turn.
  auto calls = service.WaitForPostsTo("/api_call", 1);
  ASSERT_EQ(1u, calls.size());
  const std::string& body = calls[0].body;
  EXPECT_EQ(0u, body.find(std::string("{") + kDevice + R"(,"request":{"request_url":"/crash",)"));
  EXPECT_NE(std::string::npos, body.find(R"("response":{"error_code":200,"response_time":)"));
  EXPECT_NE(std::string::npos,
            body.find(R"("member_name":"alice","client_version":"5.1.0.0","client_type":10,)"
                      R"("networking_way":"broadband"})"));
}

TEST(TelemetryReportLoopTest, ApiCallReportsCarryNoUserInformationNorQuerySecrets) {
  TelemetryService service;
  HttpInterface client;
  service.Discover(&client, {"127.0.0.1"}, kPaths);
  ASSERT_TRUE(client.startReportThread());
  const std::string host = service.service().HostPort();
  std::string answer;
  // The user information before the @ must vanish from the reported URL altogether, while query
  // parameters keep their names and lose their values.
  client.requestUrl("https://name:hunter1@" + host + "/probe?token=secret1&x=1", &answer);
  client.requestUrl("https://" + host + "/probe?password=secret2&x=2#credential=secret3", &answer);
  // Here the secret sits in a form field as well as in the query; both the path and the parameters
  // of the record have to be masked.
  client.requestApi("/named?token=secret4&x=3", {{"sms_code", "secret5"}}, {}, 0, false, true,
                    &answer);
  auto calls = service.WaitForPostsTo("/api_call", 3);
  ASSERT_EQ(3u, calls.size());
  for (const RecordedRequest& call : calls) {
    // "secret" matches all five numbered values at once. "name:" cannot match a JSON key by
    // accident, since a quote stands between the key and its colon.
    for (const char* secret : {"hunter1", "name:", "secret"}) {
      EXPECT_EQ(std::string::npos, call.body.find(secret)) << secret << " in " << call.body;
    }
  }
  EXPECT_NE(std::string::npos,
            calls[0].body.find(R"("server_url":"https://)" + host + R"(/probe?token=***&x=***")"));
  EXPECT_NE(std::string::npos, calls[1].body.find(R"("server_url":"https://)" + host +
                                                  R"(/probe?password=***&x=***#credential=***")"));
  EXPECT_NE(std::string::npos, calls[2].body.find(R"("request_url":"/named?token=***&x=***",)"
                                                  R"("server_url":")" +
                                                  host + R"(","request_param":"sms_code=***")"));
}

TEST(TelemetryRedactionTest, SecretValuesAreMaskedInFormsAndJson) {
  struct Case {
    std::string text, expected;
  };
  // Masking does not depend on the key: even "plain" loses its value, and the number 5 becomes a
  // string. JSON is walked through nested objects and lists. Text that opens like JSON but does
  // not parse is treated as a form: "{not json" has no "=", so the whole piece is masked, while
  // "password" keeps its name.
  const Case cases[] = {
      {"mobile=138&password=pw&x=1", "mobile=***&password=***&x=***"},
      {R"({"password":"pw","a":{"sms_code":"1","list":[{"device_token":"t"}]},"mobile":5})",
       R"({"password":"***","a":{"sms_code":"***","list":[{"device_token":"***"}]},"mobile":"***"})"},
      {R"({"credential":"c","member_name":"m"})", R"({"credential":"***","member_name":"***"})"},
      {R"({"plain":1})", R"({"plain":"***"})"},
      {"{not json&password=pw", "***&password=***"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, RedactReportText(c.text)) << c.text;
}

TEST(TelemetryRedactionTest, ApiCallReportsMaskSecretsOfCallerRecords) {
  TelemetryService service;
  HttpInterface client;
  service.Discover(&client, {"127.0.0.1"}, kPaths);
  HttpRequestInfo record;
  record.http_code = 404;
  record.error_code = 404;
  record.response_time = 120;
  record.request_url = "/r";
  record.request_param = R"({"password":"pw"})";
  // The response text has no place in the body; only the codes and the time are sent.
  record.response = "not sent";
  // This call posts before it returns and needs no report thread, so the posts can be read at
  // once. The masked parameters are JSON inside a JSON string, hence the escaped quotes.
  client.submitApiCallInfo(&record);
  auto posts = service.PostsTo("/api_call");
  ASSERT_EQ(1u, posts.size());
  EXPECT_EQ(std::string("{") + kDevice +
                R"(,"request":{"request_url":"/r","server_url":"","request_param":)"
                R"("{\"password\":\"***\"}"},"response":{"error_code":404,"response_time":120,)"
                R"("http_code":404},"member_name":"","client_version":"5.1.0.0","client_type":10,)"
                R"("networking_way":""})",
            posts[0].body);
}

}  // namespace
