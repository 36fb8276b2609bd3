/*
 * Draws a project's issues as a row of board columns and lets cards be dragged between them.
 * BoardBody sorts the issue list into one bucket per column and hands each BoardColumnView its
 * share; the column feeds a row list that asks back for kind, key, content and widget by index. A
 * drop does not move the card on screen: it asks the controller to move the issue, and the columns
 * change when setIssues() brings a new list. layout_, columns_ and the buckets are matched by
 * index, so their order must stay the same.
 */
#include "hub/screens/project/tabs/board_body.h"

#include <gtk/gtk.h>
#include <gtkmm/button.h>

#include <utility>

#include "hub/providers/board_controller.h"
#include "hub/screens/project/tabs/board_card_view.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_tree_views.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "platform/router/navigator.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;

// The kind decides which widget create() makes, and bind() relies on that for its cast.
constexpr int kCardKind = 0;
constexpr int kReserveKind = 1;
// Length of the fade when a drag enters or leaves a column.
constexpr auto kHighlightTime = std::chrono::milliseconds(120);

// The card a drag over the board comes from, or null for a drag from anywhere else.
BoardCardView* draggedCardOf(const Glib::RefPtr<Gdk::DragContext>& context) {
  // GTK gives null when the drag comes from another application. The cast then rules out this
  // application's own widgets that are no cards.
  GtkWidget* source = gtk_drag_get_source_widget(context->gobj());
  return source ? dynamic_cast<BoardCardView*>(Glib::wrap(source)) : nullptr;
}

}  // namespace

BoardColumnView::BoardColumnView(platform::ProviderContainer& container, BoardController& controller,
                                 BoardColumn column, Lookup lookup)
    : DecoratedBox(tessarel::BoxDecoration{}),
      container_(container),
      controller_(controller),
      column_(std::move(column)),
      lookup_(std::move(lookup)),
      dot_(tessarel::BoxDecoration{.circle = true}),
      fade_(*this, kHighlightTime, [this](double t) {
        // Moves from where the last fade stopped, not from an end point. Left at 0.4 with the drag
        // gone: halfway through, 0.4 + (0 - 0.4) * 0.5 = 0.2.
        const double to = hovering_ ? 1.0 : 0.0;
        highlight_ = highlightFrom_ + (to - highlightFrom_) * t;
        paintHighlight();
      }) {
  set_orientation(Gtk::ORIENTATION_VERTICAL);
  set_spacing(8);
  set_name("board_column_" + column_.title);
  set_size_request(BoardBody::kColumnWidth, -1);
  // No default handling: acceptance depends on the issue being dragged, so the drag handlers below
  // set the status and finish the drop themselves.
  drag_dest_set({Gtk::TargetEntry(kIssueDragTarget, Gtk::TARGET_SAME_APP)}, Gtk::DestDefaults(0), Gdk::ACTION_MOVE);

  auto* inset = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  inset->set_margin_start(8);
  inset->set_margin_end(8);
  inset->set_margin_top(8);
  inset->set_margin_bottom(8);
  dot_.set_size_request(8, 8);
  dot_.set_valign(Gtk::ALIGN_CENTER);
  title_.set_name("board_column_title");
  count_.set_name("board_column_count");
  header_.pack_start(dot_, Gtk::PACK_SHRINK);
  header_.pack_start(title_, Gtk::PACK_SHRINK);
  header_.pack_start(count_, Gtk::PACK_SHRINK);
  auto* add = Gtk::make_managed<Gtk::Button>();
  add->set_name("board_add_" + column_.title);
  add->set_tooltip_text("Add a task to " + column_.title);
  add->set_relief(Gtk::RELIEF_NONE);
  add->get_style_context()->add_class("cadix-compact");
  add->add(*tessarel::makeMaterialIcon("add", 16));
  // column_ is read at the click, so the task goes to the column as setColumn() last left it.
  add->signal_clicked().connect([this] { controller_.addTask(column_); });
  header_.pack_end(*add, Gtk::PACK_SHRINK);
  inset->pack_start(header_, Gtk::PACK_SHRINK);

  // Shown or hidden by the column alone: a show_all from above must not bring back the one it hid.
  empty_.set_no_show_all(true);
  scroll_.set_no_show_all(true);
  empty_.set_name("board_column_empty");
  empty_.set_halign(Gtk::ALIGN_START);
  empty_.set_valign(Gtk::ALIGN_START);
  scroll_.set_name("board_column_scroll");
  scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll_.add(list_);
  inset->pack_start(empty_, Gtk::PACK_SHRINK);
  inset->pack_start(scroll_, true, true);
  pack_start(*inset, true, true);
  // The content reserve is known once the column stands in its frame.
  signal_map().connect([this] {
    const double reserve = CadixContentReserve::of(*this);
    // Runs on every map, so a frame with a different reserve is picked up, while an unchanged
    // value leaves the rows alone.
    if (reserve == reserve_) return;
    reserve_ = reserve;
    list_.setRowCount(rowCount());
  });
  tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData&) {
    showHeader();
    paintHighlight();
  });
  showBody();
}

