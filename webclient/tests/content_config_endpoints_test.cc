// Game tips, comment tags, configuration, host list and the credential requests against the
// fake gateway: the requests sent and each operation's good and malformed answers.
#include <gtest/gtest.h>

#include "base/json/json_object.h"
#include "base/json/json_serializable.h"
#include "telemetry_test_util.h"

namespace {

// Checks the content and configuration calls: the request each one sends, and what it makes of
// good and malformed answers. Two small models receive the parsed bodies, one for each of the JSON
// base classes the calls accept. The fixture holds one service and one client with credential,
// version and channel set. Tests that go through several answers build a new pair for each,
// service first, so that request counts start from zero.
class NamedModel : public JsonSerializable {
 public:
  NamedModel() { RegisterBasicField("name", &name, true); }
  std::string name;
};

// Its field is registered by its own initializer whenever an object is built. The class name given
// there is the one GetClassName returns, and MemberOffset gets only the address of `mode`, which
// may be taken before the value exists.
class ConfigModel : public json::Object {
 public:
  static constexpr char kClassName[] = "ContentConfigTestModel";
  const char* GetClassName() const override { return kClassName; }
  std::string mode =
      json::RegisterObjectField<std::string>(kClassName, "mode", json::MemberOffset(this, &mode));
};

class ContentEndpointsTest : public testing::Test {
 protected:
  void SetUp() override {
    client_.setLoginCredential("tok");
    client_.setClientVersion("6.1");
    client_.setClientChannel("ch");
  }
  // The only request to the path, its query or body decoded as sent.
  RecordedRequest Only(const std::string& prefix) {
    auto requests = service_.RequestsTo(prefix);
    // EXPECT lets the test go on, so without any request an empty record is returned instead of
    // reading past the end of the list.
    EXPECT_EQ(1u, requests.size()) << prefix;
    return requests.empty() ? RecordedRequest() : requests[0];
  }

