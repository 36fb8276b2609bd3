/*
 * Builds the small coloured tags for an issue's type, priority and status, and holds the rules
 * that turn a value into its label and colours. Each badge makes its labels once in the
 * constructor and registers a theme follower that writes the markup and decoration. The value is
 * captured in that follower, so showing another value takes a new badge. The label and colour
 * rules are static functions without state, so they can be used without a widget. Translucent text
 * colours are flattened against the fill and the surface before they go into markup.
 */
#include "hub/widgets/issue_badges.h"

#include <glibmm/ustring.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "hub/widgets/issue_type_style.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::BoxDecoration;
using tessarel::Color;
using tessarel::ProcessingStatus;
using tessarel::SpanStyle;
using tessarel::ThemeData;

// Works byte by byte. The unsigned char parameter matters, because toupper is undefined for
// negative values, which the bytes of non-ASCII UTF-8 text can be as plain char.
std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

void pad(Gtk::Widget& widget, int horizontal, int vertical) {
  widget.set_margin_start(horizontal);
  widget.set_margin_end(horizontal);
  widget.set_margin_top(vertical);
  widget.set_margin_bottom(vertical);
}

// A badge of one label: named `name`, the label "<name>_label", sized to its text.
void holdLabel(tessarel::DecoratedBox& badge, Gtk::Label& label, const std::string& name) {
  badge.set_name(name);
  badge.set_halign(Gtk::ALIGN_START);
  badge.set_valign(Gtk::ALIGN_CENTER);
  pad(label, 6, 2);
  label.set_name(name + "_label");
  badge.add(label);
}

// The label's text in the foreground over the badge's fill, which Pango cannot blend itself.
std::string badgeText(const ThemeData& theme, const std::string& text, const BadgeColors& colors, double fontSize) {
  // The order of blending counts: the fill goes over the surface first, then the text colour over
  // that result, so the text matches what is really behind it.
  return tessarel::textSpan(
      text, SpanStyle{.color = colors.foreground.over(colors.background.over(theme.colorScheme.surface)),
                      .points = pointsOf(fontSize),
                      .weight = 500});
}

}  // namespace

// Keeps the low 24 colour bits and puts the new alpha in the top byte: 0xFF336699 with alpha 30
// becomes 0x1E336699. The clamp comes before the shift, as 256 would otherwise lose its only set
// bit and turn fully transparent.
Color withAlpha(Color color, int alpha) {
  return Color{(color.argb & 0x00FFFFFFu) | (static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24)};
}

TypeBadge::TypeBadge(tessarel::LineItemType type) : DecoratedBox(BoxDecoration{}) {
  set_name("type_badge");
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  pad(row_, 6, 2);
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  row_.pack_start(label_, Gtk::PACK_SHRINK);
  label_.set_name("type_badge_label");
  add(row_);
  // An owned string, so the follower's copy stays valid for as long as the badge is restyled.
  const std::string name(type.toJson());
  tessarel::followScreenTheme(*this, [this, type, name](const ThemeData& theme) {
    // The type's colour depends on its name alone; the theme comes in only through the decoration
    // below.
    const Color color = IssueTypeStyle::colorFor(name);
    icon_.set_markup(tessarel::materialIconMarkup(IssueTypeStyle::iconFor(name), 12, color));
    label_.set_markup(tessarel::textSpan(upper(IssueTypeStyle::labelFor(type)),
                                         SpanStyle{.color = color, .points = pointsOf(10), .weight = 600}));
    setDecoration(tessarel::dec(theme).tintedSurface(
        color, {.borderAlpha = 120 / 255.0, .fillAlpha = 38 / 255.0, .radius = tessarel::AppShape::xsBorder}));
  });
}

// Only the case is evened out: "high" gives "HIGH", while " high" with a space, "P1" and an empty
// string give none.
std::optional<std::string> PriorityBadge::presetOf(const std::optional<std::string>& priority) {
  if (!priority) return std::nullopt;
  std::string value = upper(*priority);
  if (value == "LOW" || value == "MEDIUM" || value == "HIGH") return value;
  return std::nullopt;
}

std::string PriorityBadge::labelFor(const std::optional<std::string>& priority) {
  if (!priority || priority->empty()) return "No priority";
  const std::optional<std::string> preset = presetOf(priority);
  // An optional without a value equals none of these literals, so a custom priority such as "P1"
  // falls through to the last line unchanged.
  if (preset == "LOW") return "Low";
  if (preset == "MEDIUM") return "Medium";
  if (preset == "HIGH") return "High";
  return *priority;
}

// Three cases: no priority gets a faint neutral pair, a preset its palette colour, and any other
// text a stronger neutral pair.
BadgeColors PriorityBadge::colorsFor(const ThemeData& theme, const std::optional<std::string>& priority) {
  const auto& scheme = theme.colorScheme;
  if (!priority || priority->empty()) return {scheme.surfaceContainer, withAlpha(scheme.onSurface, 140)};
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme);
  const std::optional<std::string> preset = presetOf(priority);
  std::optional<Color> foreground;
  if (preset == "HIGH") foreground = palette.red;
  if (preset == "MEDIUM") foreground = palette.amber;
  if (preset == "LOW") foreground = palette.emerald;
  // The fill is the text colour itself at alpha 30 of 255, about 12 percent, so the two share one
  // hue.
  if (foreground) return {withAlpha(*foreground, 30), *foreground};
  return {scheme.surfaceContainerHigh, withAlpha(scheme.onSurface, 200)};
}

