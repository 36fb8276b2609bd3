/*
 * Draws a proposal's card: a tinted frame around the caller's child, with an optional byline for
 * an override and an optional stamp at the top right. The visual state picks the frame's colours
 * and decides whether a stamp may appear. The stamp sizes itself from its label, and each time it
 * is mapped an animation moves value_, from which on_draw derives opacity and scale. Byline and
 * frame repaint through followScreenTheme callbacks, while the stamp reads the current theme as it
 * draws.
 */
#include "hub/shared/cadix/cadix_proposal_card.h"

#include <gtkmm/settings.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "hub/shared/cadix/cadix_theme.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/overlay_pass_through.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::BoxDecoration;
using tessarel::Color;
using tessarel::ThemeData;

// Room around the pill for its shadow and its landing scale; the card keeps this much more space above it.
constexpr double kStampPad = 8;
// This distance and the next are meant to the pill's edge; the widget's own edge lies kStampPad
// further out, which the card's constructor takes into account.
constexpr int kStampAboveCard = 10;
constexpr int kStampInFromRight = 8;
constexpr double kStampLabelPoints = 12;
constexpr double kStampLetterSpacing = 0.6;

std::string stampMarkup(const std::string& label, Color color) {
  return tessarel::textSpan(
      label, {.color = color, .points = kStampLabelPoints, .weight = 700, .letterSpacingPoints = kStampLetterSpacing});
}

// One coordinate of a cubic Bézier curve that runs from 0 to 1, with a and b as its two inner
// control values; it gives 0 for m = 0 and 1 for m = 1.
double cubicAt(double a, double b, double m) {
  return 3 * a * (1 - m) * (1 - m) * m + 3 * b * (1 - m) * m * m + m * m * m;
}

bool animationsEnabled() {
  const Glib::RefPtr<Gtk::Settings> settings = Gtk::Settings::get_default();
  // Where there is no settings object, animations count as on.
  return !settings || settings->property_gtk_enable_animations().get_value();
}

}  // namespace

// Proposed borrows the text colour of the AI chip, so card and chip match; set is neutral, and
// overridden uses the primary colour. The tints of 0.06 and 0.08 let the background show through.
CadixProposalCardColors cadixProposalCardColors(const ThemeData& theme, CadixProposalVisualState state) {
  const tessarel::ColorScheme& scheme = theme.colorScheme;
  switch (state) {
    case CadixProposalVisualState::proposed: {
      const Color ai = cadixChipColors(theme, CadixChipVariant::ai).text;
      return {.accent = ai, .fill = ai.withOpacity(0.06)};
    }
    case CadixProposalVisualState::set:
      return {.accent = scheme.outline, .fill = scheme.surfaceContainerLow};
    case CadixProposalVisualState::overridden:
      return {.accent = scheme.primary, .fill = scheme.primary.withOpacity(0.08)};
  }
  // Reached only by a value outside the enumerators; it gives default colours.
  return {};
}

// Eases along a Bézier curve whose horizontal position is the time. The time is known but the
// curve parameter is not, so it is found by bisection and then put into the vertical curve. For t
// = 0.310625 the first midpoint, 0.5, already fits and the result is 0.935.
double easeOutBack(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr double kA = 0.175, kB = 0.885, kC = 0.32, kD = 1.275;
  double start = 0, end = 1;
  for (int step = 0; step < 64; ++step) {
    const double midpoint = (start + end) / 2;
    // The horizontal curve only rises between 0 and 1, so an estimate below t means the parameter
    // lies in the upper half, and otherwise in the lower.
    const double estimate = cubicAt(kA, kC, midpoint);
    if (std::fabs(t - estimate) < 0.0001) return cubicAt(kB, kD, midpoint);
    (estimate < t ? start : end) = midpoint;
  }
  // Ends the search after 64 halvings even if the tolerance was not met.
  return cubicAt(kB, kD, (start + end) / 2);
}

CadixStampPose cadixStampPose(double t) {
  // Opacity follows time directly, while scale starts at 1.35 and ends at 1. The easing passes 1
  // on the way (about 1.084 near t = 0.58), so the stamp shrinks to about 0.97 before it settles.
  // The clamp keeps opacity valid for a t outside 0 to 1.
  return {.opacity = std::clamp(t, 0.0, 1.0), .scale = 1.35 - 0.35 * easeOutBack(t)};
}

