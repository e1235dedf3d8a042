// HttpRequestInfo: the record of one HTTP attempt, reported by the report thread.
#pragma once

#include <stdint.h>

#include <chrono>
#include <string>

struct HttpRequestInfo {
  int32_t http_code = 0;      // HTTP status, or the transport's error code
  int32_t response_time = 0;  // milliseconds
  int32_t reserved = 0;
  int32_t error_code = 0;      // the answer's "status" where it has one
  std::string request_url;     // path
  std::string server_url;      // server or base URL
  std::string request_param;   // query or body text sent
  std::string extra_texts[5];  // no writer fills them
  std::string networking_way;  // stamped by reportData
  std::string response;        // the body, kept only for HTTP 433
};

// The record's URLs without user information, and its query and body texts with the values of
// secret fields masked; what a report or a log line may carry.
void RedactRequestRecord(HttpRequestInfo* record);

// Whole milliseconds since `started` on the monotonic clock: an attempt's `response_time`.
inline int32_t ElapsedMilliseconds(std::chrono::steady_clock::time_point started) {
  return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - started)
                                  .count());
}
