#pragma once

#include <gdkmm/pixbuf.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/stack.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/widgets/fitted_picture.h"

namespace tessarel {

class S3Object;

// A stored image: the record's bytes through S3ObjectLoader (memory, the file cache, else a download), decoded on
// the worker pool and, given a `decodeEdge`, scaled there so that its longer side is at most that many device pixels,
// so `draw` only paints a ready picture. Shows `placeholder` while loading or without a stored file, `errorView` when
// loading or decoding fails. Destroyed mid-load, it does nothing more. Main loop only.
class CachedS3Image : public Gtk::Stack {
 public:
  enum class Phase { loading, shown, failed, empty };

  CachedS3Image(std::shared_ptr<S3Object> object, PictureFit fit, Gtk::Widget* placeholder, Gtk::Widget* errorView,
                int decodeEdge = 0);
  ~CachedS3Image() override;

  [[nodiscard]] Phase phase() const { return phase_; }
  // The decoded picture, null until shown.
  [[nodiscard]] const Glib::RefPtr<Gdk::Pixbuf>& picture() const { return picture_; }
  // Called when the phase changes, after the page has switched.
  std::function<void()> onPhaseChanged;

 private:
  [[nodiscard]] platform::Future<void> load(std::shared_ptr<S3Object> object, int decodeEdge);
  void setPhase(Phase phase);

  PictureFit fit_;
  Gtk::DrawingArea area_;
  Phase phase_ = Phase::loading;
  Glib::RefPtr<Gdk::Pixbuf> picture_;
  platform::CancellationScope scope_;
};

// Decodes `bytes` and, for a positive `edge`, scales the picture down so that its longer side is at most `edge`.
// Throws std::runtime_error for bytes that are no image. Safe on a worker thread.
[[nodiscard]] Glib::RefPtr<Gdk::Pixbuf> decodeImageAtEdge(const std::vector<std::uint8_t>& bytes, int edge);

}  // namespace tessarel
