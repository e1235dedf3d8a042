// Record lists of the content models: pre-release games, banners, and the models' keys.
#include "webclient/models/record_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/json/json_reader.h"
#include "webclient/models/game_banner_info.h"
#include "webclient/models/game_recommend_info.h"
#include "webclient/models/one_more_game_content.h"
#include "webclient/models/pre_online_game_info.h"
#include "webclient/models/records_content.h"

namespace {

std::unique_ptr<cr_base::Value> Json(const std::string& text) {
  return std::unique_ptr<cr_base::Value>(cr_base::JSONReader::Read(text));
}

TEST(RecordListTest, PreOnlineGamesSayWhyTheyFail) {
  struct Case {
    std::string json;
    bool ok;
    size_t records;
    std::string error;
  } cases[] = {
      {R"([{"game_name":"\u6e38\u620f","game_id":3,"release_at":"2024"},{}])", true, 2, ""},
      {R"({"a":1})", false, 0, "Value is not a list."},
      {R"([{},7])", false, 1, "List item is not a dictionary."},
      {R"([{"game_id":"3"}])", false, 0, "Parse Json Failed"},
  };
  for (const Case& c : cases) {
    std::list<std::unique_ptr<PreOnlineGameInfo>> games;
    std::string error;
    EXPECT_EQ(c.ok, ParseRecordList(Json(c.json).get(), &games, &error)) << c.json;
    EXPECT_EQ(c.records, games.size()) << c.json;
    EXPECT_EQ(0u, error.find(c.error)) << error;
  }
  std::list<std::unique_ptr<PreOnlineGameInfo>> games;
  ASSERT_TRUE(ParseRecordList(Json(cases[0].json).get(), &games, nullptr));
  EXPECT_EQ(L"\u6e38\u620f", games.front()->game_name);
  EXPECT_EQ(3, games.front()->game_id);
}

TEST(RecordListTest, PreOnlineGamesByKey) {
  struct Case {
    std::string json;
    bool ok;
    std::string error;
  } cases[] = {
      {R"({"data":{"list":[{}]}})", true, ""},
      {R"({"data":null})", false, "Can't find key data.list"},
      {R"({"data":{"list":null}})", false, "Can't find key data.list"},
      {R"({"data":{"list":"x"}})", false, "Value is not a list."},
      {"[1]", false, "Root is not dicaionary."},
  };
  for (const Case& c : cases) {
    std::list<std::unique_ptr<PreOnlineGameInfo>> games;
    std::string error;
    EXPECT_EQ(c.ok, ParseRecordListByKey(Json(c.json).get(), "data.list", &games, &error))
        << c.json;
    EXPECT_EQ(c.error, error) << c.json;
  }
}

TEST(RecordListTest, BannersStopAtTheFirstNonDictionary) {
  std::list<GameBannerInfo> banners;
  std::string error;
  EXPECT_TRUE(ParseRecordList(Json(R"([{"id":1,"name":"b"},2,{"id":3}])").get(), &banners, &error));
  ASSERT_EQ(1u, banners.size());
  EXPECT_EQ(1, banners.front().id);
  EXPECT_EQ(L"b", banners.front().name);
  // The binding skips a member of the wrong kind.
  banners.clear();
  EXPECT_TRUE(ParseRecordList(Json(R"([{"id":"x","image":"i"}])").get(), &banners, &error));
  EXPECT_EQ(0, banners.front().id);
  EXPECT_EQ(L"i", banners.front().image);
  EXPECT_FALSE(ParseRecordList(Json(R"({"id":1})").get(), &banners, &error));
  RecordsContent content;
  EXPECT_TRUE(content.FromJson(R"({"records":[{"id":5}]})"));
  banners.clear();
  EXPECT_TRUE(ParseRecordList(content.records.get(), &banners, nullptr));
  EXPECT_EQ(5, banners.front().id);
  EXPECT_FALSE(RecordsContent().FromJson("{}"));
}

TEST(RecordListTest, ContentModelsReadTheirKeys) {
  OneMoreGameContent game;
  ASSERT_TRUE(game.FromJson(R"({"id":2,"game_name":"g","speedup_game_id":9,"create_at":"t"})"));
  EXPECT_EQ(2, game.id);
  EXPECT_EQ(L"g", game.game_name);
  EXPECT_EQ(9, game.speedup_game_id);
  EXPECT_EQ(L"t", game.create_at);
  EXPECT_FALSE(OneMoreGameContent().FromJson(R"({"region":3})"));
  GameRecommendInfo recommend;
  ASSERT_TRUE(recommend.FromJson(R"({"sort_number":4,"subtitle":"s"})"));
  EXPECT_EQ(4, recommend.sort_number);
  EXPECT_EQ(L"s", recommend.subtitle);
  std::unique_ptr<JsonSerializable> made(CreateGameRecommendInfo());
  EXPECT_TRUE(made->FromJson("{}"));
}

}  // namespace
