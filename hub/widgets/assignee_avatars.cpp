/*
 * Builds the assignee views from a list of users: overlapping circles, and a line of text beside
 * them. The width and text helpers depend only on their arguments, and the widgets call them while
 * they are constructed, so a changed list needs a new widget. Later theme callbacks redo only
 * markup and decoration from the values captured then. The stack's requested width and its child
 * positions both rest on a step of 0.55 diameters, so the two must change together.
 */
#include "hub/widgets/assignee_avatars.h"

#include <algorithm>
#include <cmath>

#include "hub/utils/user_display_name.h"
#include "hub/widgets/issue_badges.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::BoxBorder;
using tessarel::BoxDecoration;
using tessarel::SpanStyle;
using tessarel::ThemeData;

constexpr const char* kFallbackName = "unknown";

}  // namespace

// Five assignees at radius 10 with three shown give three steps of 11 (two between the avatars,
// one to the "+2" bubble) plus 20, so 53; two assignees give 31. Zero returns early because
// visible - 1 is unsigned and would wrap.
double avatarStackWidth(std::size_t count, double radius, std::size_t shown) {
  const double diameter = 2 * radius;
  if (count == 0) return diameter;
  const std::size_t visible = std::min(shown, count);
  const double steps = static_cast<double>(visible - 1) + (count > visible ? 1 : 0);
  return steps * 0.55 * diameter + diameter;
}

std::string assigneeTooltip(const AssigneeList& assignees) {
  std::string text;
  for (const auto& user : assignees) {
    if (!text.empty()) text += ", ";
    // A null entry is not skipped: it appears as "unknown", so the names listed match the number
    // of assignees.
    text += userDisplayName(user.get(), kFallbackName);
  }
  return text;
}

std::string assigneeInlineText(const AssigneeList& assignees) {
  if (assignees.empty()) return "Unassigned";
  std::string text = userDisplayName(assignees.front().get(), kFallbackName);
  if (assignees.size() > 1) text += " +" + std::to_string(assignees.size() - 1);
  return text;
}

// The text and radius are captured by value because the callback rebuilds the markup from them for
// each theme. The unassigned kind ignores the text and draws an icon of size radius instead.
RingedBubble::RingedBubble(Kind kind, std::string text, double radius) : DecoratedBox(BoxDecoration{.circle = true}) {
  const int diameter = static_cast<int>(std::lround(2 * radius));
  set_size_request(diameter, diameter);
  text_.set_halign(Gtk::ALIGN_CENTER);
  pack_start(text_, true, true);
  tessarel::followScreenTheme(*this, [this, kind, text, radius](const ThemeData& theme) {
    const auto& scheme = theme.colorScheme;
    switch (kind) {
      case Kind::avatar:
        text_.set_markup(tessarel::textSpan(
            text, SpanStyle{.color = scheme.onPrimaryContainer, .points = pointsOf(0.8 * radius), .weight = 600}));
        // The border takes the surface colour, so an avatar that overlaps its neighbour looks cut
        // out from it.
        setDecoration(
            BoxDecoration{.color = scheme.primaryContainer, .border = BoxBorder{scheme.surface, 1.5}, .circle = true});
        break;
      case Kind::overflow:
        text_.set_markup(tessarel::textSpan(
            text, SpanStyle{.color = scheme.onSurfaceVariant, .points = pointsOf(0.75 * radius), .weight = 600}));
        setDecoration(BoxDecoration{
            .color = scheme.surfaceContainerHighest, .border = BoxBorder{scheme.surface, 1.5}, .circle = true});
        break;
      case Kind::unassigned:
        text_.set_markup(tessarel::materialIconMarkup("person_add_alt", static_cast<int>(radius),
                                                      withAlpha(scheme.onSurface, 140).over(scheme.surface)));
        setDecoration(BoxDecoration{.border = BoxBorder{withAlpha(scheme.outline, 120), 1}, .circle = true});
        break;
    }
  });
}

AssigneeAvatarStack::AssigneeAvatarStack(const AssigneeList& assignees, double radius, std::size_t shown) {
  set_name("assignee_avatar_stack");
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  const double diameter = 2 * radius;
  set_size_request(static_cast<int>(std::lround(avatarStackWidth(assignees.size(), radius, shown))),
                   static_cast<int>(std::lround(diameter)));
  // Nobody gets one circle at the origin, matching the single diameter that avatarStackWidth
  // returns for zero.
  if (assignees.empty()) {
    auto* bubble = Gtk::make_managed<RingedBubble>(RingedBubble::Kind::unassigned, "", radius);
    bubble->set_name("assignee_unassigned");
    put(*bubble, 0, 0);
    set_tooltip_text("Unassigned");
    return;
  }
  const double step = 0.55 * diameter;
  const std::size_t visible = std::min(shown, assignees.size());
  // Later children draw over earlier ones: the overlap order of the stack.
  for (std::size_t i = 0; i < visible; ++i) {
    auto* avatar =
        Gtk::make_managed<RingedBubble>(RingedBubble::Kind::avatar, userInitials(assignees[i].get()), radius);
    avatar->set_name("assignee_avatar");
    // Each position is rounded from the exact multiple, so rounding errors do not add up: at
    // radius 9 the step is 9.9 and the circles start at 0, 10 and 20.
    put(*avatar, static_cast<int>(std::lround(static_cast<double>(i) * step)), 0);
  }
  if (assignees.size() > visible) {
    auto* overflow = Gtk::make_managed<RingedBubble>(RingedBubble::Kind::overflow,
                                                     "+" + std::to_string(assignees.size() - visible), radius);
    overflow->set_name("assignee_overflow");
    // The bubble takes the next slot after the last avatar: at radius 10 with three shown it
    // starts at 33 and ends at 53, the requested width.
    put(*overflow, static_cast<int>(std::lround(static_cast<double>(visible) * step)), 0);
  }
  // The tooltip names the whole list, including the assignees that the overflow bubble only
  // counts.
  set_tooltip_text(assigneeTooltip(assignees));
}

AssigneeInline::AssigneeInline(const AssigneeList& assignees, double radius, std::optional<tessarel::TextStyle> style)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6) {
  set_name("assignee_inline");
  set_halign(Gtk::ALIGN_START);
  text_.set_name("assignee_inline_text");
  text_.set_ellipsize(Pango::ELLIPSIZE_END);
  text_.set_single_line_mode(true);
  text_.set_xalign(0);
  // With nobody assigned there is no stack, and the text alone says so.
  if (!assignees.empty()) {
    stack_ = std::make_unique<AssigneeAvatarStack>(assignees, radius);
    pack_start(*stack_, Gtk::PACK_SHRINK);
  }
  pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  tessarel::followScreenTheme(
      *this, [this, text = assigneeInlineText(assignees), none = assignees.empty(), style](const ThemeData& theme) {
        // Without a style from the caller, the body style is read from the theme inside the
        // callback, so it changes with the theme; a given style stays fixed.
        const tessarel::TextStyle shown = style.value_or(theme.textTheme.bodySmall);
        const tessarel::Color color = none ? withAlpha(theme.colorScheme.onSurface, 130).over(theme.colorScheme.surface)
                                           : theme.colorScheme.onSurface;
        const std::string markup = tessarel::styledText(text, shown, color);
        text_.set_markup(none ? "<i>" + markup + "</i>" : markup);
      });
}

}  // namespace cadix
