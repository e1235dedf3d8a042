// Tests of ObserverList: order, changes during a notification and the list's death in one.
#include "base/observer_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cr_base {
namespace {

class Observer {
 public:
  virtual ~Observer() = default;
  virtual void Observe(int value) = 0;
};

// Records calls and optionally changes the list while it is notified.
class Recorder : public Observer {
 public:
  Recorder(std::vector<std::string>* log, const std::string& name) : log_(log), name_(name) {}
  void Observe(int value) override {
    log_->push_back(name_ + std::to_string(value));
    if (action_) action_();
  }
  void set_action(std::function<void()> action) { action_ = std::move(action); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
  std::function<void()> action_;
};

TEST(ObserverListTest, NotifiesInOrderOfAdditionOnce) {
  std::vector<std::string> log;
  Recorder a(&log, "a"), b(&log, "b");
  ObserverList<Observer> list;
  list.AddObserver(&a);
  list.AddObserver(&b);
  list.AddObserver(&a);
  list.Notify(&Observer::Observe, 1);
  EXPECT_EQ((std::vector<std::string>{"a1", "b1"}), log);
  EXPECT_TRUE(list.HasObserver(&b));
  list.RemoveObserver(&b);
  EXPECT_FALSE(list.HasObserver(&b));
  EXPECT_EQ(1u, list.size());
}

TEST(ObserverListTest, ChangesDuringANotificationFollowThePolicy) {
  struct Case {
    ObserverList<Observer>::NotificationType type;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {ObserverList<Observer>::NOTIFY_ALL, {"a1", "c1"}},
      {ObserverList<Observer>::NOTIFY_EXISTING_ONLY, {"a1"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    Recorder a(&log, "a"), b(&log, "b"), added(&log, "c");
    ObserverList<Observer> list(c.type);
    list.AddObserver(&a);
    list.AddObserver(&b);
    // The first observer removes the second and adds a third.
    a.set_action([&] {
      list.RemoveObserver(&b);
      list.AddObserver(&added);
    });
    list.Notify(&Observer::Observe, 1);
    EXPECT_EQ(c.expected, log);
    // The hole left by the removal is gone once the notification ends.
    EXPECT_EQ(2u, list.size());
  }
}

TEST(ObserverListTest, NotificationStopsWhenTheListDies) {
  std::vector<std::string> log;
  Recorder a(&log, "a"), b(&log, "b");
  auto list = std::make_unique<ObserverList<Observer>>();
  list->AddObserver(&a);
  list->AddObserver(&b);
  a.set_action([&] { list.reset(); });
  list->Notify(&Observer::Observe, 1);
  EXPECT_EQ((std::vector<std::string>{"a1"}), log);
}

}  // namespace
}  // namespace cr_base