CadixStampMark::CadixStampMark(std::string label)
    : label_(std::move(label)), landing_(*this, std::chrono::milliseconds(420), [this](double t) {
        value_ = t;
        queue_draw();
      }) {
  set_name("cadix_stamp_mark");
  set_halign(Gtk::ALIGN_END);
  set_valign(Gtk::ALIGN_START);
  measure();
  tessarel::followScreenTheme(*this, [this](const ThemeData&) {
    // A new theme can change the font and with it the size of the text, so the pill is measured
    // again before it is redrawn.
    measure();
    queue_draw();
  });
}

// Measures with a default colour, as colour does not affect the size. A text of 60 by 15 px gives
// a pill of 80 by 23 and, with the room around it, a request of 96 by 39. on_draw uses the same
// markup, so measured and drawn text agree.
void CadixStampMark::measure() {
  Glib::RefPtr<Pango::Layout> layout = create_pango_layout("");
  layout->set_markup(stampMarkup(label_, Color()));
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  pillWidth_ = width + 20;
  pillHeight_ = height + 8;
  set_size_request(static_cast<int>(std::ceil(pillWidth_ + 2 * kStampPad)),
                   static_cast<int>(std::ceil(pillHeight_ + 2 * kStampPad)));
}

void CadixStampMark::on_map() {
  Gtk::DrawingArea::on_map();
  // Each new appearance lands again; a rebuilt card keeps its stamp and its state.
  if (animationsEnabled()) {
    // Reset before the start, so that no frame shows the finished stamp left from the last time.
    value_ = 0;
    landing_.start();
  } else {
    // The final pose at once: full opacity at scale 1.
    value_ = 1;
  }
}

bool CadixStampMark::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const CadixStampPose pose = cadixStampPose(value_);
  const double centreX = get_allocated_width() / 2.0;
  const double centreY = get_allocated_height() / 2.0;
  cr->save();
  // Moves the origin to the centre first, so rotation and scale turn around the middle of the
  // pill; the shapes below are placed around (0, 0).
  cr->translate(centreX, centreY);
  cr->rotate(pose.rotation);
  cr->scale(pose.scale, pose.scale);
  // Pill, shadow and text are collected in a group and faded together. Faded one by one, the pill
  // would show through the text.
  cr->push_group();
  const Color shadow = theme.colorScheme.shadow;
  tessarel::paintBoxDecoration(
      cr, {.x = -pillWidth_ / 2, .y = -pillHeight_ / 2, .width = pillWidth_, .height = pillHeight_},
      BoxDecoration{.color = theme.colorScheme.primary,
                    .radius = tessarel::AppShape::pillBorder,
                    .shadows = {{.color = shadow.withOpacity(0.2), .offsetY = 2, .blurRadius = 4}}},
      tessarel::DecorationRaster::wholeShape);
  Glib::RefPtr<Pango::Layout> layout = create_pango_layout("");
  layout->set_markup(stampMarkup(label_, theme.colorScheme.onPrimary));
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  cr->move_to(-width / 2.0, -height / 2.0);
  layout->show_in_cairo_context(cr);
  cr->pop_group_to_source();
  // Has to come before restore(), which would bring back the earlier source in place of the group.
  cr->paint_with_alpha(pose.opacity);
  cr->restore();
  return true;
}

