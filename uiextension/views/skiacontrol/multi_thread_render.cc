// MultiThreadRender: the tiled drawing of large bitmaps on a small worker pool.
#include "uiextension/views/skiacontrol/multi_thread_render.h"

#include <math.h>

#include <algorithm>
#include <future>
#include <utility>

#include "SkMatrix.h"
#include "SkPath.h"
#include "SkRegion.h"
#include "base/lambda_closure.h"
#include "base/location.h"
#include "uiextension/views/skiacontrol/canvas_over_bitmap.h"
#include "uiextension/views/skiacontrol/observable_util.h"

namespace uiext {
namespace {

// The clip and matrix of a canvas as they stand, taken on the thread that draws on it, so that
// workers never read a canvas in use.
class CanvasStateSnapshot : public SkCanvas::ClipVisitor {
 public:
  // The base class calls back into clipRect and clipPath during replayClips, before the
  // constructor returns. By then matrix_ and clips_ are already constructed, so the callbacks can
  // append to the list.
  explicit CanvasStateSnapshot(const SkCanvas& canvas) : matrix_(canvas.getTotalMatrix()) {
    canvas.replayClips(this);
  }

  void clipRect(const SkRect& rect, SkRegion::Op op, bool antialias) override {
    clips_.push_back({true, rect, SkPath(), op, antialias});
  }
  void clipPath(const SkPath& path, SkRegion::Op op, bool antialias) override {
    clips_.push_back({false, SkRect::MakeEmpty(), path, op, antialias});
  }

  // Saves the canvas (over the same pixels) and gives it this clip and matrix.
  void SaveAndApplyTo(SkCanvas* canvas) const {
    canvas->save();
    // Skia replays clips in device coordinates, so they must go in under an identity matrix. With
    // a translation of 10 still set, a clip recorded at 10..60 would land at 20..70. The drawing
    // matrix therefore comes last.
    canvas->resetMatrix();
    // The order of the list matters, since each clip is combined by its operation with the result
    // of those before it.
    for (const Clip& clip : clips_) {
      if (clip.is_rect) {
        canvas->clipRect(clip.rect, clip.op, clip.antialias);
      } else {
        canvas->clipPath(clip.path, clip.op, clip.antialias);
      }
    }
    canvas->setMatrix(matrix_);
  }

 private:
  struct Clip {
    bool is_rect;
    SkRect rect;
    SkPath path;
    SkRegion::Op op;
    bool antialias;
  };

  SkMatrix matrix_;
  std::vector<Clip> clips_;
};

bool IsWhole(SkScalar value) { return value == floorf(value); }

// Tiles whose device edges fall on whole pixels write disjoint pixels; others could share an
// anti-aliased edge pixel between two threads.
bool TilesOnWholePixels(const SkMatrix& matrix, const std::vector<SkRect>& tiles) {
  // Tests the mapped edges, not the tile's own: an edge at 50 under a scale of 1.25 lands on 62.5,
  // and the tiles on both sides of it would touch pixel column 62. One such edge rejects the whole
  // set.
  for (const SkRect& tile : tiles) {
    SkRect device;
    matrix.mapRect(&device, tile);
    if (!IsWhole(device.fLeft) || !IsWhole(device.fTop) || !IsWhole(device.fRight) ||
        !IsWhole(device.fBottom)) {
      return false;
    }
  }
  return true;
}

void DrawTile(SkCanvas* canvas, const SkBitmap& bitmap, const SkRect& src, const SkRect& dst,
              const SkPaint& paint) {
  // The fast constraint lets filtering read bitmap pixels just outside src, so neighbouring tiles
  // can blend across their common seam instead of stopping at it.
  canvas->drawBitmapRect(bitmap, src, dst, &paint, SkCanvas::kFast_SrcRectConstraint);
}

}  // namespace

AutoComplte::AutoComplte(std::function<void()> done) : done_(std::move(done)) {}

AutoComplte::~AutoComplte() {
  // An empty callable is skipped, as calling it would throw from a destructor.
  if (done_) done_();
}

MultiThreadRender* MultiThreadRender::GetInstance() {
  return cr_base::Singleton<MultiThreadRender>::get();
}

MultiThreadRender::MultiThreadRender() = default;

MultiThreadRender::~MultiThreadRender() { Shutdown(); }

std::vector<SkRect> MultiThreadRender::SplitRect(const SkRect& rect, int columns, int rows) {
  std::vector<SkRect> tiles;
  if (columns <= 0 || rows <= 0) return tiles;
  const SkScalar tile_width = rect.width() / static_cast<SkScalar>(columns);
  const SkScalar tile_height = rect.height() / static_cast<SkScalar>(rows);
  tiles.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      // Both the start and the size are rounded. For 0..101 in two columns the width is 50.5: the
      // first tile runs 0..51, the second starts at 51 and would end at 102, which the clamp cuts
      // to 101.
      const SkScalar left = roundf(rect.fLeft + static_cast<SkScalar>(i) * tile_width);
      const SkScalar top = roundf(rect.fTop + static_cast<SkScalar>(j) * tile_height);
      tiles.push_back(SkRect::MakeLTRB(left, top, std::min(left + roundf(tile_width), rect.fRight),
                                       std::min(top + roundf(tile_height), rect.fBottom)));
    }
  }
  return tiles;
}

