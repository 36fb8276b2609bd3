/*
 * Turns an issue list into timeline entries and draws them as recycled rows, each with a date
 * caption, a node on the line and a card. New issues and theme changes go through `rebuild()`,
 * which refreshes the entries, today's date and the empty message before giving the row list its
 * count. The row list then calls back through `keyOf`, `create` and `bind` for the rows it needs.
 * `generation_` is part of each row's key, so raising it marks bound rows as outdated; a width
 * change uses this without recomputing the entries.
 */
#include "hub/screens/project/tabs/flow_timeline_view.h"

#include <gtkmm/label.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "hub/shared/cadix/cadix_config_scope.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "hub/utils/flow_timeline.h"
#include "hub/widgets/dependency_chip.h"
#include "hub/widgets/issue_badges.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "platform/router/navigator.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/clamped_label.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;

// The node sits at 22 % of the entry's width; the opposite contents take what lies left of it.
constexpr double kNodeAt = 0.22;

// The text is parsed as Pango markup, so plain text has to be escaped before it gets here.
Gtk::Label* flowLabel(const std::string& name, const std::string& markup) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_markup(markup);
  return label;
}

// An icon and a muted line of text, as the card's dates and names read.
Gtk::Box* flowIconLine(const std::string& name, const std::string& icon, const std::string& text,
                       const tessarel::ThemeData& theme) {
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  line->set_name(name);
  const tessarel::Color muted = theme.colorScheme.onSurfaceVariant;
  line->pack_start(*flowLabel(name + "_icon", tessarel::materialIconMarkup(icon, 14, muted)), Gtk::PACK_SHRINK);
  auto* label = flowLabel(name + "_text", tessarel::styledText(text, theme.textTheme.bodySmall, muted));
  label->set_xalign(0);
  // Ellipsizing lets the label shrink below its text's width, so a long list of names doesn't
  // force the card wider.
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->set_single_line_mode(true);
  line->pack_start(*label, true, true);
  return line;
}

}  // namespace

// Only the width is requested. The node takes its height from the tile it is stretched in, which
// lets the line span the whole entry.
FlowTimelineNode::FlowTimelineNode(Look look) : look_(look) {
  set_name("flow_node");
  set_size_request(kWidth, -1);
}

bool FlowTimelineNode::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  // Half a pixel puts the 1 px line on a pixel's centre: at width 24, x is 12.5 and the line fills
  // column 12 sharply instead of blurring over two.
  const double x = std::floor(width / 2) + 0.5;
  const auto source = [&cr](tessarel::Color color) {
    cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.alpha() / 255.0);
  };
  source(look_.line);
  cr->set_line_width(1);
  // A lone entry is both first and last, so the line starts and ends at 14 and nothing is stroked.
  // The dot is painted afterwards, to cover the line.
  cr->move_to(x, look_.first ? kDotCentre : 0);
  cr->line_to(x, look_.last ? kDotCentre : height);
  cr->stroke();
  const double radius = diameter() / 2;
  cr->arc(x, kDotCentre, radius, 0, 2 * M_PI);
  source(look_.dot);
  cr->fill();
  if (look_.outlined) {
    // The ring is a full disc with a smaller one in the surface colour on top: radius 8 less 2.5
    // leaves an inner disc of 5.5.
    constexpr double kRing = 2.5;
    cr->arc(x, kDotCentre, radius - kRing, 0, 2 * M_PI);
    source(look_.surface);
    cr->fill();
  }
  return true;
}

FlowTimelineView::FlowTimelineView(std::string projectId, SharedIssueList issues, bool rootsOnly)
    : projectId_(std::move(projectId)),
      issues_(issues ? std::move(issues) : std::make_shared<const IssueList>()),
      rootsOnly_(rootsOnly) {
  set_name("flow_timeline");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  column_.set_halign(Gtk::ALIGN_CENTER);
  rows_.set_margin_top(8);
  // Keeps a `show_all()` on a parent from revealing the rows that `rebuild()` has hidden for an
  // empty timeline.
  rows_.set_no_show_all(true);
  column_.pack_start(rows_, true, true);
  add(column_);
  rows_.embedIn(get_vadjustment(), column_);
  // Only a new width matters. Rebinding may itself cause another allocation, and the comparison
  // ends that cycle once the width is the one already placed.
  column_.signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const int width = allocation.get_width();
    if (width == placedWidth_) return;
    // A size request changed inside an allocation waits for the next turn.
    platform::runLater(scope_, [this, width] { placeOpposites(width); });
  });
  // The constructor makes no direct call to `rebuild()` and leaves that to this callback, so the
  // rows must already be embedded. Colours are written into the bound widgets, which is why a
  // theme change needs a full rebuild.
  tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData&) { rebuild(); });
}

