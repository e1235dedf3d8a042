// MultiThreadRender: draws one large bitmap draw as a 2 x 2 grid of tiles, three of them on a
// worker pool, each worker with its own canvas over the same window pixels.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "SkBitmap.h"
#include "SkCanvas.h"
#include "SkPaint.h"
#include "SkRect.h"
#include "base/memory/ref_counted.h"
#include "base/memory/singleton.h"
#include "base/threading/sequenced_worker_pool.h"
#include "uiextension/views/skiacontrol/canvas_over_bitmap.h"
#include "uiframework/core/paint_manager.h"

namespace uiext {

// Runs its callable when it is destroyed: shared by the tiles of one draw, the last release
// tells the waiting caller that every tile is done.
class AutoComplte {
 public:
  explicit AutoComplte(std::function<void()> done);
  AutoComplte(const AutoComplte&) = delete;
  AutoComplte& operator=(const AutoComplte&) = delete;
  ~AutoComplte();

 private:
  std::function<void()> done_;
};

class MultiThreadRender {
 public:
  MultiThreadRender(const MultiThreadRender&) = delete;
  MultiThreadRender& operator=(const MultiThreadRender&) = delete;

  static MultiThreadRender* GetInstance();

  // Tile (column i, row j) at index columns x j + i: left and top rounded, the rounded tile
  // size, right and bottom clamped to the rectangle's.
  static std::vector<SkRect> SplitRect(const SkRect& rect, int columns, int rows);

  // Creates the pool (tile count - 1 threads) and one worker canvas map per thread, once.
  void EnsurePool();

  // Worker slot 0..2's canvas over pm's off-screen pixels; rebuilt when the off-screen bitmap
  // changed. Null when the window has no off-screen pixels. Calling thread only.
  SkCanvas* GetWorkerCanvas(int slot, uifw::CPaintManagerUI* pm);

  // Draws the bitmap's src into dst on canvas as 4 tiles, tiles 1..3 on the workers with the
  // canvas's clip and matrix as they stand now; returns when every tile is drawn.
  void MultiPaintImage(SkCanvas* canvas, const SkBitmap& bitmap, const SkRect& src,
                       const SkRect& dst, const SkPaint& paint, uifw::CPaintManagerUI* pm);

  // The tiles of MultiPaintImage with the given worker canvases (workers[i] for tile i + 1, over
  // the same pixels as canvas): tile 0 here, the others on the pool, or here when a worker
  // canvas is missing or the pool refuses the task. Edges that are not on whole device pixels
  // could be written by two threads, so such draws are made whole here.
  void PaintTiles(SkCanvas* canvas, const std::vector<std::shared_ptr<SkCanvas>>& workers,
                  const SkBitmap& bitmap, const SkRect& src, const SkRect& dst,
                  const SkPaint& paint);

  // Shuts the pool down (from the thread that made it) and forgets every worker canvas.
  void Shutdown();

 private:
  friend struct cr_base::DefaultSingletonTraits<MultiThreadRender>;

  struct WorkerCanvas {
    std::shared_ptr<SkCanvas> canvas;
    WindowCanvasStamp stamp;
  };

  MultiThreadRender();
  ~MultiThreadRender();

  // The worker canvas shared with the tasks that draw on it.
  std::shared_ptr<SkCanvas> FindOrCreateWorkerCanvas(int slot, uifw::CPaintManagerUI* pm);
  // Drops pm's canvases from every worker slot.
  void ForgetWindow(uifw::CPaintManagerUI* pm);

  const int tile_count_ = 4;
  const int columns_ = 2;
  const int rows_ = 2;
  std::vector<std::map<uifw::CPaintManagerUI*, WorkerCanvas>> worker_canvases_;
  cr_base::scoped_refptr<cr_base::SequencedWorkerPool> pool_;
  // Windows whose root carries the handler that drops their worker canvases.
  std::set<uifw::CPaintManagerUI*> windows_with_handler_;
};

}  // namespace uiext
