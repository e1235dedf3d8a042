// What the telemetry submissions share: their JSON writer and fragments, the speed-mode and
// speed-way names, and the loop that posts one body to every upload host in turn.
#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <stdint.h>

#include <list>
#include <string>

#include "webclient/client/http_interface.h"

using TelemetryWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// The compact JSON text that `build` writes.
template <typename Build>
std::string WriteBody(Build build) {
  rapidjson::StringBuffer buffer;
  TelemetryWriter writer(buffer);
  build(&writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}

// The name of a speed way, "" for an index outside the three ways.
std::string SpeedWayName(int64_t index);

// The common naming rule: the mode name from the client's names under code - 1 when present;
// a way code other than 0 or 1 becomes 0, and the way name follows it.
void ResolveSpeedNames(const HttpInterface& client, int32_t mode_code, std::string* mode_name,
                       int32_t* way_code, std::string* way_name);
// The mode name under code - 1 into `name`; false, `name` untouched, when there is none.
bool FindSpeedModeName(const HttpInterface& client, int32_t mode_code, std::string* name);

void WriteKey(TelemetryWriter* writer, const char* key);
void WriteText(TelemetryWriter* writer, const char* key, const std::string& value);
void WriteInt(TelemetryWriter* writer, const char* key, int32_t value);
void WriteInt64(TelemetryWriter* writer, const char* key, int64_t value);
void WriteBool(TelemetryWriter* writer, const char* key, bool value);
void WriteDouble(TelemetryWriter* writer, const char* key, double value);
// "speed_mode": {"mode_name", "mode_code"} and "speed_way": {"way_name", "way_code"}.
void WriteSpeedMode(TelemetryWriter* writer, const std::string& name, int32_t code);
void WriteSpeedWay(TelemetryWriter* writer, const std::string& name, int32_t code);
// "device_info": {["cpunum",] "mac", "os", "cpu"}.
void WriteDeviceInfo(TelemetryWriter* writer, const HttpInterface& client, bool with_cpu_count);
// Appends `text` parsed as JSON, under `key` when it is not null, when it is an object; false
// (nothing written) otherwise.
bool WriteJsonObjectText(TelemetryWriter* writer, const char* key, const std::string& text);
// "report_use_tls_failed": the failure texts that are JSON objects, when there are texts.
void WriteTlsFailures(TelemetryWriter* writer, const std::list<std::string>& failures);

struct TelemetryPost {
  std::string path;
  bool report = false;                   // each attempt goes to reportData
  bool last_header = false;              // the last credential header line, else the live one
  const char* failure_prefix = nullptr;  // logged when every host failed
};

// The URL of an upload host entry and a path; an entry without a scheme is reached over https.
std::string UploadUrl(const std::string& entry, const std::string& path);
// Whether the submission has upload hosts and, when `path` is given, a path.
bool HasUploadEndpoint(const HttpInterface& client, const std::string* path);
// Posts the body to each upload host until one answers 200; the code of the last attempt, 0
// when there was no host. `response` receives the last answer.
int32_t PostToUploadHosts(HttpInterface* client, const TelemetryPost& post, const std::string& body,
                          std::string* response = nullptr);
