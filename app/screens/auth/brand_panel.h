#pragma once

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <string>

#include "platform/async/clock.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/linear_gradient.h"

namespace tessarel {

// The brand half of the sign-in and sign-up screens: a gradient with centred content in the colour that reads on
// it. Its text cross-fades over 500 ms on the Clock when it changes. Named "brand_panel"; its text "brand_text".
class BrandPanel : public Gtk::Overlay {
 public:
  static constexpr std::chrono::milliseconds kFade{500};

  BrandPanel(LinearGradient gradient, Color onGradient, int textSize);

  // The gradient of the sign-in theme: its primary colour to its primary container colour, top left to bottom
  // right.
  [[nodiscard]] static LinearGradient signInGradient();
  [[nodiscard]] static Color signInOnGradient();

  // Shows `text` at once.
  void setText(const std::string& text);
  // Fades the current text out and `text` in.
  void crossFadeTo(const std::string& text);
  [[nodiscard]] const std::string& text() const { return shown_; }
  [[nodiscard]] double textOpacity() const { return text_.get_opacity(); }
  // Above the text (an icon, for instance).
  [[nodiscard]] Gtk::Box& content() { return content_; }

 private:
  void step();
  void showText(const std::string& text);

  LinearGradient gradient_;
  Color onGradient_;
  int textSize_;
  Gtk::DrawingArea background_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 32};
  Gtk::Label text_;
  std::string shown_;
  std::string pending_;
  platform::Clock::TimePoint fadeStart_;
  platform::Timer fading_;
};

}  // namespace tessarel
