#pragma once

#include <gtkmm/drawingarea.h>

#include "platform/async/clock.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/frame_animation.h"

namespace tessarel {

struct ColorScheme;

// The divider of a resizable split view (named "resizable_divider"): a bar 4 thick while dragged or hovered, else 1,
// across the space the split view gives it, centred, with corners of 4; the primary colour while dragged, the
// primary colour at 50 % while only hovered, else the divider colour (the scheme's outline variant). Changes of
// thickness and colour animate over 150 ms on the frame clock, timed by Clock::current().
class ResizableDivider : public Gtk::DrawingArea {
 public:
  static constexpr platform::Clock::Duration kAnimation{150};

  // Drawn in its first state at once.
  ResizableDivider(Gtk::Orientation axis, const ColorScheme& scheme, bool dragged = false, bool highlighted = false);

  void setState(bool dragged, bool highlighted);

  // Where the bar is heading.
  [[nodiscard]] double targetThickness() const { return toThickness_; }
  [[nodiscard]] Color targetColor() const { return toColor_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  [[nodiscard]] double thicknessFor(bool dragged, bool highlighted) const;
  [[nodiscard]] Color colorFor(bool dragged, bool highlighted) const;

  Gtk::Orientation axis_;
  Color primary_;
  Color divider_;
  double fromThickness_ = 1;
  double toThickness_ = 1;
  Color fromColor_;
  Color toColor_;
  FrameAnimation animation_;
};

// The divider for one state.
[[nodiscard]] ResizableDivider* buildResizableDivider(Gtk::Orientation axis, bool dragged, bool highlighted,
                                                      const ColorScheme& scheme);

}  // namespace tessarel
