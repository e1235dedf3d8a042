// Pango font maps whose fontconfig work runs on the thread that asks for it, with each font's
// fallback list sorted once for the process.
#include "gdi/font_map.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstring>
#include <utility>
#include <vector>

#include "fonts/fallback_lists.h"
#include "fonts/font_config.h"
#include "fonts/next_definition.h"
#include "gdi/cairo_handles.h"
#include "gdi/text_line.h"

namespace {

// Pango starts a thread for its fontconfig start-up, and two for every new font pattern (its
// best match and its fallback sort), then waits for them. Starting a thread costs more here than
// the work it would do.
constexpr const char* kPangoFontconfigWork[] = {"[pango] FcFontSetMatch", "[pango] FcFontSetSort"};
constexpr char kPangoFontconfigStartUp[] = "[pango] FcInit";

struct DeferredWork {
  GThreadFunc work;
  gpointer data;
};

// The start-up Pango asks for while this thread makes a font map: it is asked under Pango's
// lock, which the work takes too, so it runs once the font map is made.
thread_local std::vector<DeferredWork>* deferred_start_up = nullptr;

bool IsFontconfigWork(const char* name) {
  for (const char* work : kPangoFontconfigWork) {
    if (std::strcmp(name, work) == 0) return true;
  }
  return false;
}

// The calling thread stands for the thread the work would have had; Pango only releases it.
GThread* CallingThread() { return g_thread_ref(g_thread_self()); }

GThread* StartThread(const gchar* name, GThreadFunc work, gpointer data) {
  using StartFunction = GThread* (*)(const gchar*, GThreadFunc, gpointer);
  static const auto start = platform_fonts::NextDefinition<StartFunction>("g_thread_new");
  return start(name, work, data);
}

// Pango's fontconfig work, run here. Its matches and sorts fill the caches of Pango's font maps,
// which keep fontconfig patterns as long as a map lives; the leak checker's suppressions name
// this frame, so it is never inlined, and the empty statement after the call keeps the call from
// becoming a jump that would leave no frame.
__attribute__((noinline)) void RunPangoFontconfigWork(GThreadFunc func, gpointer data) {
  func(data);
  asm volatile("");
}

}  // namespace

// Every thread of the process starts here; Pango's fontconfig work runs on the calling thread
// instead, and everything else starts as asked.
extern "C" GThread* g_thread_new(const gchar* name, GThreadFunc func, gpointer data) {
  if (name && IsFontconfigWork(name)) {
    RunPangoFontconfigWork(func, data);
    return CallingThread();
  }
  if (name && deferred_start_up && std::strcmp(name, kPangoFontconfigStartUp) == 0) {
    deferred_start_up->push_back({func, data});
    return CallingThread();
  }
  return StartThread(name, func, data);
}

// Pango sorts a fallback list for every size of every font and in every font map; the process
// keeps one list for each font instead.
extern "C" FcFontSet* FcFontSetSort(FcConfig* config, FcFontSet** sets, int count,
                                    FcPattern* pattern, FcBool trim, FcCharSet** coverage,
                                    FcResult* result) {
  using platform_fonts::FallbackLists;
  static const auto sort =
      platform_fonts::NextDefinition<FallbackLists::SortFunction>("FcFontSetSort");
  if (coverage) return sort(config, sets, count, pattern, trim, coverage, result);
  // Pango may still sort while the process exits, so the lists are never undone.
  static FallbackLists* const lists = new FallbackLists(sort);
  return lists->Sort(config, sets, count, pattern, trim, result);
}

namespace win_gdi {
namespace {

GObjectPtr<PangoFontMap> CreateFontMap() {
  // Pango's start-up then finds the configuration already made.
  FcConfig* config = platform_fonts::FontConfig();
  std::vector<DeferredWork> start_up;
  deferred_start_up = &start_up;
  GObjectPtr<PangoFontMap> map(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
  deferred_start_up = nullptr;
  for (const DeferredWork& work : start_up) work.work(work.data);
  if (map) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map.get()), config);
  return map;
}

}  // namespace

PangoFontMap* ThreadFontMap() {
  thread_local GObjectPtr<PangoFontMap> map;
  thread_local unsigned generation = 0;
  const unsigned current = FontGeneration().load();
  if (!map || generation != current) {
    map = CreateFontMap();
    generation = current;
  }
  return map.get();
}

}  // namespace win_gdi
