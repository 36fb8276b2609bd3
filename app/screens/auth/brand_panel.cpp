/*
 * Paints a gradient behind a centred column and animates its text with a chain of one-shot timers.
 * `crossFadeTo` stores the new text and the start time, and `step` works out the opacity from the
 * time elapsed, then schedules itself until the fade is over. Because each step measures from the
 * start, late timers make the fade coarser but not longer.
 */
#include "app/screens/auth/brand_panel.h"

#include <algorithm>
#include <utility>

#include "shared/src/theme/color_scheme.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

LinearGradient BrandPanel::signInGradient() {
  const ColorScheme scheme = ColorScheme::tonalSpot(kDefaultSeedColor, Brightness::light);
  return {.colors = {scheme.primary, scheme.primaryContainer}, .begin = kTopLeft, .end = kBottomRight};
}

// Must use the same seed and brightness as `signInGradient`, or the text colour would no longer
// belong to the gradient.
Color BrandPanel::signInOnGradient() { return ColorScheme::tonalSpot(kDefaultSeedColor, Brightness::light).onPrimary; }

BrandPanel::BrandPanel(LinearGradient gradient, Color onGradient, int textSize)
    : gradient_(std::move(gradient)), onGradient_(onGradient), textSize_(textSize) {
  set_name("brand_panel");
  background_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    // The size is read at each draw, so the gradient follows the panel when it is resized.
    const PaintRect area{0, 0, static_cast<double>(background_.get_allocated_width()),
                         static_cast<double>(background_.get_allocated_height())};
    setGradientSource(cr, gradient_, area);
    cr->paint();
    return true;
  });
  add(background_);
  content_.set_halign(Gtk::ALIGN_CENTER);
  content_.set_valign(Gtk::ALIGN_CENTER);
  content_.set_margin_start(48);
  content_.set_margin_end(48);
  text_.set_name("brand_text");
  text_.set_line_wrap(true);
  text_.set_justify(Gtk::JUSTIFY_CENTER);
  // Packed from the end, so widgets that callers add to `content()` with `pack_start` stay above
  // the text.
  content_.pack_end(text_, false, false);
  add_overlay(content_);
  show_all();
}

void BrandPanel::setText(const std::string& text) {
  // Ends a running fade first; its next step would otherwise bring back the pending text and
  // change the opacity.
  fading_.cancel();
  text_.set_opacity(1);
  showText(text);
}

void BrandPanel::showText(const std::string& text) {
  // Keeps the plain text beside the markup, because `step` compares it with `pending_` to swap the
  // label once per fade.
  shown_ = text;
  text_.set_markup(textSpan(
      text, {.color = onGradient_, .points = static_cast<double>(textSize_), .weight = 700, .lineHeight = 1.4}));
}

void BrandPanel::crossFadeTo(const std::string& text) {
  pending_ = text;
  fadeStart_ = platform::Clock::current().now();
  step();
}

// The old text fades out in the first half, the new one in during the second.
void BrandPanel::step() {
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::current().now() - fadeStart_);
  // With 500 ms, `half` is 250: at 100 ms the old text has opacity 0.6, at 375 ms the new one has
  // 0.5.
  const double half = kFade.count() / 2.0;
  if (elapsed >= kFade) {
    setText(pending_);
    return;
  }
  if (elapsed.count() < half) {
    text_.set_opacity(1 - elapsed.count() / half);
  } else {
    if (shown_ != pending_) showText(pending_);
    text_.set_opacity((elapsed.count() - half) / half);
  }
  // About one frame apart, the last one exactly at the end.
  const auto next = std::min(std::chrono::milliseconds(16), kFade - elapsed);
  fading_ = platform::Clock::current().timer(next, [this] { step(); });
}

}  // namespace tessarel