BoardColumnView::~BoardColumnView() = default;

void BoardColumnView::setItems(std::vector<std::shared_ptr<tessarel::LineItem>> items) {
  // The items are replaced before the row count is set, because the list reads keys and contents
  // back from items_.
  items_ = std::move(items);
  showHeader();
  showBody();
}

// The cards carry the column's colour as well. contentOf() includes it, so a new colour makes the
// rows count as changed and be bound again.
void BoardColumnView::setColumn(BoardColumn column) {
  column_ = std::move(column);
  showHeader();
  paintHighlight();
  list_.rebindChangedKeys();
}

void BoardColumnView::showHeader() {
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  dot_.setDecoration(tessarel::BoxDecoration{.color = column_.color, .circle = true});
  tessarel::TextStyle titleStyle = theme.textTheme.titleSmall;
  titleStyle.fontWeight = 600;
  title_.set_markup(tessarel::styledText(column_.title, titleStyle, theme.colorScheme.onSurface));
  // Counts issues only; the reserve row is left out.
  count_.set_markup(tessarel::styledText(std::to_string(items_.size()), theme.textTheme.labelSmall,
                                         withAlpha(theme.colorScheme.onSurface, 140)));
  empty_.set_markup(
      "<i>" + tessarel::styledText("No tasks", theme.textTheme.bodySmall, withAlpha(theme.colorScheme.onSurface, 120)) +
      "</i>");
}

void BoardColumnView::showBody() {
  const bool empty = items_.empty();
  empty_.set_visible(empty);
  scroll_.set_visible(!empty);
  // scroll_ opts out of show_all, which therefore never reaches the list inside it; the list has
  // to be shown by hand.
  if (!empty) list_.show();
  list_.setRowCount(rowCount());
}

// One blank row follows the cards when there is a reserve. Five issues with a reserve of 64 give 6
// rows, five without one give 5, and an empty column gives 0 in either case.
std::size_t BoardColumnView::rowCount() const { return items_.size() + (!items_.empty() && reserve_ > 0 ? 1 : 0); }

void BoardColumnView::paintHighlight() {
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const tessarel::Color rest = theme.colorScheme.surfaceContainerLow;
  const tessarel::Color lit = withAlpha(column_.color, 25);
  // The resting border is the column's colour at zero alpha, so it fades in without passing
  // through another hue. The width stays 2 throughout, so the content does not shift.
  const tessarel::Color edge = withAlpha(column_.color, 0);
  setDecoration(
      tessarel::BoxDecoration{.color = rest.lerp(lit, highlight_),
                              .border = tessarel::BoxBorder{.color = edge.lerp(column_.color, highlight_), .width = 2},
                              .radius = tessarel::AppShape::mdBorder});
}

void BoardColumnView::setHovering(bool hovering) {
  // Motion events arrive continuously during a drag. Starting the fade anew for each one would
  // keep it from finishing.
  if (hovering == hovering_) return;
  hovering_ = hovering;
  // Starting from the current value lets a fade turn round halfway without a jump.
  highlightFrom_ = highlight_;
  fade_.start();
}

