/*
 * Builds the ticket badges so that their colours come from the theme at paint time instead of
 * being fixed at construction. Each constructor lays out its labels once and registers a callback
 * with followScreenTheme, which picks the colour from the semantic palette, writes the markup and
 * sets the box decoration. The severity and status badges share one helper for this; the type
 * badge, with an icon beside its text, does the same by itself.
 */
#include "app/screens/tickets/ticket_badges.h"

#include <functional>
#include <utility>

#include "app/screens/tickets/ticket_list_rules.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// One colour gives both parts: the fill at the tint's opacity and a border of width 1 at 0.55, so
// with a tint of 0.12 the border stays clearly stronger than the fill.
BoxDecoration tintOf(Color color, double tint, BorderRadius radius) {
  return BoxDecoration{
      .color = color.withOpacity(tint), .border = BoxBorder{color.withOpacity(0.55), 1}, .radius = radius};
}

// How a one-label badge looks: its text in its palette colour, on a tint of it.
struct LabelBadgeLook {
  std::string text;
  // A function rather than a colour, since the palette belongs to the theme and is known only when
  // the badge is painted.
  std::function<Color(const AppSemanticColors&)> color;
  int weight = 600;
  double tint = 0.12;
  BorderRadius radius;
};

// Holds `label` in `box` (named `name`, the label "<name>_label") and paints both in the screen's theme while they
// live.
void paintLabelBadge(DecoratedBox& box, Gtk::Label& label, const char* name, LabelBadgeLook look) {
  box.set_name(name);
  box.set_halign(Gtk::ALIGN_START);
  box.set_valign(Gtk::ALIGN_CENTER);
  label.set_margin_start(8);
  label.set_margin_end(8);
  label.set_margin_top(2);
  label.set_margin_bottom(2);
  label.set_name(std::string(name) + "_label");
  box.pack_start(label, false, false);
  // The look is moved into the callback and outlives this call, while box and label are held by
  // reference: the label has to live as long as the box, as it does when it is the badge's own
  // member.
  followScreenTheme(box, [&box, &label, look = std::move(look)](const ThemeData& theme) {
    const Color color = look.color(semanticColors(theme));
    TextStyle style = theme.textTheme.labelSmall;
    style.fontWeight = look.weight;
    label.set_markup(styledText(look.text, style, color));
    box.setDecoration(tintOf(color, look.tint, look.radius));
  });
  box.show_all();
}

}  // namespace

TicketTypeBadge::TicketTypeBadge(std::optional<std::string> type) : DecoratedBox(BoxDecoration{}) {
  set_name("ticket_type_badge");
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  row_.set_margin_start(8);
  row_.set_margin_end(8);
  row_.set_margin_top(2);
  row_.set_margin_bottom(2);
  label_.set_name("ticket_type_badge_label");
  row_.pack_start(icon_, false, false);
  row_.pack_start(label_, false, false);
  pack_start(row_, false, false);
  followScreenTheme(*this, [this, type](const ThemeData& theme) {
    const Color color = ticketTypeColor(type, semanticColors(theme));
    // An absent type compares unequal to "BUG" and so takes the check icon, as does "bug" in lower
    // case.
    icon_.set_markup(materialIconMarkup(type == "BUG" ? "bug_report" : "check_circle", 14, color));
    TextStyle style = theme.textTheme.labelSmall;
    style.fontWeight = 600;
    label_.set_markup(styledText(ticketTypeLabel(type), style, color));
    setDecoration(tintOf(color, 0.12, AppShape::xsBorder));
  });
  show_all();
}

TicketSeverityPill::TicketSeverityPill(std::string severity) : DecoratedBox(BoxDecoration{}) {
  paintLabelBadge(
      *this, label_, "ticket_severity_pill",
      {.text = ticketSeverityLabel(severity),
       .color = [severity](const AppSemanticColors& palette) { return ticketSeverityColor(severity, palette); },
       .weight = 700,
       .tint = 0.15,
       .radius = AppShape::pillBorder});
}

TicketStatusBadge::TicketStatusBadge(ProcessingStatus status) : DecoratedBox(BoxDecoration{}) {
  // A minimum height of 22; -1 leaves the width to the label.
  set_size_request(-1, 22);
  paintLabelBadge(*this, label_, "ticket_status_badge",
                  {.text = ticketStatusLabel(status),
                   .color = [status](const AppSemanticColors& palette) { return ticketStatusColor(status, palette); },
                   .weight = 600,
                   .tint = 0.12,
                   .radius = AppShape::smBorder});
}

}  // namespace tessarel
