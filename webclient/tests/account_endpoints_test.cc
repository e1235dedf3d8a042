// Login status v4, registration, the member's password, extended information and rewards
// against the fake service.
#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/modes.h>
#include <gtest/gtest.h>

#include "query_service_test_util.h"

namespace {

// Checks the account calls of the client against canned answers. Each test sets the answer of a
// path with Route, makes the call, and compares the result, the output arguments and the requests
// the service recorded. Outputs start with marker values such as "kept", "untouched" or -1, so a
// failing call that writes to them shows. The case tables pair good bodies with failing statuses
// to prove that a readable body alone is not enough.
constexpr char kStatusV4[] = "/api/common_bll/v4/member/login_status";
constexpr char kRegister[] = "/api/common_bll/v1/member/action/register";
constexpr char kRegisterSms[] = "/api/common_bll/v1/sms_captcha/action/send_for_register";
// The credential "other" differs from the ones the tests pass in, which shows whose value ends up
// in the record. The id "m1" picks the path of the level request.
constexpr char kV4Answer[] =
    R"({"member":{"member_name":"ann","member_pay_flag":1,"mobile":"138","member_id":"m1",)"
    R"("login_credential":"other","accounts":[]}})";

class AccountEndpointsTest : public testing::Test, public QueryServiceFixture {};

// The service's form of a stored password: AES-ECB under the first 16 digits of MD5(member id),
// zero padded, as hexadecimal text.
std::string EncryptPassword(const std::string& plain, const std::string& member_id) {
  const std::string key = Md5Hex(member_id).substr(0, 16);
  std::string padded = plain;
  // Adds at least one NUL, so the decrypted text always has a place to be cut: 6 characters grow
  // to 16, and 16 grow to 32.
  padded.resize((plain.size() / 16 + 1) * 16, '\0');
  CryptoPP::ECB_Mode<CryptoPP::AES>::Encryption aes(
      reinterpret_cast<const CryptoPP::byte*>(key.data()), 16);
  std::string hex;
  // NO_PADDING fits because `padded` already fills whole blocks; the cipher would refuse any other
  // length.
  CryptoPP::StringSource source(padded, true,
                                new CryptoPP::StreamTransformationFilter(
                                    aes, new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex)),
                                    CryptoPP::StreamTransformationFilter::NO_PADDING));
  return hex;
}

TEST_F(AccountEndpointsTest, LoginStatusV4Answers) {
  // The level is not in the login answer; it comes from this second path, which is why the good
  // case expects 2.
  Route("/api/common_bll/v1/members/m1/pc_level", 200, R"({"member_level":2})");
  struct Case {
    int status;
    std::string body;
    int32_t result;
    bool filled;
  } cases[] = {
      {200, kV4Answer, 200, true},
      {200, "not json", 600, false},
      {200, "", 600, false},
      {200, "{}", 600, false},
      {200, R"({"member":{"member_name":"ann"}})", 600, false},
      {200, R"({"member":[]})", 600, false},
      {500, kV4Answer, 500, false},
      {401, "", 401, false},
  };
  // A 200 answer that cannot be used gives 600, while other statuses come back as they are, even
  // with a good body.
  for (const Case& c : cases) {
    Route(kStatusV4, c.status, c.body);
    LoginStatus record;
    record.member_name = "untouched";
    EXPECT_EQ(c.result, client.getLoginStatus2("cred", &record)) << c.body;
    EXPECT_EQ(c.filled ? "ann" : "untouched", record.member_name) << c.body;
    if (c.filled) {
      // The credential it was called with, not the answer's.
      EXPECT_EQ("cred", record.login_credential);
      EXPECT_EQ(2, record.member_level);
    }
  }
  EXPECT_EQ("cred", RequestsTo(kStatusV4).at(0).Header("Login-Credential"));
}

