// The smart-route table with its encrypted cache, and the split-flow configuration, against
// the fake service.
#include <cryptopp/aes.h>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "query_service_test_util.h"
#include "webclient/files/data_folder.h"

namespace {

// Runs a client against a fake local HTTP service and checks three things: which route tables are
// accepted, cached or replaced by the cached copy, how split-flow answers map to a result code and
// out values, and how encrypted payloads become text or a model. The fixture points the client's
// data folder at a temporary one and sets the keys before a test body runs. Tests then set a
// canned answer with Route, call the client and look at the recorded requests.
constexpr char kPayloadKey[] = "0123456789abcdef";
constexpr char kOwnSplitFlow[] = "/api/jxn_assist_wzt/v3/pc_split_flow";
constexpr char kOtherSplitFlow[] = "/api/jxn_assist_wzt/v3/all_plat/split_flow";

// `count` short entry lines ("1.0 0.0.0.0"), padded with a comment to `length` bytes.
std::string Table(int count, size_t length) {
  std::string table;
  for (int i = 0; i < count; ++i) table += std::to_string(i + 1) + ".0 0.0.0.0\n";
  // The padding follows the last newline, so it forms a line of its own with no separator and adds
  // length without adding an entry. Table(11, 201) is 134 bytes of entries and 67 of '#'.
  if (table.size() < length) table += std::string(length - table.size(), '#');
  return table;
}

// The service's form of an encrypted payload: zero padded, AES-128-CBC, Base64.
std::string EncryptPayload(const std::string& plain) {
  std::string padded = plain;
  // At least one zero byte is added: 5 bytes grow to 16, and 16 grow to 32. The cipher runs with
  // NO_PADDING below, so the length must be a multiple of 16.
  padded.resize((plain.size() / 16 + 1) * 16, '\0');
  const auto* key = reinterpret_cast<const CryptoPP::byte*>(kPayloadKey);
  // The 16 key bytes serve as the initialisation vector too.
  CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption aes(key, 16, key);
  std::string base64;
  // Passing true pumps the whole input inside the constructor, so base64 is complete once this
  // statement ends. The source owns the chained filters and deletes them.
  CryptoPP::StringSource source(
      padded, true,
      new CryptoPP::StreamTransformationFilter(
          aes, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(base64), false),
          CryptoPP::StreamTransformationFilter::NO_PADDING));
  return base64;
}

class SmartRouteTest : public testing::Test, public QueryServiceFixture {
 protected:
  SmartRouteTest() {
    SetClientDataFolder(std::wstring(folder_.begin(), folder_.end()));
    SetDiscovery({service.HostPort("127.0.0.1"), service.HostPort("localhost")},
                 R"("smart_route":"/route")");
  }
  // Runs before temp_ is destroyed, so the data folder setting does not outlive the directory it
  // names.
  ~SmartRouteTest() override { SetClientDataFolder(L""); }

  bool CacheExists() const { return std::filesystem::exists(folder_ + "/smartRoute"); }

  ScopedTempFolder temp_;
  // Built from temp_, so it must stay declared after it. Both are ready before the constructor
  // body reads folder_.
  const std::string folder_ = temp_.path().string();
  ScopedClientSettings keys_{[](ClientSettings* s) {
    s->file_passphrase = "a pass phrase of the test, long enough to stand for the real one 1234";
    s->payload_key = kPayloadKey;
  }};
};

TEST_F(SmartRouteTest, UsableTablesAreCachedAndServeWhenTheServiceFails) {
  const std::string small = Table(12, 0);
  // Twelve entries take 9 * 12 + 3 * 13 = 147 bytes. The table is good enough to return, yet too
  // short to be cached.
  ASSERT_LT(small.size(), 150u);
  Route("/route", 200, small);
  std::string table;
  int32_t count = -1;
  EXPECT_EQ(small, client.getSmartRouteTable(table, count));
  EXPECT_EQ(12, count);
  EXPECT_FALSE(CacheExists());
  EXPECT_EQ("/route?client_type=10&version=5.1.0", RequestsTo("/route").at(0).target);

  const std::string cached = Table(11, 201);
  Route("/route", 200, cached);
  client.getSmartRouteTable(table, count);
  EXPECT_EQ(11, count);
  EXPECT_TRUE(CacheExists());

  // Every server failing, or a table of ten entries, falls back to the cached copy.
  for (const auto& [code, body] : std::vector<std::pair<int, std::string>>{
           {500, "down"}, {200, Table(10, 400)}, {200, R"({"status":0})"}, {200, ""}}) {
    Route("/route", code, body);
    table = "old";
    // Starting from -1 shows that the 11 is written by this call and not left from the one before.
    count = -1;
    EXPECT_EQ(cached, client.getSmartRouteTable(table, count)) << body;
    EXPECT_EQ(11, count) << body;
  }
}

TEST_F(SmartRouteTest, WithoutACacheTheFallbackIsEmpty) {
  // Ten entries are refused even at 400 bytes, so the count decides here, not the length. The
  // refused table is not written to the cache either.
  Route("/route", 200, Table(10, 400));
  std::string table = "old";
  int32_t count = -1;
  EXPECT_EQ("", client.getSmartRouteTable(table, count));
  EXPECT_EQ(0, count);
  EXPECT_FALSE(CacheExists());
}

