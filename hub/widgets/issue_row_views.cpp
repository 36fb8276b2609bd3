/*
 * Builds the small pieces of an issue card: name block, status pill, creator avatar, update label,
 * type tile and tap target. Each view's constructor reads its model once, names and packs its
 * children, and hands the colours to a callback given to `followScreenTheme`. Those callbacks
 * capture copies of the text they show, so the issue or user passed in need not outlive the
 * constructor. Clicks are handled on release by the tile and the tap target, which differ in what
 * they do without an action.
 */
#include "hub/widgets/issue_row_views.h"

#include <utility>

#include "hub/utils/format_updated_at.h"
#include "hub/utils/issue_metadata.h"
#include "hub/utils/user_display_name.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_type_style.h"
#include "shared/src/models/line_item.h"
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

// `color` at its alpha over the surface: Pango draws text opaque.
Color onSurface(const ThemeData& theme, Color color) { return color.over(theme.colorScheme.surface); }

}  // namespace

// Gives the whole description left after `stripMeta`, trimmed at both ends but with its inner line
// breaks kept; the constructor cuts it to one line. "\nab\ncd " becomes "ab\ncd", of which the
// card shows "ab".
std::string IssueNameBlock::secondLine(const tessarel::LineItem& issue) {
  const std::string text = IssueMetadata::stripMeta(issue.description);
  const auto first = text.find_first_not_of(" \t\r\n");
  // Empty or blank text ends here. Past this point a visible character exists, so
  // `find_last_not_of` finds one too and the length below cannot wrap.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

IssueNameBlock::IssueNameBlock(const tessarel::LineItem& issue) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2) {
  set_name("issue_name_block");
  set_halign(Gtk::ALIGN_START);
  name_.set_name("issue_name_block_name");
  // A missing name and an empty one are treated alike.
  name_.set_text(issue.name && !issue.name->empty() ? *issue.name : "Unnamed issue");
  name_.set_ellipsize(Pango::ELLIPSIZE_END);
  name_.set_xalign(0);
  pack_start(name_, Gtk::PACK_SHRINK);
  const std::string second = secondLine(issue);
  // Without a second line `description_` stays null and no theme callback is registered for it, so
  // later code must test the pointer before using it.
  if (second.empty()) return;
  description_ = std::make_unique<Gtk::Label>();
  description_->set_name("issue_name_block_description");
  description_->set_ellipsize(Pango::ELLIPSIZE_END);
  description_->set_single_line_mode(true);
  description_->set_xalign(0);
  pack_start(*description_, Gtk::PACK_SHRINK);
  // `second` is copied into the callback because the text is written again for each theme. When it
  // holds no line break, `find` gives npos and `substr` takes it whole.
  tessarel::followScreenTheme(*description_, [this, second](const ThemeData& theme) {
    // One line: the first of the description.
    const std::string line = second.substr(0, second.find('\n'));
    description_->set_markup(
        tessarel::textSpan(line, SpanStyle{.color = theme.colorScheme.onSurfaceVariant, .points = pointsOf(12)}));
  });
}

// The default branch gives the same text as no status, so a status added to the enum reads "Not
// started" until it gets a case here.
std::string StatusPill::labelFor(std::optional<ProcessingStatus> status) {
  if (!status) return "Not started";
  switch (*status) {
    case ProcessingStatus::inProgress:
      return "In progress";
    case ProcessingStatus::queued:
      return "Queued";
    case ProcessingStatus::underReview:
      return "In review";
    case ProcessingStatus::submitted:
      return "Submitted";
    case ProcessingStatus::approved:
      return "Approved";
    case ProcessingStatus::succeeded:
      return "Done";
    case ProcessingStatus::rejected:
      return "Rejected";
    case ProcessingStatus::cancelled:
      return "Cancelled";
    case ProcessingStatus::errored:
      return "Errored";
    case ProcessingStatus::draft:
      return "Draft";
    case ProcessingStatus::archived:
      return "Archived";
    case ProcessingStatus::todayActive:
      return "Today";
    case ProcessingStatus::backlog:
      return "Backlog";
    default:
      return "Not started";
  }
}

// Several statuses share a colour, so the label has to tell them apart. Rejected, cancelled and
// errored have no case and come out gray, like draft, archived, backlog and no status at all.
Color StatusPill::colorFor(const ThemeData& theme, std::optional<ProcessingStatus> status) {
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme);
  if (!status) return palette.gray;
  switch (*status) {
    case ProcessingStatus::inProgress:
    case ProcessingStatus::underReview:
    case ProcessingStatus::submitted:
      return palette.blue;
    case ProcessingStatus::queued:
      return palette.amber;
    case ProcessingStatus::approved:
    case ProcessingStatus::succeeded:
      return palette.emerald;
    case ProcessingStatus::todayActive:
      return palette.orange;
    default:
      return palette.gray;
  }
}

// The colour is the caller's choice, usually tied to a theme through `colorFor`, and is kept for
// the pill's life. A theme change runs the callback again with that same colour; a different
// status or colour needs a new pill.
StatusPill::StatusPill(std::optional<ProcessingStatus> status, Color color)
    : DecoratedBox(BoxDecoration{}), dot_(BoxDecoration{.color = color, .circle = true}) {
  set_name("status_pill");
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  row_.set_margin_start(8);
  row_.set_margin_end(8);
  row_.set_margin_top(2);
  row_.set_margin_bottom(2);
  dot_.set_size_request(6, 6);
  dot_.set_valign(Gtk::ALIGN_CENTER);
  row_.pack_start(dot_, Gtk::PACK_SHRINK);
  label_.set_name("status_pill_label");
  row_.pack_start(label_, Gtk::PACK_SHRINK);
  add(row_);
  tessarel::followScreenTheme(*this, [this, status, color](const ThemeData&) {
    label_.set_markup(
        tessarel::textSpan(labelFor(status), SpanStyle{.color = color, .points = pointsOf(11), .weight = 500}));
    setDecoration(BoxDecoration{.color = withAlpha(color, 30), .radius = tessarel::AppShape::pillBorder});
  });
}

