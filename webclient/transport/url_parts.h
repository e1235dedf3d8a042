// The parts of an absolute URL as libcurl reads it, for the checks made before a URL is used.
#pragma once

#include <string>

struct UrlParts {
  std::string scheme;  // lower case
  std::string host;
  std::string port;       // the scheme's default port when the URL names none
  bool has_user = false;  // user name or password present
};

// False when the URL does not parse (or libcurl cannot be loaded).
bool ParseUrl(const std::string& url, UrlParts* parts);
