// The server clock advances with the local counter from the time it was given.
#include "webclient/signing/server_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(ServerClockTest, UnsetUntilGivenThenAdvancesLocally) {
  EXPECT_EQ(0, GetServerTime());
  SetServerTime(5000);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  const int64_t later = GetServerTime();
  EXPECT_GE(later, 5250);
  EXPECT_LT(later, 6000);
}

TEST(ServerClockTest, LocalClockIsUnixMilliseconds) {
  const int64_t expected = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  EXPECT_NEAR(static_cast<double>(expected), static_cast<double>(CurrentTimeMs()), 1000.0);
}

}  // namespace
