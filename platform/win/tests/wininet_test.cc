// InternetCrackUrlA, and WinINet counting as loaded only between LoadLibrary and FreeLibrary.
#include <gtest/gtest.h>
#include <wininet.h>

#include <string>

namespace {

// A port in the URL wins over the scheme's default of 80 or 443, and a login before the host is
// skipped. Ports 0, 65536 and "8x" are refused, as are an empty host and an unknown or absent
// scheme.
TEST(WinInetTest, CracksHostAndPort) {
  struct Case {
    const char* url;
    BOOL ok;
    const char* host;
    INTERNET_PORT port;
    INTERNET_SCHEME scheme;
  } cases[] = {
      {"http://h/x", TRUE, "h", 80, INTERNET_SCHEME_HTTP},
      {"https://h", TRUE, "h", 443, INTERNET_SCHEME_HTTPS},
      {"HTTPS://cdn.example:8443/a?b#c", TRUE, "cdn.example", 8443, INTERNET_SCHEME_HTTPS},
      {"https://user:pw@h:81/", TRUE, "h", 81, INTERNET_SCHEME_HTTPS},
      {"http://[2001:db8::1]:8080/", TRUE, "[2001:db8::1]", 8080, INTERNET_SCHEME_HTTP},
      {"http://[2001:db8::1]/", TRUE, "[2001:db8::1]", 80, INTERNET_SCHEME_HTTP},
      {"http://h:0/", FALSE, "", 0, INTERNET_SCHEME_DEFAULT},
      {"http://h:65536/", FALSE, "", 0, INTERNET_SCHEME_DEFAULT},
      {"http://h:8x/", FALSE, "", 0, INTERNET_SCHEME_DEFAULT},
      {"http:///x", FALSE, "", 0, INTERNET_SCHEME_DEFAULT},
      {"gopher2://h/", FALSE, "", 0, INTERNET_SCHEME_DEFAULT},
      {"h/x", FALSE, "", 0, INTERNET_SCHEME_DEFAULT},
  };
  for (const Case& c : cases) {
    // Both the buffer and the structure start zeroed, so a refused URL is expected to leave an
    // empty host, port 0 and INTERNET_SCHEME_DEFAULT, which is 0.
    char host[64] = {};
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof(host);
    EXPECT_EQ(c.ok, InternetCrackUrlA(c.url, 0, 0, &parts)) << c.url;
    EXPECT_STREQ(c.host, host) << c.url;
    EXPECT_EQ(c.port, parts.nPort) << c.url;
    EXPECT_EQ(c.scheme, parts.nScheme) << c.url;
  }
}

TEST(WinInetTest, HostBufferMustHoldTheNameAndItsEnd) {
  char host[4] = {};
  URL_COMPONENTSA parts = {};
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof(host);
  EXPECT_FALSE(InternetCrackUrlA("http://abcd/", 0, 0, &parts));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  // On this failure the length becomes the size needed: four letters of "abcd" and the terminator.
  EXPECT_EQ(5u, parts.dwHostNameLength);
  // Without a buffer the name is pointed at inside the URL; the length limits the URL.
  const char url[] = "http://abc:9/tail";
  URL_COMPONENTSA pointed = {};
  // With no buffer, any length but 0 asks for a pointer to the name.
  pointed.dwHostNameLength = 1;
  EXPECT_TRUE(InternetCrackUrlA(url, 12, 0, &pointed));
  // The name isn't terminated inside the URL, so it must be read with its length, and only while
  // the URL exists.
  EXPECT_EQ(std::string("abc"), std::string(pointed.lpszHostName, pointed.dwHostNameLength));
  EXPECT_EQ(9, pointed.nPort);
}

TEST(WinInetTest, LoadedOnlyWhileSomeoneHoldsIt) {
  EXPECT_EQ(nullptr, GetModuleHandleA("Wininet.dll"));
  HMODULE loaded = LoadLibraryW(L"wininet.dll");
  ASSERT_NE(nullptr, loaded);
  // Module names match without regard to case, and a missing extension counts as ".dll".
  EXPECT_EQ(loaded, GetModuleHandleA("WININET"));
  EXPECT_EQ(reinterpret_cast<void*>(&InternetCrackUrlA),
            reinterpret_cast<void*>(GetProcAddress(loaded, "InternetCrackUrlA")));
  EXPECT_TRUE(FreeLibrary(loaded));
  EXPECT_EQ(nullptr, GetModuleHandleA("Wininet.dll"));
  // The one hold was given back above, so the handle no longer names a loaded module.
  EXPECT_FALSE(FreeLibrary(loaded));
}

}  // namespace