TEST_F(SmartRouteTest, DivertAnswers) {
  // The last three fields are the out values expected after the call, which starts from "kept",
  // "kept" and {"old": "x"}. A row that repeats those expects the call to leave them alone.
  struct Case {
    int code;
    std::string body;
    int32_t result;
    std::string split_flow;
    std::string conf_version;
    // When geo_site_info is an array holding objects, the old map is replaced: members that are
    // not strings and elements that are not objects are skipped, and a later duplicate wins, so
    // "a" ends as "4".
    std::map<std::string, std::string> sites;
  } cases[] = {
      {200,
       R"({"status":0,"split_flow":"enc","conf_version":"v2","split_config_url":"u",)"
       R"("geo_site_info":[{"a":"1","b":2},3,{"a":"4","c":"5"}]})",
       3,
       "enc",
       "v2",
       {{"a", "4"}, {"c", "5"}}},
      {200,
       R"({"status":-2,"split_flow":"enc","geo_site_info":[{"a":"1"}]})",
       2,
       "kept",
       "kept",
       {{"a", "1"}}},
      {200, R"({"status":-3})", 1, "kept", "kept", {{"old", "x"}}},
      {200, "{}", 3, "", "", {{"old", "x"}}},
      {200, R"({"status":"0","split_flow":"enc"})", 0, "kept", "kept", {{"old", "x"}}},
      {200, R"({"status":0,"split_flow":5})", 0, "kept", "kept", {{"old", "x"}}},
      {200, R"({"geo_site_info":{"a":"1"},"status":0})", 3, "", "", {{"old", "x"}}},
      {200, "[1]", 0, "kept", "kept", {{"old", "x"}}},
      {200, "", 0, "kept", "kept", {{"old", "x"}}},
      {400, R"({"status":0,"split_flow":"enc"})", 0, "kept", "kept", {{"old", "x"}}},
  };
  // Without a login credential the call gives 0 before anything is sent, so this must come before
  // setLoginCredential.
  EXPECT_EQ(0, client.getGameZoneDivert(1, 10, "v1", "", nullptr, nullptr, nullptr));
  EXPECT_TRUE(Requests().empty());  // no credential
  client.setLoginCredential("tok");
  for (const Case& c : cases) {
    Route(kOwnSplitFlow, c.code, c.body);
    std::string split_flow = "kept", conf_version = "kept";
    std::map<std::string, std::string> sites = {{"old", "x"}};
    EXPECT_EQ(c.result,
              client.getGameZoneDivert(7, 10, "v 1", "", &split_flow, &conf_version, &sites))
        << c.body;
    EXPECT_EQ(c.split_flow, split_flow) << c.body;
    EXPECT_EQ(c.conf_version, conf_version) << c.body;
    EXPECT_EQ(c.sites, sites) << c.body;
  }
  const RecordedRequest own = RequestsTo(kOwnSplitFlow).at(0);
  // An empty flag goes out as "default", and the space in the version is escaped as %20.
  EXPECT_EQ(std::string(kOwnSplitFlow) +
                "?client_type=10&game_id=7&old_version=v%201&split_flow_flag=default",
            own.target);
  EXPECT_EQ("tok", own.Header("Login-Credential"));
  Route(kOtherSplitFlow, 200, R"({"status":-2})");
  // Type 11 goes to the other path and names the version conf_version instead of old_version. Null
  // out pointers are accepted even when the answer is usable.
  EXPECT_EQ(2, client.getGameZoneDivert(7, 11, "v1", "f", nullptr, nullptr, nullptr));
  EXPECT_EQ(
      std::string(kOtherSplitFlow) + "?client_type=11&conf_version=v1&game_id=7&split_flow_flag=f",
      RequestsTo(kOtherSplitFlow).at(0).target);
}

class DivertModel : public JsonSerializable {
 public:
  DivertModel() { RegisterBasicField("route", &route, true); }
  std::string route;
};

TEST_F(SmartRouteTest, DivertPayloadsDecrypt) {
  std::string plain = "kept";
  // The explicit length keeps the bytes after the embedded NUL in the payload. Decryption ends the
  // text at the first zero byte, so "cd" is lost along with the padding.
  EXPECT_TRUE(client.decryptDivertInfo(EncryptPayload(std::string("ab\0cd", 5)), &plain));
  EXPECT_EQ("ab", plain);
  EXPECT_FALSE(client.decryptDivertInfo("not base64 of blocks", &plain));
  // Failure clears the output instead of leaving the earlier "ab".
  EXPECT_EQ("", plain);

  DivertModel model;
  EXPECT_TRUE(client.parseDivertInfo(EncryptPayload(R"({"route":"r1"})"), &model));
  EXPECT_EQ("r1", model.route);
  DivertModel rejected;
  // The payload decrypts and parses, but a number does not fit the string field, so the whole
  // parse fails.
  EXPECT_FALSE(client.parseDivertInfo(EncryptPayload(R"({"route":1})"), &rejected));
  EXPECT_FALSE(client.parseDivertInfo(EncryptPayload("not json"), &rejected));
  EXPECT_FALSE(client.parseDivertInfo("abc", &rejected));
  EXPECT_FALSE(client.parseDivertInfo(EncryptPayload("{}"), nullptr));
}

}  // namespace