std::string CreatedByAvatar::tooltipFor(const tessarel::User* creator) {
  return "Created by " + userDisplayName(creator, "unknown");
}

// The widget is a square of twice the radius, which the circle decoration fills: radius 9 gives 18
// by 18, with initials sized from 9 * 0.8 = 7.2.
CreatedByAvatar::CreatedByAvatar(const tessarel::User* creator, int radius)
    : DecoratedBox(BoxDecoration{.circle = true}) {
  set_name("created_by_avatar");
  set_size_request(2 * radius, 2 * radius);
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  set_tooltip_text(tooltipFor(creator));
  initials_.set_name("created_by_avatar_initials");
  initials_.set_halign(Gtk::ALIGN_CENTER);
  pack_start(initials_, true, true);
  // The initials are worked out here, once, so the callback holds a string and not the `creator`
  // pointer.
  tessarel::followScreenTheme(*this, [this, text = userInitials(creator), radius](const ThemeData& theme) {
    initials_.set_markup(tessarel::textSpan(
        text,
        SpanStyle{.color = theme.colorScheme.onPrimaryContainer, .points = pointsOf(radius * 0.8), .weight = 600}));
    setDecoration(BoxDecoration{.color = theme.colorScheme.primaryContainer, .circle = true});
  });
}

UpdatedAtLabel::UpdatedAtLabel(std::optional<tessarel::DateTime> updatedAt, bool compact)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4) {
  set_name("updated_at_label");
  text_.set_name("updated_at_label_text");
  pack_start(icon_, Gtk::PACK_SHRINK);
  // Compact lets the text take the spare width and shorten with an ellipsis; otherwise the label
  // keeps its natural width at the start of its row.
  if (compact) {
    text_.set_ellipsize(Pango::ELLIPSIZE_END);
    text_.set_xalign(0);
    pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  } else {
    set_halign(Gtk::ALIGN_START);
    pack_start(text_, Gtk::PACK_SHRINK);
  }
  // The time is formatted once, at construction. A theme change repaints the same words, so newer
  // wording needs a new label.
  tessarel::followScreenTheme(*this, [this, text = formatUpdatedAt(updatedAt)](const ThemeData& theme) {
    // The blend depends on the theme's surface, so it is computed on each call and not captured.
    const Color color = onSurface(theme, withAlpha(theme.colorScheme.onSurface, 150));
    icon_.set_markup(tessarel::materialIconMarkup("update", 12, color));
    text_.set_markup(tessarel::textSpan(text, SpanStyle{.color = color, .points = pointsOf(11), .weight = 500}));
  });
}

TypeIconTile::TypeIconTile(tessarel::LineItemType type, std::function<void()> onTap, int size)
    : tile_(BoxDecoration{}), onTap_(std::move(onTap)) {
  set_name("type_icon_tile");
  // The event box only receives input; the visible background is the decoration of `tile_` inside
  // it.
  set_visible_window(false);
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  tile_.set_size_request(size, size);
  icon_.set_halign(Gtk::ALIGN_CENTER);
  tile_.pack_start(icon_, true, true);
  add(tile_);
  set_tooltip_text(IssueTypeStyle::labelFor(type));
  // An owned copy, since the callback looks up the colour and icon by this name long after the
  // constructor returns.
  const std::string name(type.toJson());
  tessarel::followScreenTheme(*this, [this, name, size](const ThemeData& theme) {
    const Color color = IssueTypeStyle::colorFor(name);
    // Integer arithmetic, so the multiplication must come first: 22 * 6 / 11 is 12, while 6 / 11
    // alone would be 0.
    icon_.set_markup(tessarel::materialIconMarkup(IssueTypeStyle::iconFor(name), size * 6 / 11, color));
    tile_.setDecoration(tessarel::dec(theme).tintedSurface(
        color, {.borderAlpha = 120 / 255.0, .fillAlpha = 38 / 255.0, .radius = tessarel::AppShape::xsBorder}));
  });
}

// Without an action, or for another button, the event is left unhandled and travels on to the
// widgets around the tile, so a click there can still act on the card.
bool TypeIconTile::on_button_release_event(GdkEventButton* event) {
  if (!onTap_ || event->button != 1) return false;
  onTap_();
  return true;
}

// The box is managed, so the container it is added to owns it. Unlike the type tile, it consumes a
// primary release even when `onTap` is empty, which keeps the click from the card.
Gtk::EventBox* issueTapTarget(Gtk::Widget& inside, const std::string& name, std::function<void()> onTap) {
  auto* box = Gtk::make_managed<Gtk::EventBox>();
  box->set_name(name);
  box->set_visible_window(false);
  box->set_valign(Gtk::ALIGN_CENTER);
  box->add(inside);
  box->signal_button_release_event().connect([onTap = std::move(onTap)](GdkEventButton* event) {
    if (event->button != 1) return false;
    if (onTap) onTap();
    return true;
  });
  return box;
}

}  // namespace cadix
