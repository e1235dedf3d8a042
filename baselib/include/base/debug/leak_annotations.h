// AnnotateLeakingObject: marks an object kept for the life of the process on purpose (histograms,
// tracking records), so that the leak checker of a sanitizer build does not report it.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define CR_BASE_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CR_BASE_LEAK_CHECKER 1
#endif
#endif

#if defined(CR_BASE_LEAK_CHECKER)
#include <sanitizer/lsan_interface.h>
#endif

namespace cr_base {

inline void AnnotateLeakingObject(const void* object) {
#if defined(CR_BASE_LEAK_CHECKER)
  if (object != nullptr) __lsan_ignore_object(object);
#else
  (void)object;
#endif
}

}  // namespace cr_base
