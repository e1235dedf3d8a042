// HttpInterface::reportData: request records go to the report thread as API-call reports.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>

#include "base/lambda_closure.h"
#include "base/location.h"
#include "webclient/client/http_interface.h"
#include "webclient/log/secret_text.h"

namespace {

// The lowest normal priority of Windows, as a nice value of the calling thread.
constexpr int kLowestNormalNice = 10;

}  // namespace

void RedactRequestRecord(HttpRequestInfo* record) {
  record->request_url = RedactUrl(record->request_url);
  record->server_url = RedactUrl(record->server_url);
  record->request_param = RedactReportText(record->request_param);
}

void HttpInterface::reportData(HttpRequestInfo* record) {
  std::shared_ptr<HttpRequestInfo> owned(record);
  owned->networking_way = GetNetworkingWay();
  // Secrets sent in a URL or a form never leave in a report.
  RedactRequestRecord(owned.get());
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
