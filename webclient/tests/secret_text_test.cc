// What log lines and reports keep of URLs and forms: no user information, no secret values.
#include "webclient/log/secret_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SecretTextTest, UrlsLoseTheirUserInformationAndSecretQueryValues) {
  struct Case {
    std::string url, redacted;
  } cases[] = {
      {"https://user:pw@host.invalid:8443/a?token=t&x=1",
       "https://host.invalid:8443/a?token=***&x=1"},
      {"https://a@b@host.invalid", "https://host.invalid"},
      {"https://svc.invalid\\@evil.invalid/x", "https://evil.invalid/x"},
      {"http://host.invalid?password=p#mobile=1", "http://host.invalid?password=***#mobile=***"},
      {"/path?sms_code=1&Password=2&plain=3", "/path?sms_code=***&Password=***&plain=3"},
      {"/plain/path@x", "/plain/path@x"},
      {"name:pw@host.invalid:8443", "host.invalid:8443"},
      {"host.invalid:8443/up?mobile=1", "host.invalid:8443/up?mobile=***"},
      {"getNodeSeverList", "getNodeSeverList"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.redacted, RedactUrl(c.url)) << c.url;
}

TEST(SecretTextTest, QuerySuffixesKeepTheirMarkAndLoseTheirSecrets) {
  EXPECT_EQ("?token=***&game_id=1", RedactReportText("?token=t&game_id=1"));
  EXPECT_EQ("?", RedactReportText("?"));
}

}  // namespace