CadixOverrideByline::CadixOverrideByline(CadixOverrideBylineOptions options)
    : DecoratedBox(BoxDecoration{}), options_(std::move(options)) {
  set_name("cadix_override_byline");
  column_.set_margin_start(12);
  column_.set_margin_end(12);
  column_.set_margin_top(8);
  column_.set_margin_bottom(8);
  premise_.set_name("cadix_override_premise");
  premise_.set_halign(Gtk::ALIGN_START);
  premise_.set_xalign(0);
  premise_.set_line_wrap(true);
  column_.pack_start(premise_, Gtk::PACK_SHRINK);
  overridden_.set_name("cadix_override_label");
  byWhom_.set_name("cadix_override_who_when");
  line_.pack_start(overridden_, Gtk::PACK_SHRINK);
  line_.pack_start(byWhom_, Gtk::PACK_SHRINK);
  // Decided once, at construction: with a release action there is a button, otherwise a hint in
  // its place, so exactly one of release_ and hint_ is set.
  if (options_.onRelease) {
    release_ = std::make_unique<Gtk::Button>("Release");
    release_->set_name("cadix_override_release");
    release_->get_style_context()->add_class("flat");
    release_->signal_clicked().connect([this] {
      // Calls a copy, so the function stays alive while it runs even if it destroys this byline.
      if (auto release = options_.onRelease) release();
    });
    line_.pack_end(*release_, Gtk::PACK_SHRINK);
  } else {
    hint_ = std::make_unique<Gtk::Label>();
    hint_->set_name("cadix_override_release_hint");
    hint_->set_halign(Gtk::ALIGN_END);
    hint_->set_xalign(1);
    line_.pack_start(*hint_, Gtk::PACK_EXPAND_WIDGET);
  }
  column_.pack_start(line_, Gtk::PACK_SHRINK);
  add(column_);
  tessarel::followScreenTheme(*this, [this](const ThemeData& theme) {
    const tessarel::ColorScheme& scheme = theme.colorScheme;
    premise_.set_markup("<i>" + tessarel::textSpan("“" + options_.premise + "”", {.color = scheme.onSurface}) + "</i>");
    overridden_.set_markup(tessarel::textSpan("Overridden", {.color = scheme.primary, .points = 11, .weight = 600}));
    byWhom_.set_markup(
        tessarel::textSpan(options_.who + " · " + options_.when, {.color = scheme.onSurfaceVariant, .points = 10}));
    // Null when the button took its place.
    if (hint_) {
      hint_->set_markup(
          "<i>" + tessarel::textSpan(options_.releaseHint, {.color = scheme.onSurfaceVariant, .points = 10}) + "</i>");
    }
    setDecoration(BoxDecoration{.color = scheme.surface, .radius = tessarel::AppShape::smBorder});
  });
}

// Child and byline are packed but not owned; a null byline is left out. The frame, not the card
// itself, carries the decoration, so the space above it for the stamp stays unpainted.
CadixProposalCard::CadixProposalCard(CadixProposalVisualState state, Gtk::Widget& child,
                                     std::optional<std::string> stamp, CadixOverrideByline* byline)
    : frame_(BoxDecoration{}) {
  set_name("cadix_proposal_card");
  column_.set_margin_start(14);
  column_.set_margin_end(14);
  column_.set_margin_top(12);
  column_.set_margin_bottom(12);
  column_.pack_start(child, Gtk::PACK_SHRINK);
  if (byline) column_.pack_start(*byline, Gtk::PACK_SHRINK);
  frame_.add(column_);
  add(frame_);
  // A stamp given for a proposed card is ignored, as nothing has been decided yet.
  if (stamp && state != CadixProposalVisualState::proposed) {
    stamp_ = std::make_unique<CadixStampMark>(*stamp);
    // The stamp widget begins at the top of the card with its pill 8 px lower, and the frame
    // begins at 18, so the pill's upper edge is 10 px above the frame.
    frame_.set_margin_top(static_cast<int>(kStampPad) + kStampAboveCard);
    // The pill already sits kStampPad inside its widget, so only the rest of the wanted distance
    // becomes margin: 8 - 8 = 0. The max keeps the margin from going negative if the padding
    // grows.
    stamp_->set_margin_end(std::max(0, kStampInFromRight - static_cast<int>(kStampPad)));
    tessarel::addPassThroughOverlay(*this, *stamp_);
  }
  tessarel::followScreenTheme(*this, [this, state](const ThemeData& theme) {
    const CadixProposalCardColors colors = cadixProposalCardColors(theme, state);
    frame_.setDecoration(BoxDecoration{.color = colors.fill,
                                       .border = tessarel::BoxBorder{.color = colors.accent.withOpacity(0.5)},
                                       .radius = cadixCardRadius(theme)});
  });
}

}  // namespace cadix
