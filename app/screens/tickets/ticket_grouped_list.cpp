/*
 * Turns a list of tickets into cards, grouped by status, in one pass at construction.
 * `TicketGroupedList` takes its groups from `groupTickets` and builds a `TicketListItem` for each
 * ticket in them, handing each a copy of the tap callback. Nothing here updates in place: colours,
 * texts and selection are fixed when the widgets are made, so a change to any of them needs a new
 * list.
 */
#include "app/screens/tickets/ticket_grouped_list.h"

#include <gtkmm/label.h>

#include "app/screens/tickets/ticket_badges.h"
#include "app/screens/tickets/ticket_list_rules.h"
#include "app/services/providers/bug_metadata.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/model_text.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/wrap_box.h"

namespace tessarel {
namespace {

// Takes Pango markup, not plain text, so a raw "&" or "<" in a ticket's text must already be
// escaped. GTK honours the line limit just when wrapping and ellipsizing are both on; dropping
// either setting would lose the cut after `lines` lines.
Gtk::Label* textLabel(const std::string& name, const std::string& markup, int lines) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_markup(markup);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label->set_lines(lines);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  return label;
}

// The text is cut with an ellipsis at about 28 characters, so that a long assessment name cannot
// widen the card. The text label's name is the chip's plus "_text", which lets both be found by
// name.
Gtk::Widget* metaChip(const ThemeData& theme, const std::string& name, const char* icon, const std::string& text) {
  const Color dim = theme.colorScheme.onSurface.withOpacity(0.6);
  auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  chip->set_name(name);
  auto* glyph = Gtk::make_managed<Gtk::Label>();
  glyph->set_markup(materialIconMarkup(icon, 14, dim));
  chip->pack_start(*glyph, false, false);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name + "_text");
  label->set_markup(styledText(text, theme.textTheme.labelSmall, dim));
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->set_max_width_chars(28);
  chip->pack_start(*label, false, false);
  return chip;
}

// Facts the ticket lacks leave no chip: with 2 attachments, no comments and no dates, the row
// holds a single chip reading "2". The due date is packed at the end, outside the wrapping box, so
// it keeps its place at the right when the others wrap.
Gtk::Widget* metaRow(const ThemeData& theme, const TicketMeta& meta) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* chips = Gtk::make_managed<WrapBox>(12, 4);
  if (meta.assessment) chips->add(*metaChip(theme, "ticket_meta_assessment", "description", *meta.assessment));
  if (meta.attachments > 0) {
    chips->add(*metaChip(theme, "ticket_meta_attachments", "attach_file", std::to_string(meta.attachments)));
  }
  if (meta.comments > 0) {
    chips->add(*metaChip(theme, "ticket_meta_comments", "chat_bubble_outline", std::to_string(meta.comments)));
  }
  if (meta.updated) chips->add(*metaChip(theme, "ticket_meta_updated", "update", *meta.updated));
  row->pack_start(*chips, true, true);
  if (meta.due) row->pack_end(*metaChip(theme, "ticket_meta_due", "schedule", *meta.due), false, false);
  return row;
}

}  // namespace

