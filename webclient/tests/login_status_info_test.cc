// The response models: required keys, kinds, the login record's conversion and record lists.
#include "webclient/models/login_status_info.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/json/json_reader.h"
#include "webclient/models/api_error_response.h"
#include "webclient/models/get_game_divert_config_response.h"
#include "webclient/models/http_json_response.h"
#include "webclient/models/member_level_info.h"
#include "webclient/models/record_list.h"
#include "webclient/models/register_response.h"
#include "webclient/models/third_delay_info.h"

namespace {

// Feeds JSON texts to the response models and checks which are accepted and what ends up in the
// fields. The login tests wrap their variations in one valid member record made here, then follow
// it through FromJson and ToLoginStatus into the flat record. Text given as member_extra lands
// directly before the "accounts" key, so it must be empty or end with a comma. The other tests
// cover record lists and the smaller models, down to which keys may be absent.
std::string LoginAnswer(const std::string& member_extra, const std::string& accounts) {
  return R"({"member":{"member_name":"ann","member_pay_flag":1,"mobile":"138","member_id":"m1",)" +
         member_extra + R"("accounts":[)" + accounts + "]}}";
}

TEST(ResponseModelsTest, LoginStatusInfoAcceptsAndRejects) {
  // The valid answers show that "portrait" and "login_credential" may be absent, while a missing
  // "mobile" is refused. For a key given twice the later value counts, so a text after a good
  // number fails. 99999999999 is refused because it does not fit 32 bits, whose largest signed
  // value is 2147483647.
  struct Case {
    std::string json;
    bool ok;
  } cases[] = {
      {LoginAnswer("", ""), true},
      {LoginAnswer(R"("portrait":{"pay_guide":"g"},)", ""), true},
      {R"({"member":{"member_name":"ann","member_pay_flag":1,"member_id":"m1","accounts":[]}})",
       false},                                                // no mobile
      {LoginAnswer(R"("member_pay_flag":"1",)", ""), false},  // a later duplicate is a text
      {R"({"member":{"member_name":"ann","member_pay_flag":"x","mobile":"1","member_id":"m",)"
       R"("accounts":[]}})",
       false},                                                    // wrong kind
      {LoginAnswer("", R"({"account_type":"PC_USER"})"), false},  // account lacks keys
      {LoginAnswer("", "7"), false},                              // element is no object
      {R"({"member":{"member_name":"ann","member_pay_flag":99999999999,"mobile":"1",)"
       R"("member_id":"m","accounts":[]}})",
       false},  // out of range
      {"[]", false},
      {"not json", false},
      {"", false},
  };
  for (const Case& c : cases) {
    LoginStatusInfo info;
    EXPECT_EQ(c.ok, info.FromJson(c.json)) << c.json;
    // A refusal must leave a message behind, even for empty input, since callers have nothing else
    // that tells them the reason.
    if (!c.ok) {
      EXPECT_FALSE(info.GetParseError().empty()) << c.json;
    }
  }
}

TEST(ResponseModelsTest, ToLoginStatusReadsTheAccounts) {
  LoginStatusInfo info;
  // The accounts cover one of each type that the conversion treats differently. The SPECIAL_MONTH
  // account itself has no "amount", so that key may be absent, and its children carry the values.
  ASSERT_TRUE(info.FromJson(LoginAnswer(
      R"("login_credential":"tok","portrait":{"pay_guide":"g"},)",
      R"({"account_status":"a","account_type":"PC_USER","duration_type":"d","amount":0},)"
      R"({"account_status":"a","account_type":"PC_TIMING","duration_type":"d","amount":77,)"
      R"("child_accounts":[{"account_status":"a","account_type":"x","duration_type":"d",)"
      R"("amount":5,"expire_at":6}]},)"
      R"({"account_status":"a","account_type":"SPECIAL_MONTH","duration_type":"d",)"
      R"("child_accounts":[{"account_status":"a","account_type":"3","duration_type":"d",)"
      R"("amount":86400},{"account_status":"a","account_type":"none","duration_type":"d",)"
      R"("amount":0},{"account_status":"a","account_type":"99999999999","duration_type":"d",)"
      R"("amount":9223372036854775807}]})")))
      << info.GetParseError();
  const LoginStatus record = info.ToLoginStatus();
  EXPECT_EQ(1, record.member_pay_flag);
  EXPECT_EQ("ann", record.member_name);
  EXPECT_EQ("138", record.mobile);
  EXPECT_EQ("tok", record.login_credential);
  EXPECT_EQ("m1", record.member_id);
  EXPECT_EQ("g", record.pay_guide);
  // Amounts that are times count seconds from 1970 and are shown at UTC+8, so 0 becomes eight in
  // the morning of the first day.
  EXPECT_EQ("1970-01-01 08:00:00", record.pc_user_time);
  EXPECT_EQ(77, record.pc_timing_amount);
  // A PC_TIMING amount stays a plain number, and each child becomes a pair of its amount and
  // "expire_at". For SPECIAL_MONTH children the pair is the account type as a number and the time:
  // type "3" with 86400 gives 3 and the second day, while the type "none" is no number and gives
  // 0. The third child's amount is the largest 64-bit value, far beyond any date, so that child is
  // left out.
  EXPECT_EQ((std::list<std::pair<int64_t, int64_t>>{{5, 6}}), record.pc_timing_children);
  // A time that cannot be shown adds nothing.
  EXPECT_EQ((std::list<std::pair<int32_t, std::string>>{{3, "1970-01-02 08:00:00"},
                                                        {0, "1970-01-01 08:00:00"}}),
            record.special_month_list);
}

TEST(ResponseModelsTest, PcTimingWithoutChildren) {
  LoginStatusInfo info;
  ASSERT_TRUE(info.FromJson(LoginAnswer(
      "", R"({"account_status":"a","account_type":"PC_TIMING","duration_type":"d","amount":4})")));
  const LoginStatus record = info.ToLoginStatus();
  EXPECT_EQ(4, record.pc_timing_amount);
  EXPECT_TRUE(record.pc_timing_children.empty());
  // With no PC_USER account the time stays empty, which keeps it apart from an account whose
  // amount is 0 and which gets a date.
  EXPECT_EQ("", record.pc_user_time);
}

TEST(ResponseModelsTest, ThirdDelayListKeepsWhatWasReadBeforeAFailure) {
  // Read hands over a raw pointer, so the unique_ptr takes ownership; the parser only borrows the
  // tree.
  std::unique_ptr<cr_base::Value> list(
      cr_base::JSONReader::Read(R"([{"area":"sh","delay":12},5,{"area":"bj","delay":3}])"));
  std::list<std::unique_ptr<ThirdDelayInfo>> out;
  // Reading stops at the 5, which is no object. The entry before it stays in the list and "bj"
  // after it is never reached, so a false result does not mean an empty list.
  EXPECT_FALSE(ParseRecordList(list.get(), &out));
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ("sh", out.front()->area);
  EXPECT_EQ(12, out.front()->delay);
  std::unique_ptr<cr_base::Value> object(cr_base::JSONReader::Read(R"({"area":"sh"})"));
  // The source must be a list: a single object is refused, and so is a null pointer.
  EXPECT_FALSE(ParseRecordList(object.get(), &out));
  EXPECT_FALSE(ParseRecordList<ThirdDelayInfo>(nullptr, &out));
}

TEST(ResponseModelsTest, SmallModelsRequireTheirKeys) {
  struct Case {
    std::function<bool(const std::string&)> parse;
    std::string json;
    bool ok;
  };
  // Each lambda parses into a fresh model, so no case can pass on values that an earlier one left
  // behind.
  auto api_error = [](const std::string& json) { return APIErrorResponse().FromJson(json); };
  auto reg = [](const std::string& json) { return RegisterResponse().FromJson(json); };
  auto delay = [](const std::string& json) { return HttpJsonResponse().FromJson(json); };
  auto divert = [](const std::string& json) {
    return GetGameDivertConfigResponse().FromJson(json);
  };
  // A complete answer; the later case with the same outer keys fails only because its "acct_info"
  // entry lacks two of the three keys, so nested records are checked as strictly as the outer one.
  const std::string reg_ok =
      R"({"email":"e","member_name":"n","login_credential":"c","mobile":"m","uid":"u",)"
      R"("user_type":1,"acct_info":[{"acct_role":"r","role_expire_time":"t","role_freeze_time":"f"}]})";
  Case cases[] = {
      {api_error, R"({"error_code":4,"error_msg":"bad"})", true},
      {api_error, R"({"error_code":4})", false},
      {api_error, R"({"error_code":"4","error_msg":"bad"})", false},
      {reg, reg_ok, true},
      {reg, R"({"email":"e"})", false},
      {reg,
       R"({"email":"e","member_name":"n","login_credential":"c","mobile":"m","uid":"u",)"
       R"("user_type":1,"acct_info":[{"acct_role":"r"}]})",
       false},
      {delay, R"({"status":0,"delay":[1,{"a":null}]})", true},
      {delay, R"({"delay":[]})", false},
      {divert, "{}", true},
      {divert, R"({"status":"x"})", false},
      {divert, "[1]", false},
  };
  // The "delay" list may hold values of mixed kinds, but "status" beside it is required. The
  // divert answer may lack its keys, yet a key that is present must have the right kind, and the
  // root must be an object.
  for (const Case& c : cases) EXPECT_EQ(c.ok, c.parse(c.json)) << c.json;
}

TEST(ResponseModelsTest, MemberLevelInfoThroughTheBinding) {
  MemberLevelInfo info;
  std::string error;
  ASSERT_TRUE(info.FromString(R"({"member_level":3,"member_level_desc":"gold"})", &error));
  EXPECT_EQ(3, info.member_level);
  EXPECT_EQ("gold", info.member_level_desc);
  MemberLevelInfo bad;
  // The truncated text must give false rather than a model with default values.
  EXPECT_FALSE(bad.FromString("{", &error));
}

}  // namespace
