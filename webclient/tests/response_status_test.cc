// Answer status, integer look-up and the notice order.
#include "webclient/client/response_status.h"

#include <gtest/gtest.h>

#include "webclient/client/notice_sort.h"

namespace {

TEST(ResponseStatusTest, StatusIsTheRootObjectsInteger) {
  struct Case {
    std::string answer;
    int32_t status;
  } cases[] = {
      {R"({"status":3})", 3},
      {R"({"status":"3"})", -1},
      {R"([{"status":3}])", -1},
      {R"({"status":4294967296})", -1},
      {R"({"status":2147483647,"x":[1]})", 2147483647},
      {R"({"status":-2147483648})", -2147483647 - 1},
      {R"({"status":1.0})", -1},
      {R"({"data":{"status":5},"list":[{"status":6}],"status":7})", 7},
      {R"({"status":{"status":5}})", -1},
      {R"({"status":8,"status":9})", 8},
      {R"({"status":"8","status":9})", -1},
      {R"({"status":3)", -1},
      {std::string(R"({"status":3})") + '\0' + "garbage", 3},
      {"curl_easy_perform() failed:Timeout was reached\n", -1},
      {std::string(100000, '[') + std::string(100000, ']'), -1},
      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.status, ParseResponseStatus(c.answer));
}

TEST(ResponseStatusTest, IntegerByDottedKey) {
  const std::string text = R"({"data":{"num":5,"text":"5","none":null}})";
  struct Case {
    std::string json;
    std::string key;
    bool ok;
    std::string error;
  } cases[] = {
      {text, "data.num", true, ""},
      {text, "x", false, "Can't find key x"},
      {text, "data.none", false, "Can't find key data.none"},
      {text, "data.text", false, "Parse value failed."},
      {"{", "a", false, "Invalid json."},
      {"[1]", "a", false, "Root is not a dictionary."},
  };
  for (const Case& c : cases) {
    int32_t value = -7;
    std::string error;
    EXPECT_EQ(c.ok, GetIntByKey(c.json, c.key, &value, &error)) << c.key;
    EXPECT_EQ(c.ok ? 5 : -7, value);
    EXPECT_EQ(c.error, error);
  }
  int32_t value = 0;
  EXPECT_FALSE(GetIntByKey("{", "a", &value, nullptr));
}

TEST(NoticeSortTest, SortsByPriorityAndKeepsTheQuicksortOrderOfTies) {
  std::vector<ClientNoticeInfo> notices(5);
  const int priors[] = {3, 1, 2, 1, 3};
  for (int i = 0; i < 5; ++i) {
    notices[i].prior = priors[i];
    notices[i].FID = i;
  }
  SortNoticesByPriority(&notices, 0, 4);
  std::vector<std::pair<int, int>> order;
  for (const auto& n : notices) order.emplace_back(n.prior, n.FID);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 3}, {1, 1}, {2, 2}, {3, 0}, {3, 4}}), order);
  SortNoticesByPriority(&notices, 0, 99);  // out of range: left alone
  std::vector<ClientNoticeInfo> none;
  SortNoticesByPriority(&none, 0, 3);
}

}  // namespace