PriorityBadge::PriorityBadge(std::optional<std::string> priority, double fontSize, std::function<void()> onTap)
    : DecoratedBox(BoxDecoration{}), onTap_(std::move(onTap)) {
  holdLabel(*this, label_, "priority_badge");
  // Button events are asked for only with an action; a badge without one is for display.
  if (onTap_) add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  tessarel::followScreenTheme(*this, [this, priority, fontSize](const ThemeData& theme) {
    const BadgeColors colors = colorsFor(theme, priority);
    const bool none = !priority || priority->empty();
    const std::string text = badgeText(theme, labelFor(priority), colors, fontSize);
    // The italic tags go around the finished span, so badgeText treats both cases alike.
    label_.set_markup(none ? "<i>" + text + "</i>" : text);
    setDecoration(tessarel::dec(theme).solidSurface(colors.background, tessarel::AppShape::xsBorder));
  });
}

// Without an action, or for another button, the event goes on to the parent. True keeps a handled
// click from also reaching the widget around the badge.
bool PriorityBadge::on_button_release_event(GdkEventButton* event) {
  if (!onTap_ || event->button != 1) return false;
  onTap_();
  return true;
}

std::string StatusBadge::labelFor(std::optional<ProcessingStatus> status) {
  if (!status) return "Unknown";
  switch (*status) {
    case ProcessingStatus::notStarted:
      return "Not Started";
    case ProcessingStatus::backlog:
      return "Backlog";
    case ProcessingStatus::inProgress:
      return "In Progress";
    case ProcessingStatus::succeeded:
      return "Done";
    case ProcessingStatus::errored:
      return "Error";
    case ProcessingStatus::draft:
      return "Draft";
    case ProcessingStatus::queued:
      return "Queued";
    case ProcessingStatus::cancelled:
      return "Cancelled";
    case ProcessingStatus::underReview:
      return "Under Review";
    case ProcessingStatus::approved:
      return "Approved";
    case ProcessingStatus::submitted:
      return "Submitted";
    case ProcessingStatus::rejected:
      return "Rejected";
    case ProcessingStatus::archived:
      return "Archived";
    case ProcessingStatus::todayActive:
      return "Today";
    // Because of this default, a status newly added to the enum compiles without a case and reads
    // "Unknown" until one is written.
    default:
      return "Unknown";
  }
}

// Fewer statuses are listed here than in labelFor: submitted and rejected have labels of their own
// but take the neutral pair through the default.
BadgeColors StatusBadge::colorsFor(const ThemeData& theme, std::optional<ProcessingStatus> status) {
  const auto& scheme = theme.colorScheme;
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme);
  const auto tinted = [](Color color) { return BadgeColors{withAlpha(color, 30), color}; };
  const BadgeColors neutral{scheme.surfaceContainer, withAlpha(scheme.onSurface, 160)};
  if (!status) return neutral;
  switch (*status) {
    case ProcessingStatus::notStarted:
      return {scheme.surfaceContainer, withAlpha(scheme.onSurface, 180)};
    case ProcessingStatus::backlog:
      return tinted(palette.indigo);
    case ProcessingStatus::inProgress:
      return tinted(palette.blue);
    case ProcessingStatus::succeeded:
    case ProcessingStatus::approved:
      return tinted(palette.emerald);
    // An error uses the theme's own error pair and not a tint from the palette.
    case ProcessingStatus::errored:
      return {scheme.errorContainer, scheme.onErrorContainer};
    case ProcessingStatus::draft:
      return {scheme.surfaceContainerHighest, withAlpha(scheme.onSurface, 180)};
    case ProcessingStatus::queued:
      return tinted(palette.amber);
    case ProcessingStatus::cancelled:
    case ProcessingStatus::archived:
      return {scheme.surfaceContainerHighest, withAlpha(scheme.onSurface, 160)};
    case ProcessingStatus::underReview:
      return tinted(palette.violet);
    case ProcessingStatus::todayActive:
      return tinted(palette.orange);
    default:
      return neutral;
  }
}

StatusBadge::StatusBadge(std::optional<ProcessingStatus> status, double fontSize) : DecoratedBox(BoxDecoration{}) {
  holdLabel(*this, label_, "status_badge");
  // Status and size are captured by value, so the follower needs nothing from the caller after
  // construction.
  tessarel::followScreenTheme(*this, [this, status, fontSize](const ThemeData& theme) {
    const BadgeColors colors = colorsFor(theme, status);
    label_.set_markup(badgeText(theme, labelFor(status), colors, fontSize));
    setDecoration(BoxDecoration{.color = colors.background, .radius = tessarel::AppShape::xsBorder});
  });
}

}  // namespace cadix
