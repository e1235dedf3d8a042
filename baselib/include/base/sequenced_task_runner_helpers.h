// DeleteHelper and ReleaseHelper: the tasks behind DeleteSoon and ReleaseSoon.
#pragma once

namespace cr_base {

template <class T>
struct DeleteHelper {
  static void DoDelete(const T* object) { delete object; }
};

template <class T>
struct ReleaseHelper {
  static void DoRelease(const T* object) { object->Release(); }
};

}  // namespace cr_base
