// Font matching starts no thread: Pango's fontconfig work runs on the thread that asks for it.
#include <dlfcn.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <thread>

#include "gdi_test_util.h"
#include "windows.h"

namespace {

struct Ran {
  std::thread::id on;
};

gpointer Record(gpointer data) {
  static_cast<Ran*>(data)->on = std::this_thread::get_id();
  return nullptr;
}

TEST(FontMapTest, PangoFontconfigWorkRunsOnTheCallingThreadAndOtherThreadsStart) {
  // Text in a font laid out for the first time, as Pango would start its work for.
  EXPECT_GT(gdi_test::TextExtentIn(L"Arial", -17, L"中文 Latin").cx, 0);

  // The entry every library of the process reaches.
  using StartFunction = GThread* (*)(const gchar*, GThreadFunc, gpointer);
  const auto start = reinterpret_cast<StartFunction>(dlsym(RTLD_DEFAULT, "g_thread_new"));
  ASSERT_NE(start, nullptr);
  for (const char* name : {"[pango] FcFontSetMatch", "[pango] FcFontSetSort"}) {
    Ran ran;
    g_thread_unref(start(name, Record, &ran));
    EXPECT_EQ(ran.on, std::this_thread::get_id()) << name;
  }
  Ran ran;
  GThread* worker = start("worker", Record, &ran);
  g_thread_join(worker);
  EXPECT_NE(ran.on, std::thread::id());
  EXPECT_NE(ran.on, std::this_thread::get_id());
}

}  // namespace
