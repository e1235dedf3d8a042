// The login status, member level, account detail, member login, recharge reminder and paid
// time against the fake service.
#include <gtest/gtest.h>

#include "query_service_test_util.h"

namespace {

// Runs the member queries of a real client against a fake HTTP service and checks both the
// returned values and the requests that were sent. Discovery tells the client its servers and
// paths; routes then supply the answers, and the recorded requests show headers, encoded bodies
// and the number of attempts. Most of the tests are tables of good and damaged answers, which fix
// what a caller gets when a key is missing, has the wrong kind or is out of range.
constexpr char kLoginPath[] = "/login";
constexpr char kStatusV4[] = "/api/common_bll/v4/member/login_status";
constexpr char kV4Answer[] =
    R"({"member":{"member_name":"ann","member_pay_flag":1,"mobile":"138","member_id":"m1",)"
    R"("login_credential":"other","accounts":[]}})";

// The helper base is separate from the gtest base so that a test can also create further fixtures
// of its own, as LoginAnswers does for every case.
class MemberQueriesTest : public testing::Test, public QueryServiceFixture {
 protected:
  MemberQueriesTest() {
    // One service is listed under two host names, so the client sees two servers, and the Host
    // header tells which one it chose.
    SetDiscovery({service.HostPort("127.0.0.1"), service.HostPort("localhost")},
                 R"("login":"/login","account_recharge_remind":"/remind","pay_time":"/pay")");
    // The path contains "m1", the member id in kV4Answer: the login status query takes the id from
    // that answer to ask for the level.
    Route("/api/common_bll/v1/members/m1/pc_level", 200,
          R"({"member_level":4,"member_level_desc":"gold"})");
  }
};

TEST_F(MemberQueriesTest, LoginMovesTheAnsweringServerToTheFront) {
  // The first server fails and the second succeeds, so the client has to move on within a single
  // call.
  Route(kLoginPath, [this](const RecordedRequest& request) {
    return request.Header("Host") == service.HostPort("127.0.0.1")
               ? Reply(503, "busy")
               : Reply(200, R"({"status":0,"online_amount":2,"remote_addr":"1.2.3.4",)"
                            R"("is_diff_login":1,"login_credential":"tok"})");
  });
  Route(kStatusV4, 200, kV4Answer);
  client.setMacAddress("AA BB", "");
  // Reporting must run before the query, or the attempts checked at the end would not be
  // collected.
  ASSERT_TRUE(client.startReportThread());
  // The argument is a whole header line, not the bare credential; the login request below carries
  // just "mine" as the header's value.
  const LoginStatus record = client.getLoginStatus("Login-Credential: mine");
  EXPECT_EQ(200, record.code);
  EXPECT_EQ(0, record.status);
  EXPECT_EQ(2, record.online_amount);
  EXPECT_EQ(1, record.is_diff_login);
  EXPECT_EQ("1.2.3.4", record.remote_addr);
  // The credential from the login answer wins over "other", which the v4 answer holds.
  EXPECT_EQ("tok", record.login_credential);
  EXPECT_EQ("ann", record.member_name);
  EXPECT_EQ(4, record.member_level);
  EXPECT_EQ("gold", record.member_level_desc);
  // The server that answered is now first, so later requests begin with it and not with the one
  // that failed.
  EXPECT_EQ(service.HostPort("localhost"), client.GetApiUrls().server_urls[0]);
  EXPECT_EQ(service.HostPort("127.0.0.1"), client.GetApiUrls().server_urls[1]);
  auto logins = RequestsTo(kLoginPath);
  ASSERT_EQ(2u, logins.size());
  // The space in the MAC address is percent-encoded in the form body.
  EXPECT_EQ("mac=AA%20BB&client_type=10&version=5.1.0", logins[0].body);
  EXPECT_EQ("mine", logins[0].Header("Login-Credential"));
  // The v4 query carries the credential that the login answered.
  EXPECT_EQ("tok", RequestsTo(kStatusV4).at(0).Header("Login-Credential"));
  // The failed attempt and the answer's status are reported, besides the gateway's requests.
  bool failed_reported = false, status_reported = false;
  // Reports of other requests are skipped by their path, and flags are used so that the order of
  // arrival does not matter. The 503 body has no status to read, so its error code is the HTTP
  // code; the good answer reports its own status, 0.
  for (const HttpRequestInfo& report : client.WaitForReports(4)) {
    if (report.request_url != kLoginPath) continue;
    failed_reported |= report.http_code == 503 && report.error_code == 503;
    status_reported |= report.http_code == 200 && report.error_code == 0 &&
                       report.server_url == service.HostPort("localhost");
  }
  EXPECT_TRUE(failed_reported);
  EXPECT_TRUE(status_reported);
}

TEST_F(MemberQueriesTest, LoginAnswers) {
  // A negative v4_status means a 200 answer whose body is not JSON. An unreadable login answer
  // gives status -1 with code 200, and an unreadable v4 answer gives -600 but keeps the login's
  // credential. A v4 answer of 500 replaces the code and leaves the login's status. The credential
  // is empty whenever the login gave none, although the v4 answer holds "other". A 401 ends the
  // login after one request, while a 500 goes on to the second server and so makes two.
  struct Case {
    int login_status;
    std::string login_body;
    int v4_status;
    int code;
    int status;
    std::string credential;
    size_t login_requests;
  } cases[] = {
      {200,
       R"({"status":0,"online_amount":1,"remote_addr":"a","is_diff_login":0,)"
       R"("login_credential":"tok"})",
       200, 200, 0, "tok", 1},
      {200, R"({"status":3,"online_amount":1,"is_diff_login":0})", 200, 200, 3, "", 1},
      {200, R"({"status":0})", 500, 500, 0, "", 1},
      {200, R"({"status":"0","login_credential":7})", 200, 200, -1, "", 1},
      {200, "not json", 200, 200, -1, "", 1},
      {200, "", 200, 200, -1, "", 1},
      {200, R"({"status":99999999999})", 200, 200, -1, "", 1},
      {200, R"({"status":1,"login_credential":"tok"})", -1, 200, -600, "tok", 1},
      {401, "", 200, 401, -1, "", 1},
      {500, "", 200, 500, -1, "", 2},
  };
  for (const Case& c : cases) {
    // A new service and client for each case keep the request counts, the server order and the
    // credential of one case out of the next.
    QueryServiceFixture fixture;
    fixture.SetDiscovery(
        {fixture.service.HostPort("127.0.0.1"), fixture.service.HostPort("localhost")},
        R"("login":"/login")");
    fixture.Route(kLoginPath, c.login_status, c.login_body);
    fixture.Route(kStatusV4, c.v4_status < 0 ? 200 : c.v4_status,
                  c.v4_status < 0 ? "not json" : kV4Answer);
    const LoginStatus record = fixture.client.getLoginStatus("");
    EXPECT_EQ(c.code, record.code) << c.login_body;
    EXPECT_EQ(c.status, record.status) << c.login_body;
    EXPECT_EQ(c.credential, record.login_credential) << c.login_body;
    EXPECT_EQ(c.login_requests, fixture.RequestsTo(kLoginPath).size()) << c.login_body;
  }
}

TEST_F(MemberQueriesTest, LoginWithoutServersReportsTheDiscoveryCode) {
  // This handler replaces the routes, so discovery fails too and the client has no server to log
  // in to. The record then carries the discovery's HTTP code.
  service.SetHandler([](const RecordedRequest&) { return Reply(502, "down"); });
  const LoginStatus record = client.getLoginStatus("");
  EXPECT_EQ(502, record.code);
  EXPECT_EQ(-1, record.status);
}

TEST_F(MemberQueriesTest, MemberLevelRefusesNamesThatChangeThePath) {
  Route("/api/common_bll/v1/members/ann%20lee/pc_level", 200, R"({"member_level":"x"})");
  int32_t level = 9;
  std::string text = "kept";
  // The name becomes one segment of the URL path, so a name that could add a segment, climb up or
  // begin a query is refused before anything is sent. "a%2Fb" is among them because it would
  // decode to a slash. The outputs keep their earlier values.
  for (const char* name : {"", ".", "..", "../x", "a/b", "a?b", "a#b", "a%2Fb", "a\\b"}) {
    EXPECT_FALSE(client.getMemberLevel(name, "c", &level, &text)) << name;
  }
  EXPECT_EQ(0u, Requests().size());
  EXPECT_EQ(9, level);
  // A 200 whose body does not parse still gives the model's starting values.
  EXPECT_TRUE(client.getMemberLevel("ann lee", "c", &level, &text));
  EXPECT_EQ(0, level);
  EXPECT_EQ("", text);
  EXPECT_EQ("c", Requests().at(0).Header("Login-Credential"));
  Route("/api/common_bll/v1/members/ann%20lee/pc_level", 404, "");
  level = 9;
  // Unlike a 200 with an unreadable body, a 404 returns false and leaves the outputs alone, which
  // is why level is set to 9 again first.
  EXPECT_FALSE(client.getMemberLevel("ann lee", "c", &level, &text));
  EXPECT_EQ(9, level);
}

TEST_F(MemberQueriesTest, GameAccountDetailReturnsTheRawAnswer) {
  // The body is deliberately broken JSON: the call hands it over as text without parsing it.
  Route("/api/jxn_assist_wzt/v3/pc/game/12/acct_detail", 200, "raw {");
  client.setLoginCredential("tok");
  std::string answer;
  int32_t code = 0;
  EXPECT_TRUE(client.getGameAcctDetail(12, 0, &answer, &code));
  EXPECT_EQ("raw {", answer);
  EXPECT_EQ(200, code);
  EXPECT_EQ("tok", Requests().at(0).Header("Login-Credential"));
  // Game 13 has no route, so the query fails; the pointer for the code may be null.
  EXPECT_FALSE(client.getGameAcctDetail(13, 0, &answer, nullptr));
}

TEST_F(MemberQueriesTest, MemberLoginSendsNoPasswordAndReadsTheToken) {
  // A token is returned only for HTTP 200 with a numeric status of 0 and a token that is a text.
  // In the other cases the result is empty, so a caller cannot tell the reasons apart.
  struct Case {
    int status;
    std::string body;
    std::string token;
  } cases[] = {
      {200, R"({"status":0,"token":"t1"})", "t1"},
      {200, R"({"status":0})", ""},
      {200, R"({"status":0,"token":5})", ""},
      {200, R"({"status":2,"token":"t1"})", ""},
      {200, R"({"status":"0","token":"t1"})", ""},
      {200, R"(["status",0])", ""},
      {200, "not json", ""},
      {200, "", ""},
      {500, R"({"status":0,"token":"t1"})", ""},
  };
  // The name holds "&" and "=" to show that it is encoded; unencoded, it would add a form field
  // "x" to the body.
  client.setMemberName("ann&x=1");
  client.setLoginCredential("tok");
  for (const Case& c : cases) {
    Route("/login/member_login", c.status, c.body);
    EXPECT_EQ(c.token, client.memberLogin()) << c.body;
  }
  const RecordedRequest request = Requests().at(0);
  EXPECT_EQ("member_name=ann%26x%3D1&password=&is_client=1&client_type=10&version=5.1.0",
            request.body);
  EXPECT_EQ("tok", request.Header("Login-Credential"));
}

TEST_F(MemberQueriesTest, RechargeReminderIsThrottledUnlessForced) {
  Route("/remind", 200, R"({"status":0,"data":{"need_remind":1}})");
  client.setLoginCredential("tok");
  std::string expire = "kept";
  // 101 means that the call was throttled: no request goes out, even though this is the client's
  // first call. Forcing skips the wait, and the unforced call after it is throttled again, so
  // exactly one request is made.
  EXPECT_EQ(101, client.get_recharge_attention(false, &expire));
  EXPECT_EQ(0u, Requests().size());
  EXPECT_EQ(1, client.get_recharge_attention(true, &expire));
  // The answer has no "expire_time", so the caller's text stays as it was.
  EXPECT_EQ("kept", expire);
  EXPECT_EQ(101, client.get_recharge_attention(false, &expire));
  EXPECT_EQ(1u, Requests().size());
  EXPECT_EQ("/remind?client_type=10&version=5.1.0", Requests()[0].target);
}

TEST_F(MemberQueriesTest, RechargeReminderAnswers) {
  // 100 stands for no usable answer. The two values are read independently: the second case lacks
  // "need_remind" and gives 100, yet still delivers the expiry time. 4294967296 is 2 to the power
  // of 32; cut to 32 bits it would pass for 0, so it has to be refused instead.
  struct Case {
    int status;
    std::string body;
    int32_t result;
    std::string expire;
  } cases[] = {
      {200, R"({"status":0,"data":{"need_remind":0,"expire_time":"2030-01-01"}})", 0, "2030-01-01"},
      {200, R"({"status":0,"data":{"expire_time":"2030-01-01"}})", 100, "2030-01-01"},
      {200, R"({"status":0,"data":{"need_remind":"1","expire_time":3}})", 100, "kept"},
      {200, R"({"status":0,"data":{"need_remind":4294967296}})", 100, "kept"},
      {200, R"({"status":0,"data":7})", 100, "kept"},
      {200, R"({"status":0})", 100, "kept"},
      {200, R"({"status":1,"data":{"need_remind":1}})", 100, "kept"},
      {200, R"({"data":{"need_remind":1}})", 100, "kept"},
      {200, "[1,2,3,4]", 100, "kept"},
      {200, "{}", 100, "kept"},
      {200, "", 100, "kept"},
      {500, R"({"status":0,"data":{"need_remind":1}})", 100, "kept"},
  };
  client.setLoginCredential("tok");
  for (const Case& c : cases) {
    Route("/remind", c.status, c.body);
    std::string expire = "kept";
    EXPECT_EQ(c.result, client.get_recharge_attention(true, &expire)) << c.body;
    EXPECT_EQ(c.expire, expire) << c.body;
  }
  client.setLoginCredential("");
  // Without a credential the result is 100 even when forced, and the expiry pointer may be null.
  EXPECT_EQ(100, client.get_recharge_attention(true, nullptr));
}

// Puts the texts into the JSON unescaped, so they must not contain quotes or backslashes.
std::string PayRecord(const std::string& name, const std::string& expire, const std::string& id) {
  return R"({"member_name":")" + name + R"(","newExpireTime":")" + expire + R"(","id":")" + id +
         R"(","faulttime":3})";
}

