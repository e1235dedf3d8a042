// Request reports reach the report thread only once it runs.
#include <gtest/gtest.h>

#include "recording_client_test_util.h"
#include "webclient/log/secret_text.h"

namespace {

TEST(ReportDataTest, ReportsAreDroppedUntilTheReportThreadRuns) {
  RecordingClient client;
  auto* dropped = new HttpRequestInfo;
  dropped->http_code = 500;
  client.reportData(dropped);  // deleted at once; the leak checker would see it otherwise
  EXPECT_TRUE(client.WaitForReports(0).empty());

  ASSERT_TRUE(client.startReportThread());
  client.SetNetworkingWay("wifi");
  for (int code : {433, 200}) {
    auto* record = new HttpRequestInfo;
    record->http_code = code;
    if (code == 433) record->response = "{\"win_close\":\"1\"}";
    client.reportData(record);
  }
  auto reports = client.WaitForReports(2);
  ASSERT_EQ(2u, reports.size());
  EXPECT_EQ(433, reports[0].http_code);
  EXPECT_EQ("{\"win_close\":\"1\"}", reports[0].response);
  EXPECT_EQ(200, reports[1].http_code);
  EXPECT_EQ("", reports[1].response);
  EXPECT_EQ("wifi", reports[1].networking_way);
}

TEST(ReportDataTest, SecretsOfFormsAndUrlsNeverLeaveInAReport) {
  struct Case {
    std::string text;
    std::string reported;
  } cases[] = {
      {"mobile=1&password=p%20w&sms_code=1234", "mobile=***&password=***&sms_code=***"},
      {"Login_Credential=abc&x=1", "Login_Credential=***&x=***"},
      {"a=1&&b", "a=***&&***"},
      {"", ""},
      {"{\"json\":1}", "{\"json\":\"***\"}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.reported, RedactReportText(c.text));

  RecordingClient client;
  ASSERT_TRUE(client.startReportThread());
  auto* record = new HttpRequestInfo;
  record->request_param = "mobile=1&password=hunter2";
  record->request_url = "/p?token=t1&x=1";
  record->server_url = "https://name:hunter3@host.invalid:8443/q?credential=c1";
  client.reportData(record);
  auto reports = client.WaitForReports(1);
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ("mobile=***&password=***", reports[0].request_param);
  EXPECT_EQ("/p?token=***&x=***", reports[0].request_url);
  EXPECT_EQ("https://host.invalid:8443/q?credential=***", reports[0].server_url);
}

// A parameter nested far deeper than any request sends is reported, masked below 64 levels.
TEST(ReportDataTest, DeeplyNestedParameterIsReportedMasked) {
  RecordingClient client;
  ASSERT_TRUE(client.startReportThread());
  auto* record = new HttpRequestInfo;
  record->request_param = std::string(100000, '[') + R"("hunter2")" + std::string(100000, ']');
  client.reportData(record);
  auto reports = client.WaitForReports(1);
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(std::string(64, '[') + R"("***")" + std::string(64, ']'), reports[0].request_param);
}

}  // namespace
