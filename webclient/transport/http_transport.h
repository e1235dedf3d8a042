// The HTTP transport: one synchronous exchange per call over libcurl, TLS always verified.
//
// Every request kind returns the HTTP status when the exchange completed, libcurl's error code
// when it did not (the response then holds "curl_easy_perform() failed:" and libcurl's text),
// and 2 when no handle could be made. The response is emptied first. A header block is one or
// more "Name:value" lines joined by CR LF. Only http and https URLs are served, and none that
// carries user information (CURLE_LOGIN_DENIED, nothing sent). An answer body above 64 MiB stops
// the transfer (CURLE_WRITE_ERROR, logged); nothing of it is kept. SSLKEYLOGFILE never applies:
// no exchange writes its TLS secrets anywhere.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// Whether an exchange reads and writes the cookie jar of the transport settings; the client
// lets only the service's exchanges use it. A jar it uses ends readable by its owner alone
// (0600), whether it is created or was there with another mode.
enum class CookieJar { kUnused, kUsed };

// The lines of a header block, empty ones left out.
std::vector<std::string> SplitHeaderBlock(const std::string& block);

// Form POST; the body is sent up to its first NUL byte. 20 s to connect, 60 s in all.
int32_t HttpPost(const std::string& url, const std::string& headers, const std::string& body,
                 std::string* response, const std::string& cert_path,
                 CookieJar jar = CookieJar::kUnused);
// GET offering gzip. 8 s / 15 s.
int32_t HttpGet(const std::string& url, const std::string& headers, std::string* response,
                const std::string& cert_path, CookieJar jar = CookieJar::kUnused);
// PUT and DELETE send the whole body as a form; a non-empty certificate path is the CA file
// (in place of the system's roots). 10 s / 10 s.
int32_t HttpPut(const std::string& url, const std::string& headers, const std::string& body,
                std::string* response, const std::string& cert_path,
                CookieJar jar = CookieJar::kUnused);
int32_t HttpDelete(const std::string& url, const std::string& headers, const std::string& body,
                   std::string* response, const std::string& cert_path,
                   CookieJar jar = CookieJar::kUnused);
// JSON POST; the body is sent up to its first NUL byte. 8 s / 10 s.
int32_t HttpPostJson(const std::string& url, const std::string& headers, const std::string& body,
                     std::string* response, CookieJar jar = CookieJar::kUnused);
// Multipart POST of the file as the part "file" (application/zip). Redirects are followed only
// to https URLs of the same host and port. 10 s / 20 s.
int32_t HttpUploadZip(const std::string& url, const std::string& headers,
                      const std::string& file_path, std::string* response,
                      const std::string& cert_path, CookieJar jar = CookieJar::kUnused);

// Downloads the last 15 MiB of the URL, its host pinned by `resolve` ("host:port:address"), for
// at most `seconds`, and stores the mean speed in KiB/s. 0 when the speed was read; else
// libcurl's code, `speed_kib` untouched. Sends nothing of the client and discards the body, so
// the certificate is not checked.
int32_t MeasureDownloadSpeed(const std::string& url, const std::string& resolve, float seconds,
                             int32_t* speed_kib);
