// The server clock's one synchronisation with the time service.
#include <gtest/gtest.h>

#include <chrono>

#include "recording_client_test_util.h"
#include "webclient/signing/server_clock.h"

namespace {

// The clock is process-wide and set once, so the failing answers come first in one test.
TEST(NtpTimeTest, FailuresLeaveTheClockUnsetUntilAnAnswerSetsIt) {
  FakeService first;
  FakeService second;
  ScopedClientSettings hosts([&](ClientSettings* s) {
    TrustTestCa(s);
    s->api_fast_host = first.HostPort();
    s->open_api_host = second.HostPort();
  });
  ScopedCommandLine line({});
  HttpInterface client;

  // Not JSON from the first: no second attempt.
  first.AnswerAll(200, "not json");
  client.getNtpTime();
  EXPECT_EQ(0, GetServerTime());
  EXPECT_EQ(0u, second.request_count());

  // A zero time is the service's failure.
  first.AnswerAll(200, R"({"timestamp":0})");
  client.getNtpTime();
  EXPECT_EQ(0, GetServerTime());

  // The first fails, the second answers an integer time after 120 ms.
  first.AnswerAll(500, "");
  second.SetHandler([](const RecordedRequest&) {
    ScriptedAnswer answer;
    answer.body = R"({"timestamp":12})";
    answer.delay_ms = 120;
    return answer;
  });
  const auto started = std::chrono::steady_clock::now();
  client.getNtpTime();
  const int64_t now = GetServerTime();
  const int64_t took = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
  // The answer's time plus the exchange's duration, which the call's own duration bounds (with
  // a tick of the local counter to spare).
  EXPECT_GE(now, 12120);
  EXPECT_LE(now, 12000 + took + 20);
  ASSERT_EQ(1u, second.request_count());
  EXPECT_EQ("/api/common_bll/v1/external/ntp_time", second.requests()[0].target);

  // Set once: no more requests.
  client.getNtpTime();
  EXPECT_EQ(1u, second.request_count());
}

}  // namespace