// The issue is looked up by id in the board's present list. An unknown id, or a column without a
// lookup, is treated as refused.
bool BoardColumnView::dragMotion(const std::string& issueId) {
  const std::shared_ptr<tessarel::LineItem> issue = lookup_ ? lookup_(issueId) : nullptr;
  const bool accepts = issue && column_.accepts(*issue);
  setHovering(accepts);
  return accepts;
}

void BoardColumnView::dragLeave() { setHovering(false); }

// Acceptance is tested again, since the list may have changed after the last motion. True means
// the move was started, not that it has succeeded.
bool BoardColumnView::dragDrop(const std::string& issueId) {
  setHovering(false);
  const std::shared_ptr<tessarel::LineItem> issue = lookup_ ? lookup_(issueId) : nullptr;
  if (!issue || !column_.accepts(*issue)) return false;
  platform::spawn(scope_, controller_.moveIssue(issue, column_));
  return true;
}

bool BoardColumnView::on_drag_motion(const Glib::RefPtr<Gdk::DragContext>& context, int, int, guint time) {
  BoardCardView* card = draggedCardOf(context);
  // Returning false leaves drags that are no board card to other handlers.
  if (!card || !card->issue()) return false;
  const bool accepts = dragMotion(card->issue()->id.value_or(""));
  // A refusal is reported as "no action", yet the method still returns true: GTK sends the leave
  // signal only to a widget that claimed the motion, and the highlight depends on that signal.
  gdk_drag_status(context->gobj(), accepts ? GDK_ACTION_MOVE : GdkDragAction(0), time);
  return true;
}

void BoardColumnView::on_drag_leave(const Glib::RefPtr<Gdk::DragContext>&, guint) { dragLeave(); }

bool BoardColumnView::on_drag_drop(const Glib::RefPtr<Gdk::DragContext>& context, int, int, guint time) {
  BoardCardView* card = draggedCardOf(context);
  if (!card || !card->issue()) return false;
  // The drop must be finished even when refused, or the source would keep waiting. The second
  // argument is false because the source has no data to delete.
  context->drag_finish(dragDrop(card->issue()->id.value_or("")), false, time);
  return true;
}

int BoardColumnView::kindOf(std::size_t index) const { return index < items_.size() ? kCardKind : kReserveKind; }

// Issues are keyed by id, so a card can be recognised after its index changes; the blank row has a
// fixed key.
std::string BoardColumnView::keyOf(std::size_t index) const {
  return index < items_.size() ? items_[index]->id.value_or("") : std::string("reserve");
}

// A text fingerprint of the row, which changes when one of the listed fields does. A field newly
// shown on the card belongs here as well, or its change would go unnoticed. The line breaks keep
// fields apart: "ab" with "c" differs from "a" with "bc".
std::string BoardColumnView::contentOf(std::size_t index) const {
  if (index >= items_.size()) return {};
  const tessarel::LineItem& issue = *items_[index];
  std::string content = issue.name.value_or("") + '\n' + issue.lineItemType.value_or("") + '\n' +
                        (issue.status ? std::string(issue.status->toJson()) : std::string()) + '\n' +
                        (issue.timeEnd ? issue.timeEnd->toIso8601Utc() : std::string()) + '\n' + column_.color.css();
  // The order of the assignees counts, and a null user still adds an empty line.
  for (const auto& user : issue.assignedUser) content += '\n' + (user ? user->id.value_or("") : std::string());
  return content;
}

// Widgets are made blank and handed over to the caller; bind() fills them in.
std::unique_ptr<Gtk::Widget> BoardColumnView::create(int kind) {
  if (kind == kReserveKind) return std::make_unique<Gtk::Box>();
  return std::make_unique<BoardCardView>(container_);
}

void BoardColumnView::bind(Gtk::Widget& widget, std::size_t index) {
  // The blank row is a plain box and must be dealt with before the cast below, which is valid only
  // for rows of the card kind.
  if (index >= items_.size()) {
    widget.set_size_request(-1, static_cast<int>(reserve_));
    return;
  }
  auto& card = static_cast<BoardCardView&>(widget);
  card.bind(items_[index], controller_.projectId(), column_.color,
            BoardCardHooks{.onDragging =
                               [this, &card](bool dragging) {
                                 // The dragged card is held by the list until its drag ends. The
                                 // holds() check keeps one card's end of drag from releasing a
                                 // hold that belongs to another.
                                 if (dragging) {
                                   list_.hold(card);
                                 } else if (list_.holds(card)) {
                                   list_.releaseHold();
                                 }
                               },
                           .onOpen = [this](const std::string& id) { open(id); }});
}

