// Tests of the at-exit manager's registration, ordering and nesting.
#include "base/at_exit.h"

#include <gtest/gtest.h>

#include <string>

#include "base/bind.h"
#include "base/lambda_closure.h"

namespace cr_base {
namespace {

// Checks when and in which order AtExitManager runs what was registered. Append adds its letter to
// the shared g_order, so the string shows the running order; the fixture clears it before each
// test and owns the letters the callbacks point to.
std::string g_order;

void Append(void* letter) { g_order += *static_cast<const char*>(letter); }

class ShadowAtExitManager : public AtExitManager {
 public:
  ShadowAtExitManager() : AtExitManager(true) {}
};

class AtExitTest : public testing::Test {
 protected:
  void SetUp() override { g_order.clear(); }

  char a_ = 'A';
  char b_ = 'B';
  char c_ = 'C';
};

TEST_F(AtExitTest, CallbacksRunLastRegisteredFirstAndOnlyOnce) {
  AtExitManager manager;
  AtExitManager::RegisterCallback(&Append, &a_);
  AtExitManager::RegisterCallback(&Append, &b_);
  AtExitManager::RegisterCallback(&Append, &c_);
  AtExitManager::ProcessCallbacksNow();
  EXPECT_EQ("CBA", g_order);
  // The first run emptied the stack, so g_order must not grow.
  AtExitManager::ProcessCallbacksNow();
  EXPECT_EQ("CBA", g_order);
}

TEST_F(AtExitTest, DestructionRunsTheStack) {
  {
    AtExitManager manager;
    AtExitManager::RegisterCallback(&Append, &a_);
    AtExitManager::RegisterCallback(&Append, &b_);
  }
  EXPECT_EQ("BA", g_order);
}

TEST_F(AtExitTest, WithoutAManagerTheClosureIsReleasedUnrun) {
  bool ran = false;
  auto alive = std::make_shared<int>(0);
  std::weak_ptr<int> watch = alive;
  AtExitManager::RegisterTask(LambdaClosure([&ran, alive] { ran = true; }));
  alive.reset();
  // The closure holds a copy of alive, so watch expires only if RegisterTask has already dropped
  // the closure with its captures.
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(ran);
  AtExitManager::ProcessCallbacksNow();  // Nothing to do, and no crash.
}

TEST_F(AtExitTest, ClosureRegisteredWhileRunningRunsBeforeOlderOnes) {
  AtExitManager manager;
  AtExitManager::RegisterCallback(&Append, &a_);
  AtExitManager::RegisterTask(LambdaClosure([this] {
    g_order += 'B';
    // C is pushed while A still waits below it, so it is popped first and the order is B, C, A.
    AtExitManager::RegisterCallback(&Append, &c_);
  }));
  AtExitManager::ProcessCallbacksNow();
  EXPECT_EQ("BCA", g_order);
}

TEST_F(AtExitTest, ShadowManagerTakesRegistrationsUntilItEnds) {
  AtExitManager outer;
  AtExitManager::RegisterCallback(&Append, &a_);
  {
    ShadowAtExitManager inner;
    // B belongs to inner and runs when inner is destroyed; A stays with outer until the explicit
    // call.
    AtExitManager::RegisterCallback(&Append, &b_);
  }
  EXPECT_EQ("B", g_order);
  AtExitManager::ProcessCallbacksNow();
  EXPECT_EQ("BA", g_order);
}

}  // namespace
}  // namespace cr_base
