// The renderer's identity record and its "scanning_event", both made before the entry point.
#include "app/identity.h"

#include <string>

#include "base/strings/sys_string_conversions.h"

namespace app {
namespace {

constexpr char kBuildName[] = "skinshot";
constexpr char kWindowNameSuffix[] = "_class";

const AppIdentity g_app_identity;

// Never closed: the process's end releases it.
const HANDLE g_scanning_event = CreateEventW(nullptr, TRUE, FALSE, L"scanning_event");

}  // namespace

AppIdentity::AppIdentity()
    : window_name(cr_base::SysNativeMBToWide(std::string(kBuildName) + kWindowNameSuffix)) {}

const AppIdentity& GetAppIdentity() { return g_app_identity; }

HANDLE GetScanningEvent() { return g_scanning_event; }

}  // namespace app