FlowTimelineView::~FlowTimelineView() = default;

void FlowTimelineView::setIssues(SharedIssueList issues) {
  issues_ = issues ? std::move(issues) : std::make_shared<const IssueList>();
  rebuild();
}

// Entries stay as they are; the raised generation alone changes the keys, so the rows are bound
// again with the new caption width.
void FlowTimelineView::placeOpposites(int width) {
  placedWidth_ = width;
  ++generation_;
  rows_.rebindChangedKeys();
}

// The entries and today's date must be renewed before `setRowCount`, because `keyOf`,
// `estimateHeight` and `bind` index into `entries_`.
void FlowTimelineView::rebuild() {
  ++generation_;
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  entries_ = buildTimelineEntries(*issues_, rootsOnly_);
  // The clock gives milliseconds and the date type takes microseconds, hence the factor of 1000;
  // `localDate` then yields the calendar day compared with the entries' days.
  today_ = tessarel::localDate(
      tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true));
  // The message is thrown away each time, even if still needed, so that a new one picks up the
  // current theme.
  if (empty_) {
    tessarel::discardChild(column_, *empty_);
    empty_ = nullptr;
  }
  if (entries_.empty()) {
    empty_ = flowLabel("flow_timeline_empty", tessarel::styledText(kEmptyText, theme.textTheme.bodyMedium,
                                                                   theme.colorScheme.onSurfaceVariant));
    empty_->set_justify(Gtk::JUSTIFY_CENTER);
    empty_->set_margin_top(48);
    column_.pack_start(*empty_, Gtk::PACK_SHRINK);
    column_.reorder_child(*empty_, 0);
    empty_->show();
  }
  rows_.set_visible(!entries_.empty());
  rows_.set_margin_bottom(static_cast<int>(CadixContentReserve::of(*this)));
  rows_.setRowCount(entries_.size());
}

// For id "t1" the key goes from "t1#3" to "t1#4" on the next generation, so the row counts as
// changed although the issue is the same.
std::string FlowTimelineView::keyOf(std::size_t index) const {
  return entries_[index].issue->id.value_or("") + "#" + std::to_string(generation_);
}

// An empty shell that the caller owns; `bind` puts in all the content, so one kind serves every
// entry.
std::unique_ptr<Gtk::Widget> FlowTimelineView::create(int /*kind*/) {
  return std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
}

int FlowTimelineView::estimateHeight(std::size_t index, int /*width*/) const {
  // The badge, the name, the dates line, the card's padding and the gap to the next entry.
  const tessarel::LineItem& issue = *entries_[index].issue;
  // Container types get the lower figure because `bind` leaves out their dates line. Assignees and
  // dependencies aren't counted, so the real height may differ.
  return isTimelineContainerType(issue.lineItemType) ? 96 : 120;
}

