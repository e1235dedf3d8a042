// HttpInterface::reportData: request records go to the report thread as API-call reports.
#include <strings.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>

#include "base/lambda_closure.h"
#include "base/location.h"
#include "webclient/client/http_interface.h"

namespace {

// The lowest normal priority of Windows, as a nice value of the calling thread.
constexpr int kLowestNormalNice = 10;

// Form fields whose values are secrets or codes.
bool IsSecretField(const std::string& name) {
  static const char* const kSecretNames[] = {
      "password",         "pwd",        "sms_code", "validate_code", "captcha",
      "login_credential", "credential", "token",    "device_token",  "secret"};
  for (const char* secret : kSecretNames) {
    if (strcasecmp(name.c_str(), secret) == 0) return true;
  }
  return false;
}

}  // namespace

std::string RedactReportText(const std::string& form_text) {
  std::string redacted;
  size_t start = 0;
  while (start <= form_text.size()) {
    size_t end = form_text.find('&', start);
    if (end == std::string::npos) end = form_text.size();
    const std::string pair = form_text.substr(start, end - start);
    const size_t equals = pair.find('=');
    if (equals != std::string::npos && IsSecretField(pair.substr(0, equals))) {
      redacted += pair.substr(0, equals + 1) + "***";
    } else {
      redacted += pair;
    }
    if (end == form_text.size()) break;
    redacted += '&';
    start = end + 1;
  }
  return redacted;
}

void HttpInterface::reportData(HttpRequestInfo* record) {
  std::shared_ptr<HttpRequestInfo> owned(record);
  owned->networking_way = GetNetworkingWay();
  // Secrets sent in a form never leave in a report.
  owned->request_param = RedactReportText(owned->request_param);
  if (!report_thread_.IsRunning()) return;
  cr_base::scoped_refptr<cr_base::MessageLoopProxy> loop = report_thread_.message_loop_proxy();
  if (!loop) return;
  loop->PostTask(FROM_HERE_WITH_EXPLICIT_FUNCTION("HttpInterface::reportData"),
                 cr_base::LambdaClosure([this, owned] {
                   setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)),
                               kLowestNormalNice);
                   CInterfaceLogicVirtual* operations = this;
                   operations->submitApiCallInfo(owned.get());
                 }));
}
