// The failure lines of the reports whose every upload host failed: the answer itself when it is
// short, "---too long" from 1024 bytes; nothing when a host accepted the report.
#include <gtest/gtest.h>

#include <filesystem>

#include "telemetry_test_util.h"
#include "webclient/log/interface_log.h"
#include "webclient/models/client_ip_stat_info.h"

namespace {

TEST(TelemetryFailureLogTest, LastAnswerIsLoggedWhenShortAndNamedTooLongOtherwise) {
  ScopedTempFolder temp;
  const std::string& data = temp.path().string();
  TelemetryService service;
  HttpInterface client;
  client.setDataPath(data, false);
  ASSERT_NE(nullptr, GetInterfaceLog());
  // This outer pair serves only the traffic report at the end; the cases below build their own
  // service and client.
  service.Discover(&client, {"127.0.0.1", "localhost"},
                   R"("submit_crash_info":"/crash","submit_dns_info":"/dns")");
  struct Case {
    int status;
    size_t answer_size;
    std::string expected;
  } cases[] = {
      {500, 1023, "submitClientCrashInfo error result==" + std::string(1023, 'a')},
      {500, 1024, "submitClientCrashInfo error result---too long"},
      {200, 10, ""},
  };
  for (const Case& c : cases) {
    // A fresh service for each case: scripted answers are matched in the order they were added, so
    // a second AnswerStatus for the same host would never be reached.
    TelemetryService answers;
    HttpInterface each;
    answers.Discover(&each, {"127.0.0.1", "localhost"}, R"("submit_crash_info":"/crash")");
    answers.AnswerStatus("localhost", c.status, std::string(c.answer_size, 'a'));
    answers.AnswerStatus("127.0.0.1", 503, "first");
    testing::internal::CaptureStderr();
    each.submitClientCrashInfo({});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(2u, answers.PostsTo("/crash").size());
    if (c.expected.empty()) {
      // Once localhost accepts, the 503 of the first host leaves no line either.
      EXPECT_EQ(std::string::npos, err.find("submitClientCrashInfo")) << err;
    } else {
      // The file name right after the answer pins its end: exactly 1023 letters, with nothing cut
      // or added.
      EXPECT_NE(std::string::npos, err.find(c.expected + "[telemetry_poster.cc:"))
          << err.substr(0, 300);
    }
  }
  // Both traffic reports log under the same words.
  service.AnswerStatus("127.0.0.1", 500, "x");
  service.AnswerStatus("localhost", 500, "y");
  testing::internal::CaptureStderr();
  ClientDnsInfo dns;
  client.submitClientIpStatInfo(&dns);
  EXPECT_NE(std::string::npos,
            testing::internal::GetCapturedStderr().find("submitClientIpStatInfo result==y"));
}

}  // namespace
