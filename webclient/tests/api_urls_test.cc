// The fixed base-URL lists by environment, and the record as a value.
#include "webclient/client/api_urls.h"

#include <gtest/gtest.h>

#include "fake_service_test_util.h"

namespace {

// Checks which hosts and schemes the base-URL functions give for each environment. The fixture
// gives every host setting a name of its own, so a list built from the wrong setting shows at
// once. Each fixture test then sets the command line that picks the environment. The record test
// needs neither.
class ApiUrlsTest : public testing::Test {
 protected:
  ScopedClientSettings hosts_{[](ClientSettings* s) {
    s->api_host = "api.invalid";
    s->api_fast_host = "fast.invalid";
    s->open_api_host = "open.invalid";
    s->web_site = "www.invalid";
    s->pc_web_front = "pc.invalid";
    s->pc_app_front = "app.invalid";
    s->test_api_host = "t-api.invalid";
    s->test_api_host_2 = "t-api2.invalid";
    s->test_env_host = "t-env.invalid";
    s->test_web_site = "t-www.invalid";
    s->test_pc_web_front = "t-pc.invalid";
    s->test_pc_app_front = "t-app.invalid";
  }};
};

// No switch on the command line means production. The fast host serves both lists, second in one
// and first in the other.
TEST_F(ApiUrlsTest, ProductionLists) {
  ScopedCommandLine line({});
  EXPECT_EQ((std::vector<std::string>{"https://api.invalid", "https://fast.invalid"}),
            ApiBaseUrls());
  EXPECT_EQ((std::vector<std::string>{"https://fast.invalid", "https://open.invalid"}),
            OpenApiBaseUrls());
  EXPECT_EQ("https://www.invalid", WebBaseUrl());
  EXPECT_EQ("https://pc.invalid", PcWebBaseUrl());
  EXPECT_EQ("https://app.invalid", PcAppFrontBaseUrl());
}

// The scheme belongs to the single host here: three test hosts use http, the others https.
TEST_F(ApiUrlsTest, TestEnvironmentLists) {
  ScopedCommandLine line({"--enable-test-environment"});
  EXPECT_EQ((std::vector<std::string>{"http://t-api.invalid", "https://t-api2.invalid"}),
            ApiBaseUrls());
  EXPECT_EQ((std::vector<std::string>{"https://t-env.invalid"}), OpenApiBaseUrls());
  EXPECT_EQ("http://t-www.invalid", WebBaseUrl());
  EXPECT_EQ("https://t-pc.invalid", PcWebBaseUrl());
  EXPECT_EQ("http://t-app.invalid", PcAppFrontBaseUrl());
}

TEST(ApiUrlsRecordTest, CopiesAreIndependentAndThePathTableIsWhole) {
  ApiUrls record;
  record.server_urls = {"a"};
  ApiUrls copy = record;
  // Clearing the copy must leave the original's list alone; `discovered` follows whether
  // server_urls has entries.
  copy.server_urls.clear();
  EXPECT_TRUE(record.discovered());
  EXPECT_FALSE(copy.discovered());
  // Every path of the table names a field of its own.
  ApiUrls marked;
  // Appended, not assigned: a field named by two entries would hold "xx" and fail the check below.
  for (const ApiUrlPath& path : kApiUrlPaths) marked.*path.field += "x";
  for (const ApiUrlPath& path : kApiUrlPaths) EXPECT_EQ("x", marked.*path.field) << path.key;
  // Pins the order of the table as well as the text, so an entry inserted before this one fails
  // the test.
  EXPECT_STREQ("api_urls: not HasMember getBannedInterface", kApiUrlPaths[34].missing_message);
}

}  // namespace