TEST_F(MemberQueriesTest, PayTimeLatestFirstWithTiesInAnswerOrder) {
  client.setMemberName("ann");
  EXPECT_TRUE(client.getPayTimeInfo().empty());  // no credential: no request
  EXPECT_EQ(0u, Requests().size());
  client.setLoginCredential("tok");
  // Bob's record is dropped as another member's and the 7 as no object, but "e", which names no
  // member, is kept.
  Route("/pay", 200,
        R"({"status":0,"data":[)" + PayRecord("ann", "2023-01-02", "a") + "," +
            PayRecord("bob", "2029-01-01", "b") + "," + PayRecord("ann", "2024-05-01", "c") +
            ",7," + PayRecord("ann", "2023-12-31", "d") + "," +
            R"({"newExpireTime":"2024-05-01","id":"e","faulttime":"x"})" + "," +
            PayRecord("ann", "2024-05-01", "f") + "]}");
  const std::vector<PayTimeRecord> records = client.getPayTimeInfo();
  std::vector<std::string> ids;
  for (const PayTimeRecord& record : records) ids.push_back(record.id);
  // The records "c", "e" and "f" share the date 2024-05-01 and keep the order of the answer, which
  // needs a stable sort; "d" of 2023-12-31 and "a" of 2023-01-02 follow.
  EXPECT_EQ((std::vector<std::string>{"c", "e", "f", "d", "a"}), ids);
  EXPECT_EQ(3, records[0].faulttime);
  // The second record is "e", whose "faulttime" is a text: the field falls back to 0 and the
  // record survives.
  EXPECT_EQ(0, records[1].faulttime);
  EXPECT_EQ("/pay?member_name=ann&client_type=10&version=5.1.0", Requests().at(0).target);
}

TEST_F(MemberQueriesTest, PayTimeMalformedAnswersGiveNothing) {
  client.setLoginCredential("tok");
  std::string huge = R"({"status":0,"data":[)";
  // The list of 10001 entries is well-formed JSON, yet it gives no record at all rather than a
  // shortened list.
  for (int i = 0; i < 10001; ++i) huge += (i ? ",{}" : "{}");
  huge += "]}";
  for (const std::string& body :
       {std::string(R"({"status":0,"data":{"a":1}})"), std::string(R"({"status":0})"),
        std::string("[]"), std::string("nope"), std::string(""), huge}) {
    Route("/pay", 200, body);
    EXPECT_TRUE(client.getPayTimeInfo().empty()) << body.substr(0, 40);
  }
  Route("/pay", 200, R"({"data":[{"id":"x"}]})");  // no status: logged, records still read
  EXPECT_EQ(1u, client.getPayTimeInfo().size());
}

}  // namespace
