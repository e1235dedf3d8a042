// The server clock advances with the local counter from the time it was given.
#include "webclient/signing/server_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fake_service_test_util.h"

namespace {

TEST(ServerClockTest, UnsetUntilGivenThenAdvancesLocally) {
  EXPECT_EQ(0, GetServerTime());
  const auto started = std::chrono::steady_clock::now();
  SetServerTime(5000);
  int64_t later = GetServerTime();
  EXPECT_GE(later, 5000);
  const auto deadline = started + kTestDeadline;
  while (later < 5250 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    later = GetServerTime();
  }
  const int64_t took = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
  EXPECT_GE(later, 5250);
  // No faster than the local clock, with a tick of the counter to spare.
  EXPECT_LE(later, 5000 + took + 20);
}

TEST(ServerClockTest, LocalClockIsUnixMilliseconds) {
  auto system_ms = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  const int64_t earliest = system_ms();
  const int64_t now = CurrentTimeMs();
  EXPECT_LE(earliest, now);
  EXPECT_GE(system_ms(), now);
}

}  // namespace