  // Declared before the client, so it is built first and destroyed last.
  TelemetryService service_;
  HttpInterface client_;
};

// Each operation must fill the model from a good answer and leave it empty otherwise. "{}" is
// refused because "name" is missing, and status 500 is refused although its body is good.
TEST_F(ContentEndpointsTest, ModelOperationsReadGoodAnswersAndRefuseOthers) {
  using Operation = std::function<bool(HttpInterface*, NamedModel*)>;
  struct Case {
    const char* target;
    Operation run;
    std::string query;
  };
  const Case cases[] = {
      {"/api/common_bll/v1/game_notices?",
       [](HttpInterface* c, NamedModel* m) { return c->getGameTips(-3, m); }, "game_id=-3"},
      {"/api/common_bll/v1/game_comment_tags",
       [](HttpInterface* c, NamedModel* m) { return c->GetGameCommentTag(4, m); }, "game_id=4"},
      {"/api/common_bll/v1/game/pc_global_host",
       [](HttpInterface* c, NamedModel* m) { return c->GetHostDelList(m); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    TelemetryService service;
    HttpInterface client;
    client.setLoginCredential("tok");
    service.AnswerTarget(c.target, 200, R"({"name":"n"})");
    NamedModel model;
    EXPECT_TRUE(c.run(&client, &model));
    EXPECT_EQ("n", model.name);
    auto requests = service.RequestsTo(c.target);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("GET", requests[0].method);
    // The host list has no parameters, but its target still carries the "?".
    EXPECT_NE(std::string::npos, requests[0].target.find("?" + c.query));
    // Only the host list request carries the login credential; the other two must leave it out
    // even though the client has one.
    EXPECT_EQ(std::string(c.target) == "/api/common_bll/v1/game/pc_global_host",
              requests[0].HasHeader("Login-Credential"));
    for (auto [status, body] :
         {std::pair<int, const char*>{200, "not json"}, {200, "{}"}, {500, R"({"name":"n"})"}}) {
      TelemetryService failing;
      HttpInterface other;
      failing.AnswerTarget(c.target, status, body);
      NamedModel empty;
      EXPECT_FALSE(c.run(&other, &empty)) << status << body;
      EXPECT_EQ("", empty.name);
    }
  }
}

// This overload asks for one notice by its id in the path and gives back bare text. The text must
// be a JSON string inside notice_detail; the number 3, a missing object or an array leaves the
// caller's string as it was.
TEST_F(ContentEndpointsTest, GameTipsTextNeedsAStringUnderTheNoticeContent) {
  struct Case {
    int status;
    std::string body;
    bool ok;
  } cases[] = {
      {200, R"({"notice_detail":{"notice_content":"hi"}})", true},
      {200, R"({"notice_detail":{"notice_content":3}})", false},
      {200, R"({"other":1})", false},
      {200, "[1]", false},
      {200, "no", false},
      {404, R"({"notice_detail":{"notice_content":"hi"}})", false},
  };
  for (const Case& c : cases) {
    TelemetryService service;
    HttpInterface client;
    service.AnswerTarget("/api/common_bll/v1/game_notices/12", c.status, c.body);
    std::string notice = "before";
    EXPECT_EQ(c.ok, client.getGameTips(12, &notice)) << c.body;
    EXPECT_EQ(c.ok ? "hi" : "before", notice);
    // A failing answer is asked of the second gateway base URL too.
    EXPECT_EQ(c.status == 200 ? 1u : 2u,
              service.RequestsTo("/api/common_bll/v1/game_notices/12?").size());
  }
}

TEST_F(ContentEndpointsTest, ConfigSendsFixedTextsAndParsesQuietly) {
  service_.AnswerTarget("/api/common_bll/v2/client/config", 200, R"({"mode":"m"})");
  ConfigModel model;
  EXPECT_TRUE(client_.GetConfig(&model));
  EXPECT_EQ("m", model.mode);
  const RecordedRequest request = Only("/api/common_bll/v2/client/config");
  // Searching from the "?" also proves that client_channel comes first. Channel and version are
  // the values set in SetUp; the type and the crypto method are fixed texts.
  EXPECT_NE(std::string::npos,
            request.target.find(
                "?client_channel=ch&client_type=pc&client_version=6.1&crypto_method=AES-ECB"));
  // A second service and client, so the good answer set above cannot be the one that is read.
  TelemetryService bad;
  HttpInterface other;
  bad.AnswerTarget("/api/common_bll/v2/client/config", 200, "not json");
  ConfigModel untouched;
  EXPECT_FALSE(other.GetConfig(&untouched));
}

// Unlike the model operations above, this call fills the model from a 433 answer too and returns
// the status, so the caller can read the reason for a refusal.
TEST_F(ContentEndpointsTest, RealNameCheckReadsEveryAnswerAndReturnsTheCode) {
  service_.AnswerTarget("/api/common_bll/v2/real_name/action/check", 433, R"({"name":"why"})");
  NamedModel model;
  EXPECT_EQ(433, client_.checkRealName(9, &model));
  EXPECT_EQ("why", model.name);
  const RecordedRequest request = Only("/api/common_bll/v2/real_name/action/check");
  EXPECT_EQ("POST", request.method);
  EXPECT_EQ("game_id=9", request.body);
  EXPECT_EQ("tok", request.Header("Login-Credential"));
}

// The status is returned either way; the text is replaced only by a 200 answer, so "gone" never
// reaches the caller.
TEST_F(ContentEndpointsTest, CredentialRequestsCopyTheAnswerOnlyOn200) {
  service_.AnswerTarget("/api/common_bll/v1/client/target_popup/notify", 404, "gone");
  service_.AnswerTarget("/x/post", 200, "posted");
  service_.AnswerTarget("/x/get", 200, "got");
  std::string answer = "kept";
  EXPECT_EQ(404, client_.notifyTargetPopup(2, &answer));
  EXPECT_EQ("kept", answer);
  EXPECT_EQ(200, client_.postWithCredential("/x/post", {{"a", "1 2"}}, &answer));
  EXPECT_EQ("posted", answer);
  EXPECT_EQ(200, client_.getWithCredential("/x/get", {}, &answer));
  EXPECT_EQ("got", answer);
  const RecordedRequest post = Only("/x/post");
  EXPECT_EQ("POST", post.method);
  // The body is percent-encoded: the value "1 2" is sent as "1%202".
  EXPECT_EQ("a=1%202", post.body);
  EXPECT_EQ("tok", post.Header("Login-Credential"));
  // Empty parameters still leave a "?" at the end of the target.
  EXPECT_EQ("/x/get?", Only("/x/get").target);
}

}  // namespace