void FlowTimelineView::bind(Gtk::Widget& widget, std::size_t i) {
  auto& tile = static_cast<Gtk::Box&>(widget);
  // A recycled tile still holds the previous entry's widgets.
  tessarel::discardChildren(tile);
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme);
  const TimelineEntry& entry = entries_[i];
  const tessarel::LineItem& issue = *entry.issue;
  const std::string id = issue.id.value_or("");
  tile.set_name("flow_entry_" + id);

  // Made for every entry, even without a caption, so that nodes and cards keep their place below
  // one another.
  auto* opposite = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  opposite->set_name("flow_opposite");
  opposite->set_margin_top(6);
  if (entry.isFirstOfDay) {
    const TimelineDayTone tone = timelineDayTone(entry.day, today_);
    const tessarel::Color captionColor = tone == TimelineDayTone::today  ? theme.colorScheme.primary
                                         : tone == TimelineDayTone::past ? withAlpha(theme.colorScheme.onSurface, 120)
                                                                         : withAlpha(theme.colorScheme.onSurface, 180);
    tessarel::TextStyle captionStyle = theme.textTheme.labelMedium;
    captionStyle.fontWeight = 600;
    auto* caption = flowLabel("flow_caption",
                              tessarel::styledText(formatGroupPrimary(entry.day, today_), captionStyle, captionColor));
    auto* date =
        flowLabel("flow_date", tessarel::styledText(formatGroupSecondary(entry.day), theme.textTheme.labelSmall,
                                                    theme.colorScheme.onSurfaceVariant));
    for (Gtk::Label* label : {caption, date}) {
      label->set_xalign(1);
      opposite->pack_start(*label, Gtk::PACK_SHRINK);
    }
  }
  if (placedWidth_ >= 0) {
    // At a width of 720, 22 % is 158, less half a node (12) gives 146. A very narrow column of 40
    // would give 8 - 12, so the result is held at 0. Before the first allocation `placedWidth_` is
    // -1 and the box keeps its natural width.
    opposite->set_size_request(std::max(0, static_cast<int>(placedWidth_ * kNodeAt) - FlowTimelineNode::kWidth / 2),
                               -1);
  }
  tile.pack_start(*opposite, Gtk::PACK_SHRINK);

  // Later entries of today keep the plain dot.
  const bool firstOfToday = entry.isFirstOfDay && entry.day == today_;
  auto* node = Gtk::make_managed<FlowTimelineNode>(
      FlowTimelineNode::Look{.dot = flowStatusColor(issue.status, palette),
                             .line = withAlpha(theme.colorScheme.outlineVariant, 160),
                             .surface = theme.colorScheme.surface,
                             .outlined = firstOfToday,
                             .first = i == 0,
                             .last = i + 1 == entries_.size()});
  tile.pack_start(*node, Gtk::PACK_SHRINK);

  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* badge = Gtk::make_managed<TypeBadge>(tessarel::LineItemType::fromString(issue.lineItemType));
  badge->set_halign(Gtk::ALIGN_START);
  content->pack_start(*badge, Gtk::PACK_SHRINK);
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* name = tessarel::makeClampedLabel(
      issue.name && !issue.name->empty() ? *issue.name : "Unnamed task",
      tessarel::SpanStyle{
          .color = theme.colorScheme.onSurface, .points = pointsOf(theme.textTheme.bodyMedium.fontSize), .weight = 600},
      "flow_card_name", 2);
  heading->pack_start(*name, true, true);
  auto* status = Gtk::make_managed<StatusBadge>(issue.status);
  status->set_valign(Gtk::ALIGN_START);
  heading->pack_start(*status, Gtk::PACK_SHRINK);
  content->pack_start(*heading, Gtk::PACK_SHRINK);
  const std::string dates = formatTimelineDateRange(issue.timeStart, issue.timeEnd);
  if (!isTimelineContainerType(issue.lineItemType) && !dates.empty()) {
    content->pack_start(*flowIconLine("flow_card_dates", "schedule", dates, theme), Gtk::PACK_SHRINK);
  }
  if (!issue.assignedUser.empty()) {
    std::string names;
    // The separator is added only once something is there, so the first name gets no leading
    // comma.
    for (const auto& user : issue.assignedUser) names += (names.empty() ? "" : ", ") + timelineUserName(user.get());
    content->pack_start(*flowIconLine("flow_card_assignees", "person_outline", names, theme), Gtk::PACK_SHRINK);
  }
  if (!issue.dependencyLineItems.empty()) {
    auto* chip = Gtk::make_managed<DependencyChip>(issue.dependencyLineItems,
                                                   [this](std::string dependency) { open(dependency); });
    chip->set_halign(Gtk::ALIGN_START);
    content->pack_start(*chip, Gtk::PACK_SHRINK);
  }
  // The tap handler holds its own copy of the id, as `issue` and `entries_` may be replaced while
  // the card still exists.
  auto* card = Gtk::make_managed<tessarel::AppCard>(
      *content, theme,
      tessarel::AppCardOptions{.padding = tessarel::EdgeInsets::all(12), .onTap = [this, id] { open(id); }});
  card->set_name("flow_card_" + id);
  // The gap to the next entry lies inside the tile, so that the line runs on through it.
  auto* spaced = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  spaced->set_margin_bottom(12);
  spaced->pack_start(*card, Gtk::PACK_SHRINK);
  tile.pack_start(*spaced, true, true);
  // GTK 3 widgets start hidden, so the fresh children have to be shown on each bind.
  tile.show_all();
}

void FlowTimelineView::open(const std::string& issueId) {
  // Both ids are encoded as single path segments: a slash inside one becomes %2F and can't split
  // the route.
  platform::Navigator::of(*this).push(CadixConfigScope::of(*this).resolve(
      "/projects/" + platform::encodePathSegment(projectId_) + "/issues/" + platform::encodePathSegment(issueId)));
}

}  // namespace cadix
