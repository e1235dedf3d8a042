// The one heap: the C runtime's allocator.
#include "win/process.h"

namespace {
// The heap's handle: the address of a private object, never null.
char g_process_heap;
}  // namespace

HANDLE GetProcessHeap() { return &g_process_heap; }

DWORD GetProcessHeaps(DWORD number_of_heaps, PHANDLE heaps) {
  if (number_of_heaps >= 1 && heaps != nullptr) heaps[0] = GetProcessHeap();
  return 1;
}

BOOL HeapSetInformation(HANDLE heap, HEAP_INFORMATION_CLASS info_class, PVOID /*info*/,
                        SIZE_T /*length*/) {
  if (heap != nullptr && heap != GetProcessHeap()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The allocator already ends the process when it finds itself corrupted.
  if (info_class == HeapEnableTerminationOnCorruption) return TRUE;
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}