void MultiThreadRender::EnsurePool() {
  if (pool_) return;
  // One thread fewer than there are tiles, because the calling thread draws tile 0 itself: three
  // threads for four tiles.
  pool_ = new cr_base::SequencedWorkerPool(static_cast<size_t>(tile_count_ - 1),
                                           "SkiaMultiThreadRenderPool.");
  // The size of this vector is also the bound FindOrCreateWorkerCanvas checks slots against, so
  // before this call every slot yields null.
  worker_canvases_.resize(static_cast<size_t>(tile_count_ - 1));
}

SkCanvas* MultiThreadRender::GetWorkerCanvas(int slot, uifw::CPaintManagerUI* pm) {
  // The map entry keeps the canvas alive after the temporary shared pointer is gone. The raw
  // pointer is good until that entry is rebuilt, forgotten with its window or cleared by Shutdown.
  return FindOrCreateWorkerCanvas(slot, pm).get();
}

std::shared_ptr<SkCanvas> MultiThreadRender::FindOrCreateWorkerCanvas(int slot,
                                                                      uifw::CPaintManagerUI* pm) {
  if (slot < 0 || static_cast<size_t>(slot) >= worker_canvases_.size() || pm == nullptr ||
      pm->GetOffscreenBits() == nullptr) {
    return nullptr;
  }
  auto& canvases = worker_canvases_[static_cast<size_t>(slot)];
  auto found = canvases.find(pm);
  if (found != canvases.end()) {
    // A cached canvas is reused only while its stamp equals the window's current one; otherwise it
    // refers to outdated off-screen pixels and is dropped for a new one.
    if (found->second.stamp == CurrentWindowCanvasStamp(pm)) return found->second.canvas;
    canvases.erase(found);
  }

  WorkerCanvas entry;
  entry.canvas = CreateWindowCanvas(pm, &entry.stamp);
  if (!entry.canvas) return nullptr;
  // One handler serves all slots of a window and later rebuilds too; without this check each new
  // canvas would add another to the root.
  if (!windows_with_handler_.contains(pm)) {
    // Without a root nothing would ever drop the canvases, so none is kept.
    if (!observable_util::AddRootDestroyHandler(pm, [this, pm] {
          // The window is also taken out of the set, so that a later window at the same address
          // registers a handler again.
          ForgetWindow(pm);
          windows_with_handler_.erase(pm);
        })) {
      return nullptr;
    }
    windows_with_handler_.insert(pm);
  }
  // Copied before the move below, which leaves entry.canvas empty.
  std::shared_ptr<SkCanvas> canvas = entry.canvas;
  canvases[pm] = std::move(entry);
  return canvas;
}

