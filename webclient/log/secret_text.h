// The texts of log lines and reports with their secrets taken out: the values of secret fields
// in forms, queries and JSON bodies, and the user information of URLs.
#pragma once

#include <string>

// The form or JSON text with the values of secret fields (passwords, SMS and validation codes,
// mobile numbers, credentials, tokens) replaced by "***". A leading "?" stays.
std::string RedactReportText(const std::string& text);
// The URL, host entry ("host:port", no scheme) or path without user information; the query and
// the fragment are masked as RedactReportText masks a form.
std::string RedactUrl(const std::string& url);
