#pragma once

#include <gtkmm/eventbox.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

typedef struct _GdkFrameClock GdkFrameClock;

namespace tessarel {

// A rectangle in the window's logical coordinates.
struct OcclusionRect {
  double left = 0, top = 0, right = 0, bottom = 0;

  [[nodiscard]] bool isEmpty() const { return left >= right || top >= bottom; }
  [[nodiscard]] double width() const { return right - left; }
  [[nodiscard]] double height() const { return bottom - top; }
};

// Wraps a native embedded view (the child) and tells its owner whether anything of the window lies over the
// view's box or clips it away: a dialog in an overlay, a menu, a scrolled-away region. The child is not owned.
//
// It checks after every frame GTK draws for the window, and only then: no timer runs and no frame is requested
// for the check, so while nothing changes on screen nothing runs. The first check always reports; later ones
// report changes only. The check samples a grid of points of the visible part (from 2 x 2 to 8 x 8) and asks,
// for each, whether the frame is the front-most widget there.
class HtmlFrameOcclusion : public Gtk::EventBox {
 public:
  HtmlFrameOcclusion(Gtk::Widget& child, std::function<void(bool covered)> onOcclusionChanged);
  ~HtmlFrameOcclusion() override;

  // ceil(length / 48) + 1, within 2 .. 8.
  [[nodiscard]] static int sampleCount(double length);
  // The grid over `visible` shrunk by 1 on every side, row by row, edges and corners included; empty when the
  // shrunk rectangle has no area.
  [[nodiscard]] static std::vector<std::pair<double, double>> samplePoints(const OcclusionRect& visible);

  // None until the first check.
  [[nodiscard]] std::optional<bool> covered() const { return covered_; }
  // How many checks ran, for diagnostics.
  [[nodiscard]] int evaluations() const { return evaluations_; }

 protected:
  void on_realize() override;
  void on_unrealize() override;

 private:
  static void afterPaint(GdkFrameClock* clock, gpointer self);
  void evaluate();
  [[nodiscard]] OcclusionRect visibleRect(Gtk::Widget& toplevel);
  [[nodiscard]] bool frameIsTopMostAt(Gtk::Widget& toplevel, double x, double y);

  Gtk::Widget& child_;
  std::function<void(bool)> onOcclusionChanged_;
  std::optional<bool> covered_;
  GdkFrameClock* clock_ = nullptr;
  gulong afterPaintHandler_ = 0;
  int evaluations_ = 0;
};

}  // namespace tessarel