// `ticket` must not be null, since it is read at once. One without an id is still drawn, under the
// bare name "ticket_card_".
TicketListItem::TicketListItem(const ThemeData& theme, std::shared_ptr<LineItem> ticket, TicketTap onTap, bool selected)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("ticket_card_" + ticket->id.value_or(""));
  const ColorScheme& scheme = theme.colorScheme;
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  top->pack_start(*Gtk::make_managed<TicketTypeBadge>(ticket->lineItemType), false, false);
  // Severity has no field of its own on the ticket; it is parsed from the description, and without
  // one the pill is left out.
  const BugMetadata metadata = BugMetadata::parse(ticket->description);
  if (metadata.severity) top->pack_start(*Gtk::make_managed<TicketSeverityPill>(*metadata.severity), false, false);
  // A missing status is drawn as not started, the same reading `groupTickets` uses, so the badge
  // agrees with the group the card stands in.
  top->pack_end(*Gtk::make_managed<TicketStatusBadge>(ticket->status.value_or(ProcessingStatus::notStarted)), false,
                false);
  body->pack_start(*top, false, false);

  TextStyle titleStyle = theme.textTheme.titleSmall;
  titleStyle.fontWeight = 700;
  body->pack_start(
      *textLabel("ticket_card_title", styledText(ticket->name.value_or("Untitled"), titleStyle, scheme.onSurface), 2),
      false, false);
  const std::string excerpt = BugMetadata::stripMeta(ticket->description);
  // A description may be empty once its metadata is stripped. Skipping the label then avoids an
  // extra gap of 6 between title and meta row.
  if (!excerpt.empty()) {
    body->pack_start(*textLabel("ticket_card_excerpt",
                                styledText(excerpt, theme.textTheme.bodySmall, scheme.onSurface.withOpacity(0.6)), 2),
                     false, false);
  }
  body->pack_start(*metaRow(theme, ticketMetaOf(*ticket)), false, false);

  // The closure keeps its own share of the ticket, so the tap still has a live one after the list
  // it came from is replaced. `onTap` is moved out here and must not be used further down.
  AppCardOptions options{.padding = EdgeInsets::all(12),
                         .onTap = [onTap = std::move(onTap), ticket] { onTap(ticket); },
                         .isSelected = selected};
  if (selected) options.color = scheme.secondaryContainer;
  pack_start(*Gtk::make_managed<AppCard>(*body, theme, std::move(options)), false, false);
  show_all();
}

// An empty list, or one whose statuses all fall outside the groups, gives a widget with no cards;
// any "no tickets" message is up to the owner.
TicketGroupedList::TicketGroupedList(const ThemeData& theme, const std::vector<std::shared_ptr<LineItem>>& tickets,
                                     std::optional<std::string> selectedId, TicketTap onTap, bool narrow)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16) {
  set_name("ticket_grouped_list");
  const ColorScheme& scheme = theme.colorScheme;
  for (const TicketGroup& group : groupTickets(tickets)) {
    // The upper-case label is also part of the card's widget name, space included: "In Progress"
    // gives "ticket_group_IN PROGRESS". Rewording a label therefore renames the card.
    const std::string heading = upperCaseUnicode(ticketGroupLabel(group.status));
    auto* section = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    TextStyle headingStyle = theme.textTheme.labelMedium;
    headingStyle.fontWeight = 700;
    headingStyle.letterSpacing = 0.6;
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_name("ticket_group_title");
    title->set_markup(styledText(heading, headingStyle, scheme.onSurface.withOpacity(0.7)));
    header->pack_start(*title, false, false);
    auto* countLabel = Gtk::make_managed<Gtk::Label>();
    countLabel->set_name("ticket_group_count");
    countLabel->set_markup(
        styledText(std::to_string(group.tickets.size()), theme.textTheme.labelSmall, scheme.onSurface));
    countLabel->set_margin_start(8);
    countLabel->set_margin_end(8);
    auto* pill = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = scheme.surfaceContainerHighest, .radius = AppShape::pillBorder});
    pill->pack_start(*countLabel, false, false);
    header->pack_end(*pill, false, false);
    section->pack_start(*header, false, false);
    // `onTap` is copied for each item rather than moved, because the next ticket and the next
    // group need it again.
    for (const std::shared_ptr<LineItem>& ticket : group.tickets) {
      // The test for a set `selectedId` matters: two empty optionals compare equal, so without it
      // a ticket with no id would be highlighted whenever nothing is selected.
      section->pack_start(
          *Gtk::make_managed<TicketListItem>(theme, ticket, onTap, selectedId && ticket->id == selectedId), false,
          false);
    }
    auto* card = Gtk::make_managed<ContentCard>(*section, theme,
                                                ContentCardOptions{.padding = EdgeInsets::all(narrow ? 8 : 12)});
    card->set_name("ticket_group_" + heading);
    pack_start(*card, false, false);
  }
  show_all();
}

}  // namespace tessarel
