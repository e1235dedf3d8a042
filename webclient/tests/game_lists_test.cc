// The game list and its encrypted cache, the search, the process black list and the scan data
// against the fake service.
#include <gtest/gtest.h>

#include <filesystem>

#include "query_service_test_util.h"
#include "webclient/files/cache_file_names.h"
#include "webclient/files/data_folder.h"
#include "webclient/files/encrypted_file.h"
#include "webclient/log/interface_log.h"

namespace {

// The tests script answers by path on a fake service, call the query client, and compare its
// return value, its output arguments and the requests that arrived. The fixture joins a temporary
// data folder, a test pass phrase and discovery settings, so network answers, the encrypted cache
// file and the scan path all lead back to test data. Several tests loop over tables of cases,
// routing a new answer before each call, while recorded requests pile up over the whole test.
// Output arguments often start with a marker value, which shows whether the client appended,
// overwrote or left them alone.
constexpr char kGameList[] = "/api/jxn_assist_wzt/v5/get_wzt_pc_all_game_list";
constexpr char kSearch[] = "/api/jxn_assist_wzt/v1/game/pc_wzt_game_list/search/by_keyword";
constexpr char kBlackList[] = "/api/jxn_assist_wzt/v1/pc/process_black_list";

class GameListsTest : public testing::Test, public QueryServiceFixture {
 protected:
  GameListsTest() {
    // Copies the path one char at a time into wide characters, which keeps it intact only for
    // ASCII paths.
    SetClientDataFolder(std::wstring(folder_.begin(), folder_.end()));
    // The JSON fragment gives the path that the scan test later routes as "/scan".
    SetDiscovery({service.HostPort("127.0.0.1")}, R"("game_scan_data":"/scan")");
  }
  // The destructor body runs before the members are destroyed, so the data folder setting changes
  // while the temporary folder still exists.
  ~GameListsTest() override { SetClientDataFolder(L""); }

  bool CacheExists() const { return std::filesystem::exists(folder_ + "/gameList"); }

