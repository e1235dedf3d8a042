// Binding the entry points of a library loaded at run time.
#include "base/native_library_binding.h"

#include <gtest/gtest.h>

#include <cstring>

namespace cr_base {
namespace {

// Binds one real function, one missing name and one missing library, and compares complete() after
// each.
TEST(NativeLibraryBindingTest, CompleteOnlyWhenTheLibraryAndEveryEntryPointAreFound) {
  NativeLibraryBinding libc("libc.so.6");
  decltype(&std::strlen) length = nullptr;
  libc.Bind(&length, "strlen");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("four"), 4u);
  EXPECT_TRUE(libc.complete());

  // Starting from a non-null pointer shows that a failed Bind writes null rather than leaving the
  // old value.
  decltype(&std::strlen) missing = &std::strlen;
  libc.Bind(&missing, "no_such_function_here");
  EXPECT_EQ(missing, nullptr);
  // strlen was bound earlier, yet one missing name is enough.
  EXPECT_FALSE(libc.complete());

  NativeLibraryBinding absent("libno-such-library.so.9");
  decltype(&std::strlen) unbound = &std::strlen;
  absent.Bind(&unbound, "strlen");
  EXPECT_EQ(unbound, nullptr);
  EXPECT_FALSE(absent.complete());
}

}  // namespace
}  // namespace cr_base
