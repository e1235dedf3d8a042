// Gateway signing: the HMAC known answers, the text that is signed, the headers, the query and
// header texts.
#include "webclient/signing/gateway_signing.h"

#include <gtest/gtest.h>
#include <openssl/hmac.h>

#include <chrono>
#include <regex>

#include "base/base64.h"
#include "fake_service_test_util.h"
#include "webclient/signing/server_clock.h"

namespace {

// Checks gateway signing from the inside out: the bare HMAC against known answers, then the text
// to be signed, then finished header maps whose signature is computed again here through OpenSSL.
// The signing calls take no secrets, switches or clock as arguments, so the tests set these
// process-wide inputs first, the settings and switches through scoped objects that must stay alive
// across the call. The last cases pin the query and header texts that go into the signed text.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  // The unsigned type keeps the shift in range: byte 0xb0 gives the indexes 11 and 0, hence "b0",
  // where a signed char could give a negative index.
  for (unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 15]);
  }
  return hex;
}

TEST(GatewaySigningTest, HmacSha256MatchesRfc4231) {
  struct Case {
    std::string key;
    std::string data;
    std::string digest;
  } cases[] = {
      {std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
  };
  // HmacSha256 takes the data before the key, the reverse of the field order in Case. Both are
  // strings, so swapped arguments would still compile.
  for (const Case& c : cases) EXPECT_EQ(c.digest, Hex(HmacSha256(c.data, c.key))) << c.data;
}

TEST(GatewaySigningTest, StringToSignHasTheFixedLayout) {
  const std::string header_text = "X-Ca-Key:123\nX-Ca-Stage:RELEASE\nX-Ca-Timestamp:5";
  const std::string text = GatewayStringToSign("/api/x?b=2", "GET", header_text,
                                               "application/x-www-form-urlencoded", "*/*");
  EXPECT_EQ(
      "GET\n*/*\n\napplication/x-www-form-urlencoded\n\nX-Ca-Key:123\nX-Ca-Stage:RELEASE\n"
      "X-Ca-Timestamp:5\n/api/x?b=2",
      text);
  // Five newlines end the method, Accept, an empty field, the content type and another empty
  // field; three more end the header lines. The URL closes the text without one.
  EXPECT_EQ(8, std::count(text.begin(), text.end(), '\n'));
}

TEST(GatewaySigningTest, HeadersCarryASignatureOverTheUnencodedQuery) {
  ScopedClientSettings secrets([](ClientSettings* s) {
    s->app_key = "204000000";
    s->app_secret = "abcdefghij0123456789abcdefghij01";
  });
  ScopedCommandLine no_switches({});
  HeaderMap headers;
  // The empty a comes first by name and adds no text, but b is then no longer the first entry and
  // still gets its separator, so the query reads "&b=x y".
  AddGatewayHeadersWithQuery("/api/x", {{"b", "x y"}, {"a", ""}}, "GET", &headers,
                             "application/x-www-form-urlencoded");
  // The count comes before the lookups, because operator[] would add a missing name to the map.
  ASSERT_EQ(7u, headers.size());
  EXPECT_EQ("204000000", headers["X-Ca-Key"]);
  EXPECT_EQ("RELEASE", headers["X-Ca-Stage"]);
  EXPECT_EQ("*/*", headers["Accept"]);
  // This list has its own order: the signed text has the same three headers as Key, Stage,
  // Timestamp.
  EXPECT_EQ("X-Ca-Timestamp,X-Ca-Key,X-Ca-Stage", headers["X-Ca-Signature-Headers"]);
  EXPECT_TRUE(std::regex_match(headers["X-Ca-Nonce"],
                               std::regex("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                          "[0-9A-F]{12}\\}")));
  // An independent HMAC over the layout: the query is the unencoded "b=x y" after the empty a.
  const std::string signed_text =
      "GET\n*/*\n\napplication/x-www-form-urlencoded\n\nX-Ca-Key:204000000\nX-Ca-Stage:RELEASE\n"
      "X-Ca-Timestamp:" +
      headers["X-Ca-Timestamp"] + "\n/api/x?&b=x y";
  unsigned char digest[32];
  unsigned int length = 0;
  const std::string secret = "abcdefghij0123456789abcdefghij01";
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(signed_text.data()), signed_text.size(), digest,
       &length);
  std::string expected;
  cr_base::Base64Encode(std::string(reinterpret_cast<char*>(digest), length), &expected);
  // Ten groups of three bytes make 40 characters, and the two bytes left of the 32 make four more,
  // one of them padding.
  EXPECT_EQ(44u, expected.size());
  EXPECT_EQ(expected, headers["X-Ca-Signature"]);
}

TEST(GatewaySigningTest, StageFollowsTheSwitchesWithTestFirst) {
  struct Case {
    std::vector<std::string> switches;
    std::string stage;
  } cases[] = {
      {{}, "RELEASE"},
      {{"--enable-pre-environment"}, "PRE"},
      {{"--enable-pre-environment", "--enable-test-environment"}, "TEST"},
  };
  for (const Case& c : cases) {
    ScopedCommandLine line(c.switches);
    HeaderMap headers;
    AddGatewayHeaders("/p", "POST", &headers, "");
    EXPECT_EQ(c.stage, headers["X-Ca-Stage"]);
  }
}

// The first half needs a process in which no server time has been set yet, as the set time is
// shared by all signing calls.
TEST(GatewaySigningTest, TimestampIsTheLocalClockUntilTheServerTimeIsSet) {
  // Each time stamp lies between the clock readings taken around it.
  HeaderMap before;
  const int64_t earliest = CurrentTimeMs();
  AddGatewayHeaders("/p", "GET", &before, "");
  const int64_t latest = CurrentTimeMs();
  EXPECT_LE(earliest, std::stoll(before["X-Ca-Timestamp"]));
  EXPECT_GE(latest, std::stoll(before["X-Ca-Timestamp"]));
  const auto started = std::chrono::steady_clock::now();
  // The steady clock was read before this call, so took covers the time the stamp can have
  // advanced. If 3 ms pass, a stamp up to 1000023 is accepted.
  SetServerTime(1000000);
  HeaderMap after;
  AddGatewayHeaders("/p", "GET", &after, "");
  const int64_t took = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
  EXPECT_LE(1000000, std::stoll(after["X-Ca-Timestamp"]));
  // With a tick of the local counter to spare.
  EXPECT_GE(1000000 + took + 20, std::stoll(after["X-Ca-Timestamp"]));
}

TEST(GatewaySigningTest, QueryStringsEncodeOnlyWhenAsked) {
  // An entry with an empty value is left out, but the separator goes by position in the map.
  // Encoding works byte by byte, on names too, so one three-byte UTF-8 character becomes
  // %E4%B8%AD. A value ends at its first NUL; the explicit length 5 is what puts the NUL and "cd"
  // into that case at all.
  struct Case {
    ParamMap params;
    bool encode;
    std::string query;
  } cases[] = {
      {{{"a", "1"}, {"b", ""}, {"c", "x y"}}, true, "a=1&c=x%20y"},
      {{{"a", "1"}, {"b", ""}, {"c", "x y"}}, false, "a=1&c=x y"},
      {{{"a", ""}, {"b", "2"}}, true, "&b=2"},
      {{{"k", "\xe4\xb8\xad"}}, true, "k=%E4%B8%AD"},
      {{{"k", "-_.~&=+/"}}, true, "k=-_.~%26%3D%2B%2F"},
      {{{"k", std::string("ab\0cd", 5)}}, true, "k=ab"},
      {{{"a&b", "1"}}, true, "a%26b=1"},
      {{}, true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.query, BuildQueryString(c.params, c.encode));
}

TEST(GatewaySigningTest, HeaderLinesAreJoinedInNameOrder) {
  EXPECT_EQ("", JoinHeaderLines({}, "\r\n"));
  EXPECT_EQ("A:1", JoinHeaderLines({{"A", "1"}}, "\r\n"));
  // B is given first and comes out second. The separator stands between lines and not after the
  // last one.
  EXPECT_EQ("A:1\r\nB:2", JoinHeaderLines({{"B", "2"}, {"A", "1"}}, "\r\n"));
}

}  // namespace
