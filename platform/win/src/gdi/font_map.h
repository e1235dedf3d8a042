// The calling thread's Pango font map over the process's font configuration.
#pragma once

#include <pango/pango.h>

namespace win_gdi {

// Pango font maps are not thread-safe: each thread keeps its own, rebuilt when fonts are added.
// Its font matching runs on the calling thread: no helper thread is started for it.
PangoFontMap* ThreadFontMap();

}  // namespace win_gdi
