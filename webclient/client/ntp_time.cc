// HttpInterface::getNtpTime: the server clock, synchronised once from the time service.
#include <windows.h>

#include "base/synchronization/lock.h"
#include "webclient/client/http_interface.h"
#include "webclient/log/interface_log.h"
#include "webclient/models/ntp_time_response.h"
#include "webclient/signing/server_clock.h"

// Sets the server clock from the first of the open API hosts that answers 200; a clock that is
// already non-zero ends the call without a request. Any other code moves on to the next host,
// while an answer that can't be used ends the call with the clock unset, so that a later call
// tries again.
void HttpInterface::getNtpTime() {
  if (GetServerTime() != 0) return;
  cr_base::AutoLock hold(server_time_lock_);
  // Checked again under the lock: a thread that waited while another one set the clock leaves here
  // without a second request.
  if (GetServerTime() != 0) return;
  for (const std::string& base_url : OpenApiBaseUrls()) {
    const DWORD started = GetTickCount();
    std::string answer;
    const int32_t code =
        Send({TransportKind::kGet, base_url + "/api/common_bll/v1/external/ntp_time"}, &answer);
    if (code != 200) {
      WEBCLIENT_LOG_ERROR("getNtpTime: failed, ret is %d", code);
      continue;
    }
    NtpTimeResponse response;
    std::string error;
    if (!response.FromString(answer, &error)) {
      WEBCLIENT_LOG_ERROR("getNtpTime: Parse json failed, error: %s", error.c_str());
      return;
    }
    // 0 (or no usable time) is the service's failure; the clock stays unset.
    if (!(response.timestamp > 0 && response.timestamp < 1e15)) {
      WEBCLIENT_LOG_ERROR("getNtpTime: Parse json failed, error: %s", "timestamp is not a time");
      return;
    }
    // The timestamp is scaled by 1000 and the whole length of this host's exchange is added:
    // 1700000000 after 40 ms gives 1700000000040. The bound of 1e15 above keeps the product within
    // 64 bits.
    SetServerTime(static_cast<int64_t>(response.timestamp * 1000) +
                  static_cast<int64_t>(GetTickCount() - started));
    return;
  }
}