// For cards this is only an estimate, and the width is ignored; for the blank row it is the height
// that bind() sets.
int BoardColumnView::estimateHeight(std::size_t index, int) const {
  return index < items_.size() ? 104 : static_cast<int>(reserve_);
}

// Both ids are encoded as single path segments, so an id such as "a/b" cannot add a level to the
// route.
void BoardColumnView::open(const std::string& issueId) {
  platform::Navigator::of(*this).push(
      CadixConfigScope::of(*this).resolve("/projects/" + platform::encodePathSegment(controller_.projectId()) +
                                          "/issues/" + platform::encodePathSegment(issueId)));
}

// issues_ is never null: a missing list becomes an empty one, here and in setIssues(), and
// regroup() and issueById() dereference it unchecked.
BoardBody::BoardBody(platform::ProviderContainer& container, std::string projectId, SharedIssueList issues)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      issues_(issues ? std::move(issues) : std::make_shared<const IssueList>()) {
  set_name("board_body");
  controller_ =
      &platform::bindController(*this, container_, boardControllerProvider(projectId), [this](BoardController& board) {
        // Shown on the outermost overlay if there is one, otherwise on the board itself.
        for (const ControllerNotice& notice : board.takeNotices()) {
          Gtk::Widget* place = tessarel::detail::outermostOverlay(*this);
          (void)tessarel::showToast(place ? *place : *this, notice.text, {.severity = notice.severity});
        }
      });
  caption_.set_name("board_caption");
  caption_.set_halign(Gtk::ALIGN_START);
  pack_start(caption_, Gtk::PACK_SHRINK);
  scroll_.set_name("board_scroll");
  scroll_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroll_.add(row_);
  pack_start(scroll_, true, true);
  layout_ = buildBoardColumns(tessarel::semanticColors(tessarel::ThemeStyleProvider::currentTheme()));
  // The columns are created once and later only given new data. Each lookup captures `this`, which
  // holds because the columns are the board's own children.
  for (const BoardColumn& column : layout_) {
    auto* view = Gtk::make_managed<BoardColumnView>(container_, *controller_, column,
                                                    [this](const std::string& id) { return issueById(id); });
    row_.pack_start(*view, Gtk::PACK_SHRINK);
    columns_.push_back(view);
  }
  // The column colours come from the theme, so a switch builds the layout again and passes it to
  // the existing columns by index, then deals out the issues by the new layout.
  tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData& theme) {
    layout_ = buildBoardColumns(tessarel::semanticColors(theme));
    for (std::size_t i = 0; i < columns_.size() && i < layout_.size(); ++i) columns_[i]->setColumn(layout_[i]);
    regroup();
  });
}

BoardBody::~BoardBody() = default;

void BoardBody::setIssues(SharedIssueList issues) {
  issues_ = issues ? std::move(issues) : std::make_shared<const IssueList>();
  regroup();
}

void BoardBody::regroup() {
  BoardBuckets buckets = bucketBoardIssues(layout_, *issues_);
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  caption_.set_markup(tessarel::styledText(boardCaption(buckets.count), theme.textTheme.labelMedium,
                                           theme.colorScheme.onSurfaceVariant));
  // Stops at the shorter of the two lists. The buckets are local, so their contents can be moved
  // out.
  for (std::size_t i = 0; i < columns_.size() && i < buckets.columns.size(); ++i) {
    columns_[i]->setItems(std::move(buckets.columns[i]));
  }
}

std::shared_ptr<tessarel::LineItem> BoardBody::issueById(const std::string& issueId) const {
  for (const std::shared_ptr<tessarel::LineItem>& issue : *issues_) {
    // Null entries are skipped. A card without an id asks for "", which an absent id does not
    // equal, so such an issue is not found and its drop is refused.
    if (issue && issue->id == issueId) return issue;
  }
  return nullptr;
}

}  // namespace cadix
