// COM initialisation per thread.
#include "com/com_state.h"
#include "win/com.h"

namespace {

// Initialisations of the calling thread and the model of the first one.
thread_local int g_init_count = 0;
thread_local DWORD g_model = COINIT_APARTMENTTHREADED;

// Only this bit is compared between calls; other flags in co_init are ignored.
constexpr DWORD kModelMask = COINIT_APARTMENTTHREADED;

}  // namespace

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_ISequentialStream = {
    0x0c733a30, 0x2a1c, 0x11ce, {0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3a}};
const IID IID_IStream = {0x0000000c, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(LPVOID /*reserved*/, DWORD co_init) {
  DWORD model = co_init & kModelMask;
  // A refused call leaves the count alone, so it must not be paired with CoUninitialize.
  if (g_init_count > 0 && model != g_model) return RPC_E_CHANGED_MODE;
  g_model = model;
  // Nested calls return S_FALSE, which is still a success and needs its own CoUninitialize.
  return g_init_count++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  // Surplus calls do nothing, so the count can't go negative.
  if (g_init_count > 0) --g_init_count;
}

namespace win_stand_in {

bool IsComInitialized() { return g_init_count > 0; }

}  // namespace win_stand_in