  // The order of declaration matters: folder_ is initialised from temp_, and both must be ready
  // when the constructor body runs.
  ScopedTempFolder temp_;
  const std::string folder_ = temp_.path().string();
  ScopedClientSettings passphrase_{[](ClientSettings* s) {
    s->file_passphrase = "a pass phrase of the test, long enough to stand for the real one 1234";
  }};
};

TEST_F(GameListsTest, NetworkListIsCachedOnlyWhenLongEnough) {
  // The space in the version shows the escaping: it must arrive as %20 in the target checked
  // below.
  client.setClientVersion("5.2 b");
  const std::string short_list(150, 'g');
  Route(kGameList, 200, short_list);
  std::string answer;
  EXPECT_TRUE(client.getGameListSummary(0, &answer));
  EXPECT_EQ(short_list, answer);
  EXPECT_FALSE(CacheExists());
  EXPECT_EQ(std::string(kGameList) + "?client_type=10&version=5.2%20b",
            RequestsTo(kGameList).at(0).target);

  // This is 2 + 199 + 1 = 202 bytes and is cached, while the 150 bytes above were not. The line
  // break inside also checks that the cache returns the text unchanged.
  const std::string long_list = "[\n" + std::string(199, 'x') + "]";
  Route(kGameList, 200, long_list);
  EXPECT_TRUE(client.getGameListSummary(0, &answer));
  EXPECT_TRUE(CacheExists());
  // The cache gives the list back while the service is away.
  Route(kGameList, 503, "oops");
  std::string cached;
  // Mode 1 reads the cache. Had it asked the network, the text would be "oops" and the comparison
  // would fail.
  EXPECT_TRUE(client.getGameListSummary(1, &cached));
  EXPECT_EQ(long_list, cached);
  const size_t sent = Requests().size();
  EXPECT_FALSE(client.getGameListSummary(0, &answer));
  // A failed network call still hands over the body of the error answer.
  EXPECT_EQ("oops", answer);
  EXPECT_FALSE(client.getGameListSummary(2, &answer));
  EXPECT_EQ(sent + 2, Requests().size());  // both gateway base URLs, and none for mode 2
}

TEST_F(GameListsTest, TestEnvironmentNeverWritesTheCache) {
  ScopedCommandLine test_environment({"--enable-test-environment"});
  // 300 bytes is longer than the list cached in the test above, so length cannot be why no file
  // appears.
  Route(kGameList, 200, std::string(300, 'g'));
  std::string answer;
  EXPECT_TRUE(client.getGameListSummary(0, &answer));
  EXPECT_FALSE(CacheExists());
}

TEST_F(GameListsTest, ShortOrDamagedCacheFails) {
  // Nothing cached: the caller's text stays, and decides.
  std::string answer = "old";
  // With no file the result depends on the length of the text already in `answer`: 3 characters
  // fail, and the 11 of "longer text" pass.
  EXPECT_FALSE(client.getGameListSummary(1, &answer));
  EXPECT_EQ("old", answer);
  answer = "longer text";
  EXPECT_TRUE(client.getGameListSummary(1, &answer));
  WriteEncryptedFile("12345", gameList);
  EXPECT_FALSE(client.getGameListSummary(1, &answer));
  WriteEncryptedFile(std::string(300, 'g'), gameList);
  {
    // "r+b" changes the file in place without cutting it. One byte at offset 40 is overwritten,
    // and the close flushes it before the client reads the file.
    std::FILE* file = std::fopen((folder_ + "/gameList").c_str(), "r+b");
    ASSERT_NE(nullptr, file);
    std::fseek(file, 40, SEEK_SET);
    std::fputc('!', file);
    std::fclose(file);
  }
  EXPECT_FALSE(client.getGameListSummary(1, &answer));
  // A damaged file clears the output, unlike a missing one, which leaves the caller's text.
  EXPECT_EQ("", answer);
  Route(kGameList, 200, "abc");
  EXPECT_FALSE(client.getGameListSummary(0, &answer));
  EXPECT_FALSE(client.getGameListSummary(0, nullptr));
}

TEST_F(GameListsTest, SearchAnswers) {
  std::string huge = "[";
  // 10,001 elements, one above the bound.
  for (int i = 0; i < 10001; ++i) huge += (i ? ",1" : "1");
  huge += "]";
  std::string exactly_the_bound = "[";
  // The leading 0 is the caller's own element, so a full success holds 10,001 entries: that 0,
  // then 0 to 9999.
  std::list<int32_t> bound_ids = {0};
  for (int i = 0; i < 10000; ++i) {
    if (i > 0) exactly_the_bound += ',';
    exactly_the_bound += std::to_string(i);
    bound_ids.push_back(i);
  }
  exactly_the_bound += "]";
  std::string sixteen_mebibytes = "[1";
  while (sixteen_mebibytes.size() < (size_t{16} << 20)) sixteen_mebibytes += ",1";
  // The loop stops at exactly 16,777,216 bytes, so this bracket takes the text one byte over 16
  // MiB.
  sixteen_mebibytes += "]";
  struct Case {
    int status;
    std::string body;
    bool ok;
    // The expected list after the call, with the caller's 0 first. For [3,7,"x",9] the integers
    // before the bad element stay, 9 is never reached and the call fails, giving {0, 3, 7}.
    // 4294967296 is 2^32, which does not fit an int32_t.
    std::list<int32_t> ids;
  } cases[] = {
      {200, "[3,7]", true, {0, 3, 7}},
      {200, "[]", true, {0}},
      {200, R"([3,7,"x",9])", false, {0, 3, 7}},
      {200, "{}", false, {0}},
      {200, "[1.5]", false, {0}},
      {200, "[4294967296]", false, {0}},
      {200, "[[1]]", false, {0}},
      {200, "nope", false, {0}},
      {200, "", false, {0}},
      {200, huge, false, {0}},
      {200, exactly_the_bound, true, bound_ids},
      // Too many elements: nothing is given, not even the integers before the first failure.
      {200, huge.substr(0, huge.size() - 1) + R"(,"x"])", false, {0}},
      {200, sixteen_mebibytes, false, {0}},
      {500, "[1]", false, {0}},
      // As the client's value reader reads a text: a byte-order mark and comments are allowed,
      // and a NUL byte ends it.
      {200, "\xEF\xBB\xBF[1, /* a */ 2 // b\n]", true, {0, 1, 2}},
      {200, std::string("[5]\0[", 5), true, {0, 5}},
      {200, "[1,\"\xC3\x28\"]", false, {0}},
      // Nesting far beyond any stack's depth, closed or not.
      {200, std::string(100000, '[') + std::string(100000, ']'), false, {0}},
      {200, "[1," + std::string(100000, '['), false, {0}},
  };
  for (const Case& c : cases) {
    Route(kSearch, c.status, c.body);
    std::list<int32_t> ids = {0};
    // The message takes only the first 40 bytes, since some bodies run to megabytes. An unescaped
    // & in the keyword would start a new query parameter.
    EXPECT_EQ(c.ok, client.getSearchResult("a b&c", &ids)) << c.body.substr(0, 40);
    EXPECT_EQ(c.ids, ids) << c.body.substr(0, 40);
  }
  EXPECT_EQ(std::string(kSearch) + "?keyword=a%20b%26c", RequestsTo(kSearch).at(0).target);
}

// Each line is trimmed of white space and read as UTF-8 on its own; an empty last line counts
// only after others.
TEST_F(GameListsTest, BlackListLinesAreTrimmedUtf8) {
  // The first literal ends inside an open quoted value, which the origin and "/list" complete. The
  // URL thus points back to this service, and the second download can be scripted too.
  Route(kBlackList, 200, R"({"version":"v2","config_url":")" + service.Origin() + R"(/list"})");
  // In the first case the literal is split before "c.exe" because c is a hex digit and would join
  // the \x80 escape. The bytes e3 80 80 are the ideographic space U+3000, which is trimmed. The
  // cut sequence e5 ae becomes one U+FFFD and does not swallow the line break, so "d" stays a line
  // of its own.
  struct Case {
    std::string list;
    std::vector<std::wstring> lines;
  } cases[] = {
      {"\xe5\xae\x8b.exe\r\n\xe3\x80\x80"
       "c.exe\xe3\x80\x80\n\xe5\xae\nd",
       {L"\x5b8b.exe", L"c.exe", L"\xfffd", L"d"}},
      {"\nb", {L"", L"b"}},
      {"a\n \t", {L"a", L""}},
      {" \t ", {}},
  };
  for (const Case& c : cases) {
    Route("/list", 200, c.list);
    std::vector<std::wstring> lines;
    std::string version;
    // A list that yields no line counts as failure.
    EXPECT_EQ(!c.lines.empty(), client.getProcessBlackList("v1", &version, &lines)) << c.list;
    EXPECT_EQ(c.lines, lines) << c.list;
  }
}

// The lines the black list gives are counted before any is made: a list of more than 10,000,
// however short its lines, gives nothing and keeps the version.
TEST_F(GameListsTest, BlackListOfTooManyLinesGivesNothing) {
  ScopedTempFolder data;
  ASSERT_NE(nullptr, InitInterfaceLog(data.path().wstring()));
  Route(kBlackList, 200, R"({"version":"v2","config_url":")" + service.Origin() + R"(/list"})");
  // The names are joined without a final line break, so adding one in the second case makes an
  // empty line number 10,001.
  std::string names;
  for (int i = 0; i < 10000; ++i) {
    if (i > 0) names += '\n';
    names += std::to_string(i) + ".exe";
  }
  struct Case {
    std::string list;
    bool ok;
    size_t lines;
  } cases[] = {
      {names, true, 10000},
      {names + "\n", false, 0},
      {std::string(size_t{16} << 20, '\n'), false, 0},
  };
  for (const Case& c : cases) {
    Route("/list", 200, c.list);
    // The caller's entry must survive, and new lines go after it.
    std::vector<std::wstring> lines = {L"caller's"};
    std::string version = "kept";
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.ok, client.getProcessBlackList("v1", &version, &lines)) << c.list.size();
    // The capture ends before the ASSERT below, which could otherwise leave the test with stderr
    // still redirected.
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(1 + c.lines, lines.size()) << c.list.size();
    EXPECT_EQ(L"caller's", lines[0]);
    EXPECT_EQ(c.ok ? "v2" : "kept", version);
    EXPECT_EQ(!c.ok, log.find("process black list above 10000 lines: refused") != std::string::npos)
        << log;
    if (c.ok) {
      EXPECT_EQ(L"0.exe", lines[1]);
      EXPECT_EQ(L"9999.exe", lines.back());
    }
  }
}

