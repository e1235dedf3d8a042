// Tests of CUIEventSource: registration once per delegate, order and early stop.
#include "uiframework/utils/delegate.h"

#include <gtest/gtest.h>

#include <vector>

namespace uifw {
namespace {

// A delegate over a static function that records its calls in the parameter.
class RecordingDelegate : public CDelegateBase {
 public:
  using Fn = bool (*)(std::vector<int>*);
  // The base holds the function as a plain LPVOID, so Invoke must cast it back to exactly this Fn
  // type. The object pointer is null because a static function needs none.
  explicit RecordingDelegate(Fn fn) : CDelegateBase(nullptr, reinterpret_cast<LPVOID>(fn)) {}
  // The result is allocated with new, so whoever calls Copy has to delete it.
  CDelegateBase* Copy() const override { return new RecordingDelegate(*this); }
  bool Invoke(LPVOID param) override {
    return reinterpret_cast<Fn>(GetFunction())(static_cast<std::vector<int>*>(param));
  }
};

bool First(std::vector<int>* calls) {
  calls->push_back(1);
  return true;
}
bool Stop(std::vector<int>* calls) {
  calls->push_back(2);
  return false;
}
bool Last(std::vector<int>* calls) {
  calls->push_back(3);
  return true;
}

TEST(EventSourceTest, SameDelegateRegistersOnce) {
  CUIEventSource source;
  EXPECT_FALSE(source);
  source += RecordingDelegate(First);
  // This is a second temporary with the same null object and function, so the match must go by
  // content, not by address.
  source += RecordingDelegate(First);
  EXPECT_TRUE(source);
  std::vector<int> calls;
  EXPECT_TRUE(source(&calls));
  EXPECT_EQ(calls, std::vector<int>{1});
}

TEST(EventSourceTest, StopsAtTheFirstFalse) {
  CUIEventSource source;
  source += RecordingDelegate(First);
  source += RecordingDelegate(Stop);
  source += RecordingDelegate(Last);
  std::vector<int> calls;
  EXPECT_FALSE(source(&calls));
  // Stop records its 2 before it returns false; only the 3 is missing.
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  source -= RecordingDelegate(Stop);
  calls.clear();
  EXPECT_TRUE(source(&calls));
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(EventSourceTest, EmptySourceInvokesToTrue) {
  CUIEventSource source;
  source -= RecordingDelegate(First);
  // A null parameter is fine here because no delegate runs to dereference it.
  EXPECT_TRUE(source(nullptr));
}

}  // namespace
}  // namespace uifw
