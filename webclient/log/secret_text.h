// The texts of log lines and reports with their secrets taken out: the values of parameters in
// forms, queries, path parameters, fragments and JSON bodies, and the user information of URLs.
#pragma once

#include <string>

// The form or JSON text with every value replaced by "***", except those of a few fields that
// never carry anything of the member's (the client type and version, game ids, ...); names stay.
// Fields are named case-insensitively and may be percent-encoded; form pairs are separated by
// "&" or ";", and a piece without "=" counts as a value. A leading "?" stays.
std::string RedactReportText(const std::string& text);
// The URL, host entry ("host:port", no scheme) or path without user information; the ";"
// parameters of its path segments, the query and the fragment are masked as RedactReportText
// masks a form.
std::string RedactUrl(const std::string& url);
