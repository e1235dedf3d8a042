// The submissions that never wait for the network: their bodies are posted on the report
// thread. While that thread does not run, they are dropped.
#include <memory>

#include "base/json/json_serializable.h"
#include "base/json/json_writer.h"
#include "base/lambda_closure.h"
#include "base/location.h"
#include "base/values.h"
#include "webclient/client/telemetry_poster.h"
#include "webclient/models/easy_submit_callback.h"
#include "webclient/models/net_delay_warning_info.h"

namespace {

// The identity keys and "device_info" that the value-tree bodies carry.
void SetIdentity(cr_base::DictionaryValue* body, const HttpInterface& client) {
  // Setting a key replaces a value already stored under it, so these identity values win over the
  // body's own.
  body->SetInteger("client_type", client.client_type());
  body->SetString("client_version", client.full_version());
  body->SetString("member_name", client.GetMemberName());
  auto* device = new cr_base::DictionaryValue();
  device->SetString("mac", client.mac_text());
  device->SetString("os", client.os_text());
  device->SetString("cpu", client.cpu_text());
  // The body takes ownership of the raw pointer here, so it must not be deleted separately.
  body->Set("device_info", device);
}

// Posts on the report thread to the path that `path_of` reads when the task runs.
void QueueUploadPath(HttpInterface* client, const char* function_name,
                     std::string ApiUrls::*path_of, std::string body) {
  // The pointer to the member is captured, not the path itself, so the task uses the URLs known
  // when it runs. The client is held by plain pointer and must outlive the queued task.
  client->PostReportTask(function_name, [client, path_of, body] {
    const std::string path = client->GetApiUrls().*path_of;
    if (!HasUploadEndpoint(*client, nullptr)) return;
    PostToUploadHosts(client, {path, false, false, nullptr}, body);
  });
}

}  // namespace

// True means that the task was queued, not that anything was sent.
bool HttpInterface::PostReportTask(const char* function_name, std::function<void()> task) {
  if (!report_thread_.IsRunning()) return false;
  cr_base::scoped_refptr<cr_base::MessageLoopProxy> loop = report_thread_.message_loop_proxy();
  // The thread can stop after the first test, so the proxy is checked as well before it is used.
  if (!loop) return false;
  return loop->PostTask(FROM_HERE_WITH_EXPLICIT_FUNCTION(function_name),
                        cr_base::LambdaClosure(std::move(task)));
}

// Everything needed from the record is turned into text before the task is queued, so the caller
// may release it after the return.
void HttpInterface::submitNetDelayWarningInfo(NetDelayWarningInfo* info) {
  const ApiUrls urls = GetApiUrls();
  if (info == nullptr || !HasUploadEndpoint(*this, &urls.submit_net_warning)) return;
  cr_base::DictionaryValue body;
  body.SetString("networking_way", info->networking_way);
  SetIdentity(&body, *this);
  auto* alarm = new cr_base::DictionaryValue();
  alarm->SetString("alarm_time", info->alarm_time);
  alarm->SetString("alarm_segment", info->alarm_segment);
  alarm->SetString("client_to_frontnode", info->node);
  // A dot in a key opens a nested dictionary: "delay.value" and "delay.unit" end up together
  // inside "delay".
  alarm->SetInteger("delay.value", info->delay);
  alarm->SetString("delay.unit", "ms");
  alarm->SetInteger("pack_loss.value", info->packet_loss);
  alarm->SetString("pack_loss.unit", "%");
  body.Set("alarm_network", alarm);
  // Way codes count from 1 here; a code outside the three ways has no name.
  body.SetString("speed_way.way_name", SpeedWayName(static_cast<int64_t>(info->way_code) - 1));
  body.SetInteger("speed_way.way_code", info->way_code);
  std::string mode_name;
  // Without a match "mode_name" is left out, while "mode_code" is still sent.
  if (FindSpeedModeName(*this, info->mode_code, &mode_name)) {
    body.SetString("speed_mode.mode_name", mode_name);
  }
  body.SetInteger("speed_mode.mode_code", info->mode_code);
  std::string text;
  cr_base::JSONWriter::Write(&body, &text);
  QueueUploadPath(this, "HttpInterface::submitNetDelayWarningInfo", &ApiUrls::submit_net_warning,
                  std::move(text));
}

void HttpInterface::submitMQTTMessageInfo(JsonSerializable& message) {
  const ApiUrls urls = GetApiUrls();
  if (!HasUploadEndpoint(*this, &urls.submit_mqtt_qoe_detective)) return;
  // Serialised on the calling thread, so the queued task holds only text and no reference to the
  // message.
  std::string text = message.ToJson();
  if (text.empty()) return;
  QueueUploadPath(this, "HttpInterface::submitMQTTMessageInfo", &ApiUrls::submit_mqtt_qoe_detective,
                  std::move(text));
}

void HttpInterface::Easysubmitjson(const std::string& path, std::shared_ptr<cr_base::Value> value,
                                   EasySubmitCallback* completion) {
  // Only a dictionary can carry the identity keys.
  auto body = std::dynamic_pointer_cast<cr_base::DictionaryValue>(value);
  // A null value ends here too. The completion isn't called in this case, nor when the task can't
  // be queued.
  if (!body) return;
  // The dictionary is shared with the caller, who will find the identity keys in it afterwards.
  SetIdentity(body.get(), *this);
  std::string text;
  cr_base::JSONWriter::Write(body.get(), &text);
  // The path is fixed at the time of the call. The completion is captured as a plain pointer, so
  // it must stay alive until the task has run.
  PostReportTask("HttpInterface::Easysubmitjson", [this, path, text, completion] {
    if (!HasUploadEndpoint(*this, nullptr)) return;
    std::string answer;
    if (PostToUploadHosts(this, {path, false, false, nullptr}, text, &answer) == 200 &&
        completion != nullptr) {
      // Runs on the report thread and only after a 200. The answer is a local of the task, so its
      // pointer is valid only during this call.
      completion->OnSubmitResult(&answer);
    }
  });
}
