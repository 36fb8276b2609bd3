/*
 * Lays a drawn dot over a child widget and ties its visibility to the calibration stage. The
 * constructor sets up everything; afterwards the stage's provider shows or hides the dot, and a
 * theme change redraws it.
 */
#include "app/widgets/navigation/calibration_onboarding_dot.h"

#include <gtkmm/drawingarea.h>

#include <numbers>

#include "app/services/providers/calibration_stage_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/overlay_pass_through.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// The diameter, and how far the dot reaches past the child, both in pixels.
constexpr int kDot = 10;
constexpr int kBeyond = 2;

void setColor(const Cairo::RefPtr<Cairo::Context>& cr, Color color) {
  cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
}

}  // namespace

CalibrationOnboardingDot::CalibrationOnboardingDot(platform::ProviderContainer& container, Gtk::Widget& child) {
  // The overlay is as much larger as the dot reaches beyond the child, so that the dot is not clipped.
  child.set_margin_top(kBeyond);
  child.set_margin_end(kBeyond);
  add(child);
  dot_ = Gtk::make_managed<Gtk::DrawingArea>();
  dot_->set_name("calibration_onboarding_dot");
  dot_->set_size_request(kDot, kDot);
  dot_->set_halign(Gtk::ALIGN_END);
  dot_->set_valign(Gtk::ALIGN_START);
  // Without this a show_all() on a parent would reveal the dot whatever the stage is.
  dot_->set_no_show_all(true);
  dot_->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    constexpr double kBorder = 1.5;
    // A stroke lies half on each side of its path, so the radius is 5 - 0.75 = 4.25 and the
    // border's outer edge ends at 5, inside the area.
    cr->arc(kDot / 2.0, kDot / 2.0, kDot / 2.0 - kBorder / 2, 0, 2 * std::numbers::pi);
    setColor(cr, theme.colorScheme.error);
    // Keeps the path, which the stroke below draws again.
    cr->fill_preserve();
    cr->set_line_width(kBorder);
    setColor(cr, theme.colorScheme.surface);
    cr->stroke();
    return true;
  });
  followScreenTheme(*dot_, [this](const ThemeData&) { dot_->queue_draw(); });
  addPassThroughOverlay(*this, *dot_);
  platform::bindProvider(*this, container, calibrationStageProvider, [this](const CalibrationStage& stage) {
    dot_->set_visible(stage == CalibrationStage::notStarted);
  });
}

bool CalibrationOnboardingDot::dotShown() const { return dot_->get_visible(); }

}  // namespace tessarel