// The password, code and mobile number must reach the service in full, yet appear as "***" in the
// request report.
TEST_F(AccountEndpointsTest, RegistrationKeepsSecretsOutOfReports) {
  Route(kRegister, 200,
        R"({"email":"e","member_name":"n","login_credential":"new","mobile":"m","uid":"u",)"
        R"("user_type":1,"acct_info":[]})");
  // Registration goes on to fetch the login status with the credential it was just given, so this
  // path needs an answer as well.
  Route(kStatusV4, 200, kV4Answer);
  Route("/api/common_bll/v1/members/m1/pc_level", 200, R"({"member_level":2})");
  client.setClientChannel("ch 1");
  ASSERT_TRUE(client.startReportThread());
  LoginStatus record;
  std::string error = "kept";
  EXPECT_TRUE(client.registerAccount("138", "p&ss", "0042", "", &record, &error));
  EXPECT_EQ("kept", error);
  EXPECT_EQ("new", record.login_credential);
  // Pairs are in name order and values are encoded: "ch 1" becomes "ch%201", and the "&" of "p&ss"
  // becomes "%26" so that it cannot start another pair. The empty fourth argument adds no pair.
  EXPECT_EQ("channel_id=ch%201&mobile=138&password=p%26ss&sms_code=0042",
            RequestsTo(kRegister).at(0).body);
  EXPECT_EQ("new", RequestsTo(kStatusV4).at(0).Header("Login-Credential"));
  // Reports are picked by URL, so their order does not matter. Without `seen`, a report that never
  // came would let the test pass unchecked.
  bool seen = false;
  for (const HttpRequestInfo& report : client.WaitForReports(3)) {
    if (report.request_url != kRegister) continue;
    seen = true;
    EXPECT_EQ("channel_id=ch%201&mobile=***&password=***&sms_code=***", report.request_param);
  }
  EXPECT_TRUE(seen);
}

// The error text changes in two situations only: the registration worked but the login status
// could not be fetched, or a refused registration carries a numeric error_code with its message.
// An error_code given as the text "7" leaves it alone.
TEST_F(AccountEndpointsTest, RegistrationFailures) {
  struct Case {
    int status;
    std::string body;
    int v4_status;
    std::string error;
  } cases[] = {
      {200,
       R"({"email":"e","member_name":"n","login_credential":"new","mobile":"m","uid":"u",)"
       R"("user_type":1,"acct_info":[]})",
       401, "获取登录信息失败！"},
      {200, R"({"email":"e"})", 200, "kept"},
      {200, "not json", 200, "kept"},
      {400, R"({"error_code":7,"error_msg":"code expired"})", 200, "code expired"},
      {400, R"({"error_code":"7","error_msg":"code expired"})", 200, "kept"},
      {400, "not json", 200, "kept"},
      {500, "", 200, "kept"},
  };
  for (const Case& c : cases) {
    Route(kRegister, c.status, c.body);
    // Set anew for each case, since the first one leaves a 401 on this path.
    Route(kStatusV4, c.v4_status, kV4Answer);
    LoginStatus record;
    std::string error = "kept";
    EXPECT_FALSE(client.registerAccount("138", "pw", "1", "", &record, &error)) << c.body;
    EXPECT_EQ(c.error, error) << c.body;
  }
}

TEST_F(AccountEndpointsTest, RegisterSms) {
  Route(kRegisterSms, 200, "");
  std::string error = "kept";
  EXPECT_TRUE(client.sendRegisterSms("13800000000", &error));
  EXPECT_EQ("mobile=13800000000", RequestsTo(kRegisterSms).at(0).body);
  Route(kRegisterSms, 429, R"({"error_code":1,"error_msg":"too often"})");
  EXPECT_FALSE(client.sendRegisterSms("1", &error));
  EXPECT_EQ("too often", error);
  // Valid JSON, but not an object, so there is no message to take.
  Route(kRegisterSms, 429, "[]");
  // Reset, because the call before left "too often" in it.
  error = "kept";
  EXPECT_FALSE(client.sendRegisterSms("1", &error));
  EXPECT_EQ("kept", error);
}

TEST_F(AccountEndpointsTest, PasswordIsDecryptedForTheCallerOnly) {
  // The space of the id "m 1" is encoded in the path, while the key of the password is made from
  // the id as it stands.
  const std::string pwd_path = "/api/common_bll/v1/members/m%201/pwd";
  const std::string good = R"({"crypto_pwd":")" + EncryptPassword("s3cret", "m 1") +
                           R"(","email":"e","member_name":"n","mobile":"m","uid":"u"})";
  // Neither "abc" nor "zz" holds a full 16-byte cipher block. The body with "00" also lacks the
  // other fields.
  struct Case {
    int status;
    std::string body;
    bool ok;
    std::string password;
  } cases[] = {
      {200, good, true, "s3cret"},
      {200, R"({"crypto_pwd":"abc","email":"e","member_name":"n","mobile":"m","uid":"u"})", false,
       "kept"},
      {200, R"({"crypto_pwd":"zz","email":"e","member_name":"n","mobile":"m","uid":"u"})", false,
       "kept"},
      {200, R"({"crypto_pwd":"00"})", false, "kept"},
      {200, "not json", false, "kept"},
      {200, "", false, "kept"},
      {500, good, false, "kept"},
  };
  for (const Case& c : cases) {
    Route(pwd_path, c.status, c.body);
    std::string password = "kept";
    int32_t code = 0;
    EXPECT_EQ(c.ok, client.getMorvikPassWord("cred", "m 1", &password, &code)) << c.body;
    EXPECT_EQ(c.password, password) << c.body;
    // The HTTP status is reported even when the body is refused, so a code of 200 does not mean
    // that a password was read.
    EXPECT_EQ(c.status, code);
  }
  EXPECT_EQ(pwd_path + "?method=AES-ECB", RequestsTo(pwd_path).at(0).target);
  EXPECT_EQ("cred", RequestsTo(pwd_path).at(0).Header("Login-Credential"));
  // No code pointer is needed; ids that would change the path send nothing.
  Route(pwd_path, 200, good);
  // A null password pointer is accepted too; the call then only tells whether the password could
  // be read.
  EXPECT_TRUE(client.getMorvikPassWord("cred", "m 1", nullptr, nullptr));
  // Counted after the good call, so an equal count below proves that no id of the loop reached the
  // service.
  const size_t sent = Requests().size();
  for (const char* id : {"../admin", "a/b", "x?y=1", "..", ""}) {
    std::string password;
    EXPECT_FALSE(client.getMorvikPassWord("cred", id, &password, nullptr)) << id;
  }
  EXPECT_EQ(sent, Requests().size());
}