TEST_F(GameListsTest, BlackListFollowsItsConfigurationUrl) {
  client.setLoginCredential("tok");
  Route(kBlackList, 200, R"({"version":"v2","config_url":")" + service.Origin() + R"(/list"})");
  Route("/list", 200, " a.exe \r\n b.exe \r\n");
  std::vector<std::wstring> lines;
  std::string version;
  EXPECT_TRUE(client.getProcessBlackList("v1", &version, &lines));
  // The text after the last line break counts as a third, empty line.
  EXPECT_EQ((std::vector<std::wstring>{L"a.exe", L"b.exe", L""}), lines);
  EXPECT_EQ("v2", version);
  EXPECT_EQ("tok", RequestsTo(kBlackList).at(0).Header("Login-Credential"));
  EXPECT_EQ(std::string(kBlackList) + "?version=v1", RequestsTo(kBlackList).at(0).target);
  // The credential goes to the gateway but not to the address that the configuration names.
  EXPECT_FALSE(RequestsTo("/list").at(0).HasHeader("Login-Credential"));

  struct Case {
    int status;
    std::string body;
    std::string list;
    // How many downloads of the list the case causes: 1 only where a usable URL came with status
    // 200. That case fails on its empty list, and even then the version is not written.
    size_t list_requests;
  } cases[] = {
      {200, R"({"version":"v3","config_url":")" + service.Origin() + R"(/list"})", "", 1},
      {200, R"({"version":"v3","config_url":""})", "x", 0},
      {200, R"({"version":"v3"})", "x", 0},
      {200, R"({"version":"v3","config_url":5})", "x", 0},
      {200, R"({"version":"v3","config_url":"ftp://x/list"})", "x", 0},
      {200, "[]", "x", 0},
      {200, "", "x", 0},
      {403, R"({"version":"v3","config_url":")" + service.Origin() + R"(/list"})", "x", 0},
  };
  for (const Case& c : cases) {
    // Requests add up over the cases, so only the increase is compared.
    const size_t before = RequestsTo("/list").size();
    Route(kBlackList, c.status, c.body);
    Route("/list", 200, c.list);
    std::vector<std::wstring> none;
    std::string kept = "kept";
    EXPECT_FALSE(client.getProcessBlackList("v1", &kept, &none)) << c.body;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ("kept", kept);
    EXPECT_EQ(before + c.list_requests, RequestsTo("/list").size()) << c.body;
  }
}

// A minimal model for the scan answer; -1 marks a field that was never filled. The case
// {"other":4} expects failure because "games" is absent.
class ScanModel : public JsonSerializable {
 public:
  ScanModel() { RegisterBasicField("games", &games, true); }
  int games = -1;
};

TEST_F(GameListsTest, ScanDataFillsTheCallersModel) {
  client.setLoginCredential("tok");
  struct Case {
    int status;
    std::string body;
    bool ok;
    int games;
  } cases[] = {
      {200, R"({"games":4})", true, 4},
      {200, R"({"games":"4"})", false, -1},
      {200, R"({"other":4})", false, -1},
      {200, "[]", false, -1},
      {200, "", false, -1},
      {401, R"({"games":4})", false, -1},
  };
  for (const Case& c : cases) {
    Route("/scan", c.status, c.body);
    // A new model for each case, so a value from an earlier success cannot hide a failure.
    ScanModel model;
    EXPECT_EQ(c.ok, client.getGameScanInfo(&model)) << c.body;
    EXPECT_EQ(c.games, model.games) << c.body;
  }
  EXPECT_EQ("tok", RequestsTo("/scan").at(0).Header("Login-Credential"));
  EXPECT_FALSE(client.getGameScanInfo(nullptr));
}

}  // namespace
