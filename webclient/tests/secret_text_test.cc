// What log lines and reports keep of URLs and forms: no user information, no values but a few
// public ones.
#include "webclient/log/secret_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SecretTextTest, UrlsLoseTheirUserInformationAndSecretQueryValues) {
  struct Case {
    std::string url, redacted;
  } cases[] = {
      {"https://user:pw@host.invalid:8443/a?token=t&x=1",
       "https://host.invalid:8443/a?token=***&x=***"},
      {"https://a@b@host.invalid", "https://host.invalid"},
      {"https://svc.invalid\\@evil.invalid/x", "https://evil.invalid/x"},
      {"http://host.invalid?password=p#mobile=1", "http://host.invalid?password=***#mobile=***"},
      {"/path?sms_code=1&Password=2&plain=3", "/path?sms_code=***&Password=***&plain=***"},
      {"https://h.invalid/a;jsessionid=s1/b;v=1;Version=2?x=1",
       "https://h.invalid/a;jsessionid=***/b;v=***;Version=2?x=***"},
      {"/p#access_token=a&state=b", "/p#access_token=***&state=***"},
      {"/p#section", "/p#***"},
      {"/plain/path@x", "/plain/path@x"},
      {"name:pw@host.invalid:8443", "host.invalid:8443"},
      {"host.invalid:8443/up?mobile=1", "host.invalid:8443/up?mobile=***"},
      {"getNodeSeverList", "getNodeSeverList"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.redacted, RedactUrl(c.url)) << c.url;
}

// Every value is masked but those of a few public fields, whose names may be written in any case
// and percent-encoded; a name that decodes to another field is that field.
TEST(SecretTextTest, OnlyPublicValuesStayHoweverTheirNamesAreWritten) {
  struct Case {
    std::string text, redacted;
  } cases[] = {
      {"access_token=a&refresh_token=b&new_password=c&passwd=d&pass%77ord=e",
       "access_token=***&refresh_token=***&new_password=***&passwd=***&pass%77ord=***"},
      {"game_id=12&CLIENT_TYPE=10&%67ame%5Fid=7&version=5.1&x=1",
       "game_id=12&CLIENT_TYPE=10&%67ame%5Fid=7&version=5.1&x=***"},
      {"a=1;game_id=2;token", "a=***;game_id=2;***"},
      {"bare text", "***"},
      {"%=1&%zz=2&x=%41&game_id%00=3", "%=***&%zz=***&x=***&game_id%00=***"},
      {R"({"game_id":3,"game_ids":[1,2],"list":[{"Client_Type":10,"id":"x"}],"note":null,)"
       R"("ok":true,"version":{"token":"t"}})",
       R"({"game_id":3,"game_ids":[1,2],"list":[{"Client_Type":10,"id":"***"}],"note":null,)"
       R"("ok":"***","version":{"token":"***"}})"},
      // Nothing to mask: the text stays as written.
      {R"({ "version": "1", "list": [] })", R"({ "version": "1", "list": [] })"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.redacted, RedactReportText(c.text)) << c.text;
    // A masked text is masked the same again, as a report of a caller's record is.
    EXPECT_EQ(c.redacted, RedactReportText(c.redacted)) << c.text;
  }
}

// An array passes its name's standing on to its elements, nested arrays included; an object
// anywhere has its members judged by their own names, whatever holds it.
TEST(SecretTextTest, ArrayElementsStandAsTheArraysNameDoes) {
  struct Case {
    std::string text, redacted;
  } cases[] = {
      {R"({"passwords":["hunter2",7,true]})", R"({"passwords":["***","***","***"]})"},
      {R"({"tokens":[["hunter2"],[]]})", R"({"tokens":[["***"],[]]})"},
      {R"(["hunter2"])", R"(["***"])"},
      {R"({"game_ids":[1,"2",[3]],"record_id":["r"]})",
       R"({"game_ids":[1,"2",[3]],"record_id":["r"]})"},
      {R"({"game_ids":[{"token":"t","game_id":4}]})",
       R"({"game_ids":[{"token":"***","game_id":4}]})"},
      {R"({"version":{"token":"t","game_id":4,"list":[5]}})",
       R"({"version":{"token":"***","game_id":4,"list":["***"]}})"},
      {R"({"list":[{"game_ids":[8],"secret":[9]}]})",
       R"({"list":[{"game_ids":[8],"secret":["***"]}]})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.redacted, RedactReportText(c.text)) << c.text;
    EXPECT_EQ(c.redacted, RedactReportText(c.redacted)) << c.text;
  }
}

// `levels` containers, one in the other: arrays around the innermost, `inner`, an object.
std::string Nested(size_t levels, const std::string& inner) {
  return std::string(levels - 1, '[') + inner + std::string(levels - 1, ']');
}

// Past 64 levels a container is masked whole: neither the parse nor the masking goes deeper on
// the stack, however deep the text nests.
TEST(SecretTextTest, NestingPastSixtyFourLevelsIsMaskedWhole) {
  const std::string inner = R"({"game_id":7,"token":"t"})";
  const std::string cut = Nested(65, R"("***")");
  std::string deep_objects;
  for (int i = 0; i < 100000; ++i) deep_objects += R"({"a":)";
  deep_objects += "1" + std::string(100000, '}');
  std::string cut_objects;
  for (int i = 0; i < 64; ++i) cut_objects += R"({"a":)";
  cut_objects += R"("***")" + std::string(64, '}');
  struct Case {
    std::string text, redacted;
  } cases[] = {
      {Nested(64, inner), Nested(64, R"({"game_id":7,"token":"***"})")},
      {Nested(65, inner), cut},
      {Nested(100000, inner), cut},
      // Deeper than a recursive parser's frames fit in a thread's stack, however small they are.
      {Nested(1000000, inner), cut},
      {deep_objects, cut_objects},
      // Not JSON, however deep: masked as a form.
      {std::string(100000, '['), "***"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.redacted, RedactReportText(c.text)) << c.text.size();
    EXPECT_EQ(c.redacted, RedactReportText(c.redacted)) << c.text.size();
  }
}

TEST(SecretTextTest, QuerySuffixesKeepTheirMarkAndLoseTheirSecrets) {
  EXPECT_EQ("?token=***&game_id=1", RedactReportText("?token=t&game_id=1"));
  EXPECT_EQ("?", RedactReportText("?"));
}

}  // namespace