class ExpandModel : public JsonSerializable {
 public:
  // Hands the base the address of this object's own field, which is how a parsed answer reaches
  // `nick`.
  ExpandModel() { RegisterBasicField("nick", &nick, true); }
  std::string nick;
};

// The call succeeds only for status 200 with a text under "nick"; a number there, broken JSON, an
// empty body or a 403 makes it fail.
TEST_F(AccountEndpointsTest, ExpandInfoFillsTheCallersModel) {
  const std::string path = "/api/common_bll/v1/members/m1/expand";
  struct Case {
    int status;
    std::string body;
    bool ok;
  } cases[] = {
      {200, R"({"nick":"n"})", true},
      {200, R"({"nick":1})", false},
      {200, "{", false},
      {200, "", false},
      {403, R"({"nick":"n"})", false},
  };
  for (const Case& c : cases) {
    Route(path, c.status, c.body);
    ExpandModel model;
    EXPECT_EQ(c.ok, client.getUserExpandInfo("cred", "m1", &model)) << c.body;
  }
  ExpandModel model;
  // An id with path separators and a null model are both refused.
  EXPECT_FALSE(client.getUserExpandInfo("cred", "m1/../x", &model));
  EXPECT_FALSE(client.getUserExpandInfo("cred", "m1", nullptr));
}

// Either flag is enough for success: `success` true with status 9, or status 0 with `success`
// false. With neither, or with a `success` that is not a boolean, the reward is refused. The
// reward must also carry its type.
TEST_F(AccountEndpointsTest, RewardAnswers) {
  const std::string reward = R"("reward":{"reward_name":"n","reward_amount":5,"reward_type":1})";
  struct Case {
    int status;
    std::string body;
    bool ok;
    int32_t amount;
  } cases[] = {
      {200, R"({"success":false,"status":0,)" + reward + "}", true, 5},
      {200, R"({"success":false,"status":1,)" + reward + "}", false, -1},
      {200, "{" + reward + "}", false, -1},
      {200, R"({"success":true,"status":9,)" + reward + "}", true, 5},
      {200, R"({"success":true,"reward":{"reward_name":"n","reward_amount":5}})", false, -1},
      {200, R"({"success":"yes",)" + reward + "}", false, -1},
      {200, R"({"status":0,"reward":[]})", false, -1},
      {200, "", false, -1},
      {500, R"({"status":0,)" + reward + "}", false, -1},
  };
  // This address is sent as the device id and is the first part of the device token.
  client.setMacAddress("AA-BB", "");
  for (const Case& c : cases) {
    Route("/api/reward/collect", c.status, c.body);
    int32_t amount = -1;
    EXPECT_EQ(c.ok, client.getUserReward("cred", "/api/reward/collect", &amount, "x1")) << c.body;
    EXPECT_EQ(c.amount, amount) << c.body;
  }
  // The token is the upper-case MD5 of the address followed directly by the call's last argument,
  // here "AA-BB" and "x1".
  std::string token = Md5Hex("AA-BBx1");
  // The cast matters because toupper is undefined for negative values other than EOF.
  for (char& ch : token) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ("device_id=AA-BB&device_token=" + token, RequestsTo("/api/reward/collect").at(0).body);
  const size_t sent = Requests().size();
  int32_t amount = 0;
  // Put behind a base URL, a path starting with "@" would turn the host before it into user
  // information and name another host. It must be refused before anything is sent, as must the
  // empty path.
  EXPECT_FALSE(client.getUserReward("cred", "@evil.example/x", &amount, ""));
  EXPECT_FALSE(client.getUserReward("cred", "", &amount, ""));
  EXPECT_EQ(sent, Requests().size());
}

}  // namespace
