// Client notices, notice content, the SMS calls, platforms and the user's location against the
// fake service.
#include <gtest/gtest.h>

#include "query_service_test_util.h"

namespace {

// Checks the notice, SMS, platform and location calls of the client against scripted answers from
// a fake service. Each test routes a path named in the constructor's discovery record, makes the
// call, and compares the parsed value and often the recorded request. The calls differ in what
// they accept: the notice list is read whatever the HTTP code, while the others give an empty,
// zero or -1 result on an error code. The last fetched location stays in the shared client, so the
// order of calls matters in the location test.
class NoticesTest : public testing::Test, public QueryServiceFixture {
 protected:
  NoticesTest() {
    SetDiscovery({service.HostPort("127.0.0.1")},
                 R"("get_client_notice":"/notices","get_client_notice_detail":"/notice",)"
                 R"("validate_code":"/validate","client_sms_code":"/sms",)"
                 R"("get_game_plat":"/plat","get_user_location":"/loc")");
  }
};

// The title goes into the JSON unescaped, so it must not contain quotes or backslashes.
std::string Notice(int prior, const std::string& title) {
  return R"({"prior":)" + std::to_string(prior) + R"(,"notice_title":")" + title + R"("})";
}

TEST_F(NoticesTest, NoticesSortedByPriorityWithTheClientsQuicksort) {
  // Equal priorities come out as the quicksort leaves them: a, e, c.
  Route("/notices", 200,
        R"({"data":[)" + Notice(2, "a") + "," + Notice(1, "b") + ",7," + Notice(2, "c") + "," +
            Notice(0, "d") + "," + Notice(2, "e") +
            R"(,{"prior":"9","notice_title":"f","game_id":5,"FID":3,"is_bubble":1}]})");
  const std::vector<ClientNoticeInfo> notices = client.getClientNotice();
  std::string titles;
  for (const ClientNoticeInfo& notice : notices) titles += notice.notice_title;
  // Ascending by prior: f and d have 0, b has 1, and a, e and c have 2. The bare 7 is skipped. A
  // stable sort would give dfbace, so replacing the quicksort changes the order that callers see.
  EXPECT_EQ("fdbaec", titles);
  EXPECT_EQ(0, notices[0].prior);  // a text prior reads as absent
  // The numeric game_id 5 is the wrong kind for a text field and reads as empty.
  EXPECT_EQ("", notices[0].game_id);
  EXPECT_EQ(3, notices[0].FID);
  EXPECT_EQ("client_type=10&version=5.1.0&limit=500", RequestsTo("/notices").at(0).body);
  EXPECT_FALSE(RequestsTo("/notices").at(0).HasHeader("Login-Credential"));
}

TEST_F(NoticesTest, NoticeAnswers) {
  // One entry more than the largest list accepted below. At 10001 the whole list is refused, while
  // 10000 are all returned.
  std::string huge = R"({"data":[)";
  for (int i = 0; i < 10001; ++i) huge += (i ? ",{}" : "{}");
  huge += "]}";
  std::string sorted = R"({"data":[)";
  // Input that is already in order is the classic worst case for a quicksort with a pivot at the
  // end, where the recursion can go as deep as the list is long. The sort must get through the
  // largest accepted list in that state.
  for (int i = 0; i < 10000; ++i) {
    if (i > 0) sorted += ",";
    sorted += Notice(i, "");
  }
  sorted += "]}";
  struct Case {
    int code;
    std::string body;
    size_t notices;
  } cases[] = {
      {200, R"({"data":[{},{}]})", 2},
      {200, R"({"data":{"prior":1}})", 0},
      {200, R"({"other":[]})", 0},
      {200, "[]", 0},
      {200, "", 0},
      {200, "nope", 0},
      {200, huge, 0},
      {200, sorted, 10000},
      {500, R"({"data":[{}]})", 1},  // the answer is read whatever the code
  };
  for (const Case& c : cases) {
    Route("/notices", c.code, c.body);
    EXPECT_EQ(c.notices, client.getClientNotice().size()) << c.body.substr(0, 40);
  }
}

TEST_F(NoticesTest, NoticeContentAnswers) {
  // Title and content are read only when status is the number 1, and then each on its own: a
  // missing title does not lose the content. Unlike the notice list, an answer with code 404 is
  // ignored.
  struct Case {
    int code;
    std::string body;
    std::string title;
    std::string content;
  } cases[] = {
      {200, R"({"status":1,"data":{"notice_title":"t","content":"c"}})", "t", "c"},
      {200, R"({"status":1,"data":{"content":"c"}})", "", "c"},
      {200, R"({"status":1,"data":{"notice_title":"t"}})", "t", ""},
      {200, R"({"status":1,"data":{"notice_title":3,"content":[]}})", "", ""},
      {200, R"({"status":1,"data":[]})", "", ""},
      {200, R"({"status":0,"data":{"notice_title":"t","content":"c"}})", "", ""},
      {200, R"({"status":"1"})", "", ""},
      {200, "", "", ""},
      {404, R"({"status":1,"data":{"notice_title":"t","content":"c"}})", "", ""},
  };
  for (const Case& c : cases) {
    Route("/notice", c.code, c.body);
    const auto notice = client.getNoticeContent(42);
    EXPECT_EQ(c.title, notice.first) << c.body;
    EXPECT_EQ(c.content, notice.second) << c.body;
  }
  EXPECT_EQ("id=42&client_type=10&version=5.1.0", RequestsTo("/notice").at(0).body);
}

TEST_F(NoticesTest, SmsCallsAnswerTheStatus) {
  // The status is returned as it stands. Text, a number beyond 32 bits, a body that is no object
  // and an error code all give 0, so a caller cannot tell these apart.
  struct Case {
    int code;
    std::string body;
    int32_t verification;
    int32_t sent;
  } cases[] = {
      {200, R"({"status":3})", 3, 3},
      {200, R"({"status":"3"})", 0, 0},
      {200, R"({"status":4294967296})", 0, 0},
      {200, "[3]", 0, 0},
      {200, "", 0, 0},
      {400, R"({"status":3})", 0, 0},
      {400, std::string(2000, 'x'), 0, 0},
  };
  // Started before the calls so that they get reported: seven cases with two calls each make the
  // 14 reports awaited below.
  ASSERT_TRUE(client.startReportThread());
  for (const Case& c : cases) {
    Route("/validate", c.code, c.body);
    Route("/sms", c.code, c.body);
    // The first argument is a complete "Name: value" header line, and the second is sent unchanged
    // as the body.
    EXPECT_EQ(c.verification, client.getSMSVerifcation("X-Sms: 1", "mobile=1&code=7788")) << c.body;
    EXPECT_EQ(c.sent, client.sendSMS("X-Sms: 2", "")) << c.body;
  }
  EXPECT_EQ("mobile=1&code=7788", RequestsTo("/validate").at(0).body);
  EXPECT_EQ("1", RequestsTo("/validate").at(0).Header("X-Sms"));
  EXPECT_EQ("/sms?client_type=10&version=5.1.0", RequestsTo("/sms").at(0).target);
  EXPECT_EQ("2", RequestsTo("/sms").at(0).Header("X-Sms"));
  // The SMS code never reaches a report.
  for (const HttpRequestInfo& report : client.WaitForReports(14)) {
    EXPECT_EQ(std::string::npos, report.request_param.find("7788"));
  }
}

TEST_F(NoticesTest, PlatformAnswers) {
  // Names are read only when status is present and is the number 0. The 5 in the list is skipped,
  // and b is kept although it has no showorder.
  struct Case {
    int code;
    std::string body;
    std::vector<std::string> names;
  } cases[] = {
      {200,
       R"({"status":0,"data":[{"platname":"a","showorder":2},5,{"platname":"b"}]})",
       {"a", "b"}},
      {200, R"({"status":0,"data":[]})", {}},
      {200, R"({"status":0,"data":{}})", {}},
      {200, R"({"status":1,"data":[{"platname":"a"}]})", {}},
      {200, R"({"data":[{"platname":"a"}]})", {}},
      {200, "12345", {}},
      {200, "nope!!", {}},
      {500, R"({"status":0,"data":[{"platname":"a"}]})", {}},
  };
  for (const Case& c : cases) {
    Route("/plat", c.code, c.body);
    std::vector<std::string> names;
    for (const PlatInfo& platform : client.getPlatInfo()) names.push_back(platform.platname);
    EXPECT_EQ(c.names, names) << c.body;
  }
}

TEST_F(NoticesTest, UserLocationIsKeptAfterEveryRequest) {
  EXPECT_EQ(-1, client.getUserLocation().status);  // no credential: no request
  EXPECT_TRUE(Requests().empty());
  client.setLoginCredential("tok");
  // A missing status still gives the country, with -1 as status. A country of the wrong kind
  // discards the whole answer, so its status 0 is not taken over either.
  struct Case {
    int code;
    std::string body;
    std::string country;
    int status;
  } cases[] = {
      {200, R"({"country":"cn","operator":"tel","province":"sh","status":0})", "cn", 0},
      {200, R"({"country":"cn","operator":"tel","province":"sh"})", "cn", -1},
      {200, R"({"country":1,"operator":"tel","province":"sh","status":0})", "", -1},
      {200, "", "", -1},
      {500, R"({"country":"cn","operator":"tel","province":"sh","status":0})", "", -1},
  };
  for (const Case& c : cases) {
    Route("/loc", c.code, c.body);
    const UserLocation location = client.getUserLocation();
    EXPECT_EQ(c.country, location.country) << c.body;
    EXPECT_EQ(c.status, location.status) << c.body;
    // The stored copy is overwritten by failures too: the empty body wipes the "cn" kept by the
    // case before it.
    EXPECT_EQ(c.country, client.GetLastUserLocation().country) << c.body;
    EXPECT_EQ(c.status, client.GetLastUserLocation().status) << c.body;
  }
  // The loop ended with a 500, which cleared the stored location, so a good answer is needed
  // before the text can be checked.
  Route("/loc", 200, R"({"country":"cn","operator":"tel","province":"sh","status":0})");
  client.getUserLocation();
  EXPECT_EQ("tel", client.GetLocationText());
  EXPECT_EQ("tok", RequestsTo("/loc").at(0).Header("Login-Credential"));
  EXPECT_EQ("/loc", RequestsTo("/loc").at(0).target);
}

}  // namespace