void MultiThreadRender::MultiPaintImage(SkCanvas* canvas, const SkBitmap& bitmap, const SkRect& src,
                                        const SkRect& dst, const SkPaint& paint,
                                        uifw::CPaintManagerUI* pm) {
  // Must precede the loop, as no slot exists until the pool has been set up.
  EnsurePool();
  std::vector<std::shared_ptr<SkCanvas>> workers;
  for (int slot = 0; slot < tile_count_ - 1; ++slot) {
    // Null results are kept as placeholders, so that workers[i] still belongs to tile i + 1.
    workers.push_back(FindOrCreateWorkerCanvas(slot, pm));
  }
  PaintTiles(canvas, workers, bitmap, src, dst, paint);
}

void MultiThreadRender::PaintTiles(SkCanvas* canvas,
                                   const std::vector<std::shared_ptr<SkCanvas>>& workers,
                                   const SkBitmap& bitmap, const SkRect& src, const SkRect& dst,
                                   const SkPaint& paint) {
  // Both rectangles are split by the same grid, so equal indexes pair a source tile with its
  // destination.
  const std::vector<SkRect> src_tiles = SplitRect(src, columns_, rows_);
  const std::vector<SkRect> dst_tiles = SplitRect(dst, columns_, rows_);
  if (!TilesOnWholePixels(canvas->getTotalMatrix(), dst_tiles)) {
    DrawTile(canvas, bitmap, src, dst, paint);
    return;
  }
  // Needed here as well, since this method can be called without going through MultiPaintImage.
  EnsurePool();

  // The promise lives with the completion, so the last tile never touches the caller's stack.
  auto all_done = std::make_shared<std::promise<int>>();
  std::future<int> waiting = all_done->get_future();
  // The local pointer and each pending task hold one reference; with three tasks posted, the
  // promise is fulfilled at the fourth release. A refused task gives its reference back when its
  // closure is destroyed.
  auto completion = std::make_shared<AutoComplte>([all_done] { all_done->set_value(1); });
  // Taken before the first task is posted and before this thread draws. The tasks refer to it, and
  // to the paint, bitmap and tile lists, on this stack frame, which the wait at the end keeps
  // alive.
  const CanvasStateSnapshot state(*canvas);

  for (size_t tile = 1; tile < static_cast<size_t>(tile_count_); ++tile) {
    std::shared_ptr<SkCanvas> worker = tile <= workers.size() ? workers[tile - 1] : nullptr;
    bool posted = false;
    if (worker) {
      posted = pool_->PostTask(
          cr_base::Location("MultiThreadRender::MultiPaintImage", "uiextension/views/skiacontrol",
                            199, cr_base::GetProgramCounter()),
          cr_base::LambdaClosure(
              [worker, tile, completion, &state, &paint, &bitmap, &src_tiles, &dst_tiles] {
                const SkPaint tile_paint(paint);
                state.SaveAndApplyTo(worker.get());
                DrawTile(worker.get(), bitmap, src_tiles[tile], dst_tiles[tile], tile_paint);
                // Balances the save in SaveAndApplyTo, so that the cached canvas carries no clip
                // or matrix into its next draw.
                worker->restore();
              }));
    }
    // A tile that no worker can take is drawn here, so that the image is never left partial.
    if (!posted) DrawTile(canvas, bitmap, src_tiles[tile], dst_tiles[tile], paint);
  }

  // Drawn after posting, so that this thread works alongside the workers instead of before them.
  DrawTile(canvas, bitmap, src_tiles[0], dst_tiles[0], paint);
  // The local reference must go before the wait; held any longer, it would keep the promise
  // unfulfilled and this thread would wait forever.
  completion.reset();
  waiting.wait();
}

void MultiThreadRender::Shutdown() {
  // The pool is stopped before the canvases are dropped. A task holds a shared pointer to its
  // canvas, so clearing the maps does not destroy one that is still in use.
  if (pool_) pool_->Shutdown();
  worker_canvases_.clear();
  windows_with_handler_.clear();
  // A pool that was shut down takes no more tasks; the next tiled draw makes a new one.
  pool_ = nullptr;
}

void MultiThreadRender::ForgetWindow(uifw::CPaintManagerUI* pm) {
  // Erasing an absent key does nothing, so slots that never had a canvas for this window need no
  // check.
  for (auto& canvases : worker_canvases_) canvases.erase(pm);
}

}  // namespace uiext
